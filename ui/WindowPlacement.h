#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace ui
{
// Window numbers read from the preferences file, which anyone can edit, are
// limited before they are used, so that no arithmetic on them (ours or the
// framework's) can overflow and no window gets larger than a display.
//
// A position stays within this distance of the origin, far beyond any
// desktop; a negative one stays negative ("no position stored").
constexpr int farthestStoredPosition = 1 << 20;
int limitStoredPosition(int stored);

// The largest width and height among the display areas; without any, a
// size every framework surface can hold.
juce::Point<int> largestDisplaySize(const juce::Array<juce::Rectangle<int>>& displayAreas);
constexpr int largestSizeWithoutDisplays = 8192;
} // namespace ui
