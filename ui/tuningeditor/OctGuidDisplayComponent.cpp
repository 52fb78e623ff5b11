/*
 * Draws one note class's marker over the large keyboard from the shared pictures, only while a
 * note of that class is held. It ignores the mouse so the sliders above stay usable.
 */
#include "ui/tuningeditor/OctGuidDisplayComponent.h"

#include "ui/tuningeditor/TuningEditorState.h"

OctGuidDisplayComponent::OctGuidDisplayComponent()
{
    setInterceptsMouseClicks(false, false);
}

void OctGuidDisplayComponent::paint(juce::Graphics& g)
{
    // The double modulo also folds negative classes in: -1 becomes 11, and 12 becomes 0.
    const int c = ((noteClass % 12) + 12) % 12;
    if (x58316_ui::playedNoteClassFlags[c] == 0)
        return; // the idle picture is fully transparent
    g.setColour(juce::Colours::black);
    g.drawImage(pictures->octaveMarkers[c], getLocalBounds().toFloat());
}
