/*
 * A page cell of the tuning editor. It registers with the data-change broadcaster while it exists
 * and repaints on every data change. A click moves the shared tuningScalePage to this cell's page,
 * but only while a user scale is selected. Either way it then tells its listeners asynchronously
 * which page was clicked. The cell is painted bright when its page is the one shown, and the last
 * page uses its own picture.
 */
#include "ui/tuningeditor/KbdDisplayComponent.h"

#include "ui/tuningeditor/TuningEditorState.h"

KbdDisplayComponent::KbdDisplayComponent()
{
    data::DataChangeBroadcaster::getInstance()->addListener(this);
}

KbdDisplayComponent::~KbdDisplayComponent()
{
    // No page notification may arrive after the cell is gone. It unregisters only while the
    // broadcaster still exists.
    cancelPendingUpdate();
    if (data::DataChangeBroadcaster::hasInstance())
        data::DataChangeBroadcaster::getInstance()->removeListener(this);
}

void KbdDisplayComponent::mouseDown(const juce::MouseEvent&)
{
    if (x58316_ui::isUserScaleSelected())
        x58316_ui::tuningScalePage = (uint8_t) juce::jlimit(0, x58316_ui::numScalePages - 1, pageIndex);
    // The listeners are told even when a user octave is selected and the page did not change.
    triggerAsyncUpdate();
}

void KbdDisplayComponent::handleAsyncUpdate()
{
    notifyListeners([this](KbdDisplayComponentListener& l) { l.pageSelected(pageIndex); });
}

void KbdDisplayComponent::paint(juce::Graphics& g)
{
    const bool shown = x58316_ui::isUserScaleSelected() && pageIndex == x58316_ui::tuningScalePage;
    // The faded colour's alpha of 0x60 dims the picture; white draws it at full opacity.
    g.setColour(shown ? juce::Colours::white : juce::Colour(fadedColour));
    const auto& picture = pageIndex == x58316_ui::numScalePages - 1 ? pictures->lastOctave : pictures->octave;
    g.drawImage(picture, getLocalBounds().toFloat());
}

void KbdDisplayComponent::dataChanged()
{
    repaint();
}
