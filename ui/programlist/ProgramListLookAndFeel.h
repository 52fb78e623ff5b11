#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace x58316_ui
{
// The program table's scrollbars (dark slot, grey thumb, triangle arrow
// buttons) and header background. Message thread only.
class ProgramListLookAndFeel : public juce::LookAndFeel_V3
{
public:
    static constexpr juce::uint32 headerBackgroundColour = 0xff3f3f3f;
    static constexpr juce::uint32 scrollbarBackgroundColour = 0xff222222;
    static constexpr juce::uint32 thumbColour = 0xff666666;
    static constexpr juce::uint32 buttonColour = 0xff444444;
    static constexpr juce::uint32 buttonOutlineColour = 0x80888888;

    // The framework's version 3 hides the arrow buttons; the table shows them.
    bool areScrollbarButtonsVisible() override { return true; }

    void drawScrollbarButton(juce::Graphics&, juce::ScrollBar&, int width, int height, int buttonDirection,
                             bool isScrollbarVertical, bool isMouseOverButton, bool isButtonDown) override;
    void drawScrollbar(juce::Graphics&, juce::ScrollBar&, int x, int y, int width, int height,
                       bool isScrollbarVertical, int thumbStartPosition, int thumbSize, bool isMouseOver,
                       bool isMouseDown) override;
    void drawTableHeaderBackground(juce::Graphics&, juce::TableHeaderComponent&) override;

    // The arrow of a scrollbar button pointing up (0), right (1), down (2)
    // or left (3) in a button of that size; empty for any other direction.
    static juce::Path makeArrow(float width, float height, int buttonDirection);
};
} // namespace x58316_ui
