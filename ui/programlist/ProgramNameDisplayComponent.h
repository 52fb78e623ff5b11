#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The header's two-line display of the current program: a title line and the
// program's name, each centred in a 192-pixel field in white over the
// parent's background.
class ProgramNameDisplayComponent : public juce::Component
{
public:
    ProgramNameDisplayComponent() = default;

    // Stores both lines, each padded for display, and repaints.
    void setText(const juce::String& line1, const juce::String& line2);

    const juce::String& getFirstLine() const noexcept { return firstLine; }
    const juce::String& getSecondLine() const noexcept { return secondLine; }

    // The line with 8 - n/2 leading spaces (truncated towards zero), n being
    // its length; unchanged from 16 characters on.
    static juce::String padForDisplay(const juce::String& line);

    void paint(juce::Graphics& g) override;

private:
    juce::String firstLine;
    juce::String secondLine;
};
