#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The two-line program name display of the main window's header (200 x 40):
// white text on the parent's background, each line centred.
class ProgramNameDisplayComponent : public juce::Component
{
public:
    void setText(const juce::String& line1, const juce::String& line2);

    const juce::String& getFirstLine() const noexcept { return firstLine; }
    const juce::String& getSecondLine() const noexcept { return secondLine; }

    // The line with 8 - n/2 leading spaces (n its length, truncated toward
    // zero; none when that is not positive).
    static juce::String padForDisplay(const juce::String& line);

    void paint(juce::Graphics&) override;

private:
    juce::String firstLine;
    juce::String secondLine;
};
