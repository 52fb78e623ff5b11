#include "ui/WindowPlacement.h"

#include <algorithm>

namespace ui
{
namespace
{
// One axis of a rectangle, in arithmetic that cannot overflow.
struct Span
{
    juce::int64 start;
    juce::int64 size;

    juce::int64 end() const { return start + size; }
};

Span horizontal(const juce::Rectangle<int>& r)
{
    return { r.getX(), std::max(r.getWidth(), 0) };
}

Span vertical(const juce::Rectangle<int>& r)
{
    return { r.getY(), std::max(r.getHeight(), 0) };
}

bool contains(Span outer, Span inner)
{
    return inner.start >= outer.start && inner.end() <= outer.end();
}

juce::int64 overlap(Span a, Span b)
{
    return std::max<juce::int64>(0, std::min(a.end(), b.end()) - std::max(a.start, b.start));
}

// The span moved, and shrunk where it is larger, into the area's span.
Span constrained(Span span, Span area)
{
    const auto size = std::min(span.size, area.size);
    const auto start = std::clamp(span.start, area.start, area.end() - size);
    return { start, size };
}
} // namespace

juce::Rectangle<int> keepOnDisplay(juce::Rectangle<int> bounds, const juce::Array<juce::Rectangle<int>>& displayAreas)
{
    if (displayAreas.isEmpty())
        return bounds;

    const auto x = horizontal(bounds);
    const auto y = vertical(bounds);
    const juce::Rectangle<int>* target = &displayAreas.getReference(0);
    juce::int64 largestOverlap = 0;
    for (const auto& area : displayAreas)
    {
        const auto areaX = horizontal(area);
        const auto areaY = vertical(area);
        if (contains(areaX, x) && contains(areaY, y))
            return bounds;
        // At most 2^31 by 2^31: fits.
        const auto overlapSize = overlap(areaX, x) * overlap(areaY, y);
        if (overlapSize > largestOverlap)
        {
            largestOverlap = overlapSize;
            target = &area;
        }
    }
    // Within a display area every number fits an int again.
    const auto placedX = constrained(x, horizontal(*target));
    const auto placedY = constrained(y, vertical(*target));
    return { (int) placedX.start, (int) placedY.start, (int) placedX.size, (int) placedY.size };
}

juce::Array<juce::Rectangle<int>> getDisplayAreas()
{
    juce::Array<juce::Rectangle<int>> areas;
    const auto& displays = juce::Desktop::getInstance().getDisplays();
    if (const auto* main = displays.getPrimaryDisplay())
        areas.add(main->userArea);
    for (const auto& display : displays.displays)
        if (!display.isMain)
            areas.add(display.userArea);
    return areas;
}

juce::Rectangle<int> keepOnDisplay(juce::Rectangle<int> bounds)
{
    return keepOnDisplay(bounds, getDisplayAreas());
}

int limitStoredPosition(int stored)
{
    return juce::jlimit(-farthestStoredPosition, farthestStoredPosition, stored);
}

juce::Point<int> largestDisplaySize(const juce::Array<juce::Rectangle<int>>& displayAreas)
{
    if (displayAreas.isEmpty())
        return { largestSizeWithoutDisplays, largestSizeWithoutDisplays };
    juce::Point<int> largest;
    for (const auto& area : displayAreas)
        largest = { std::max(largest.x, area.getWidth()), std::max(largest.y, area.getHeight()) };
    return largest;
}
} // namespace ui
