#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace ui
{
// Where a window stored at bounds opens: unchanged when it lies wholly inside
// one of the display areas; otherwise moved, and shrunk where it is larger,
// into the area it overlaps most, or into the first area (the main display)
// when it overlaps none. Stored positions come from an earlier session,
// perhaps on a display that is gone, so a window never opens out of reach.
// Without any display area the bounds stay as they are. Computed without
// overflow for any bounds.
juce::Rectangle<int> keepOnDisplay(juce::Rectangle<int> bounds, const juce::Array<juce::Rectangle<int>>& displayAreas);

// The user areas of this desktop's displays, the main one first.
juce::Array<juce::Rectangle<int>> getDisplayAreas();

// keepOnDisplay with this desktop's display areas.
juce::Rectangle<int> keepOnDisplay(juce::Rectangle<int> bounds);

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
