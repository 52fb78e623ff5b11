#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>

namespace x58316_ui
{
// The main window is always this wide; its height may be changed within
// these limits.
constexpr int mainWindowWidth = 840;
constexpr int mainWindowMinimumHeight = 620;
constexpr int mainWindowMaximumHeight = 1400;

// Where the main window opens: at the stored position with its stored
// height kept within the limits and the whole window moved onto a display,
// or centred (empty bounds) when no position was stored.
struct MainWindowPlacement
{
    std::optional<juce::Rectangle<int>> bounds; // empty: centre the window
    int height = mainWindowMinimumHeight;
    // A stored number was outside what can be used (the file should be
    // written again with the numbers used).
    bool storedNumbersLimited = false;
};

// storedX and storedY are -1 when absent; storedHeight is the window's
// current height when absent. Any int is accepted: positions are limited
// (ui::limitStoredPosition) before they are used.
MainWindowPlacement placeMainWindow(int storedX, int storedY, int storedHeight,
                                    const juce::Array<juce::Rectangle<int>>& displayAreas);
} // namespace x58316_ui
