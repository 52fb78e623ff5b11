#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace x58316_ui
{
// Where the preset window opens, from its stored geometry.
struct PresetWindowPlacement
{
    // The smallest width and height the window opens with or can be resized to.
    static constexpr int minimumSize = 100;

    // With a stored position (x and y both 0 or more): the stored bounds, each
    // side at least the minimum, kept on a display. Without one: centred on
    // the screen with the stored or default size (at least the minimum).
    // Any int is accepted: positions are limited (ui::limitStoredPosition)
    // and each side to at most the largest display's before they are used.
    static PresetWindowPlacement fromStored(int x, int y, int width, int height,
                                            const juce::Array<juce::Rectangle<int>>& displayAreas);

    // fromStored with "PresetWindowPositionX" and "PresetWindowPositionY"
    // (-1 when missing), "PresetWindowWidth" and "PresetWindowHeight" (the
    // content's size when missing) and this desktop's displays. Stored
    // numbers that had to be limited are replaced in the preferences file by
    // the ones used.
    static PresetWindowPlacement fromPreferences(int contentWidth, int contentHeight);

    bool centred = false;
    juce::Rectangle<int> bounds; // only the size counts when centred
    // A stored number was outside what can be used.
    bool storedNumbersLimited = false;
};
} // namespace x58316_ui
