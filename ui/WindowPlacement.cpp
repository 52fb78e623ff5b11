/*
 * Limits window numbers read from the preferences: positions to within farthestStoredPosition of
 * the origin, and sizes to the largest display area.
 */
#include "ui/WindowPlacement.h"

#include <algorithm>

namespace ui
{
int limitStoredPosition(int stored)
{
    // For example, -5 stays -5 and 5000000 becomes 1048576; the sign never changes, so a negative
    // number still means "no position".
    return juce::jlimit(-farthestStoredPosition, farthestStoredPosition, stored);
}

juce::Point<int> largestDisplaySize(const juce::Array<juce::Rectangle<int>>& displayAreas)
{
    // Without any display areas, the fixed size still gives callers an upper bound for width and
    // height.
    if (displayAreas.isEmpty())
        return { largestSizeWithoutDisplays, largestSizeWithoutDisplays };
    juce::Point<int> largest;
    for (const auto& area : displayAreas)
        largest = { std::max(largest.x, area.getWidth()), std::max(largest.y, area.getHeight()) };
    return largest;
}
} // namespace ui
