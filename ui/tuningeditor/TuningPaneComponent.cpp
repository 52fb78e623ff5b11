/*
 * A textured panel that hosts the tuning editor page, fills its background and draws the pane
 * texture under it, and registers with the page model singleton as an observer from construction
 * to destruction.
 */
#include "ui/tuningeditor/TuningPaneComponent.h"

TuningPaneComponent::TuningPaneComponent()
{
    addAndMakeVisible(editor);
    x58316_ui::TuningPanePageModel::getInstance()->addListener(this);
    setSize(paneWidth, paneHeight);
}

TuningPaneComponent::~TuningPaneComponent()
{
    // The model is deleted at shutdown and may already be gone here, so it is only looked up when
    // it still exists.
    if (x58316_ui::TuningPanePageModel::hasInstance())
        x58316_ui::TuningPanePageModel::getInstance()->removeListener(this);
}

void TuningPaneComponent::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(backgroundColour));
    const auto& texture = pictures->paneTexture;
    g.drawImageAt(texture, 0, 0);
}

void TuningPaneComponent::resized()
{
    // The editor keeps its own page width; only its top edge is inset.
    editor.setBounds(0, 8, TuningEditComponent::pageWidth, getHeight());
}

void TuningPaneComponent::tuningPanePageModelChanged()
{
    x58316_ui::TuningPanePageModel::getInstance();
}
