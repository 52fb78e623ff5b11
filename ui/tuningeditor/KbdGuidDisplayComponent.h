#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/tuningeditor/KeyboardPictures.h"

// The marker of one MIDI note over its page cell: a red key while the note
// is held on the instrument, nothing otherwise. Twelve lie on each cell.
class KbdGuidDisplayComponent : public juce::Component, public juce::AsyncUpdater
{
public:
    static constexpr int guideWidth = 42, guideHeight = 16;

    KbdGuidDisplayComponent();

    void setNoteNumber(int note) noexcept { noteNumber = note; }
    int getNoteNumber() const noexcept { return noteNumber; }

    void paint(juce::Graphics&) override;
    void resized() override {}
    void handleAsyncUpdate() override {}

private:
    int noteNumber = 0;
    x58316_ui::KeyboardPicturesOnDemand pictures;
};
