#include "ui/WindowPlacement.h"

namespace ui
{
juce::Rectangle<int> keepOnDisplay(juce::Rectangle<int> bounds, const juce::Array<juce::Rectangle<int>>& displayAreas)
{
    if (displayAreas.isEmpty())
        return bounds;

    const juce::Rectangle<int>* target = &displayAreas.getReference(0);
    juce::int64 largestOverlap = 0;
    for (const auto& area : displayAreas)
    {
        if (area.contains(bounds))
            return bounds;
        const auto overlap = area.getIntersection(bounds);
        const auto overlapSize = (juce::int64) overlap.getWidth() * overlap.getHeight();
        if (overlapSize > largestOverlap)
        {
            largestOverlap = overlapSize;
            target = &area;
        }
    }
    return bounds.constrainedWithin(*target);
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
} // namespace ui
