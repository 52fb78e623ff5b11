/*
 * Draws one MIDI note's marker from the shared keyboard pictures, and only while that note's
 * played flag is set. It ignores the mouse, so clicks pass through to the page cell beneath.
 */
#include "ui/tuningeditor/KbdGuidDisplayComponent.h"

#include "ui/tuningeditor/TuningEditorState.h"

KbdGuidDisplayComponent::KbdGuidDisplayComponent()
{
    setInterceptsMouseClicks(false, false);
}

void KbdGuidDisplayComponent::paint(juce::Graphics& g)
{
    // Masking keeps the index within the 128 entries of playedNoteFlags.
    const int note = noteNumber & 0x7f;
    if (x58316_ui::playedNoteFlags[note] == 0)
        return; // the idle picture is fully transparent
    g.setColour(juce::Colours::black);
    // Note 127 has its own picture. Any other note uses its note class, so note 61 draws marker 1.
    const auto& marker = note == 127 ? pictures->lastNoteMarker : pictures->noteMarkers[note % 12];
    g.drawImage(marker, getLocalBounds().toFloat());
}
