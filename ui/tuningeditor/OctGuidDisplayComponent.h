#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/tuningeditor/KeyboardPictures.h"

// The marker of one note class over the tuning page's large keyboard: the
// key filled red while a note of that class is held, nothing otherwise.
// All twelve lie on top of each other, 450 x 186 at 113, 163 of the page.
class OctGuidDisplayComponent : public juce::Component, public juce::AsyncUpdater
{
public:
    static constexpr int guideWidth = 450, guideHeight = 186;

    OctGuidDisplayComponent();

    void setNoteClass(int noteClassToShow) noexcept { noteClass = noteClassToShow; }
    int getNoteClass() const noexcept { return noteClass; }

    void paint(juce::Graphics&) override;
    void resized() override {}
    void handleAsyncUpdate() override {}

private:
    int noteClass = 0;
    x58316_ui::KeyboardPicturesOnDemand pictures;
};
