#include <gtest/gtest.h>

#include "ui/MainWindowGeometry.h"

namespace
{
using Bounds = juce::Rectangle<int>;

TEST(MainWindowGeometry, StoredPlacesAreKeptWithinTheLimitsAndOnADisplay)
{
    const juce::Array<Bounds> oneDisplay { Bounds(0, 0, 1600, 1200) };
    const juce::Array<Bounds> twoDisplays { Bounds(0, 0, 1600, 1200), Bounds(1600, 0, 1920, 1500) };

    struct Case
    {
        int x, y, height;
        const juce::Array<Bounds>& displays;
        std::optional<Bounds> bounds;
        int expectedHeight;
    };
    const Case cases[] = {
        { -1, -1, 540, oneDisplay, std::nullopt, 620 },  // first run: centred, and the limits hold too
        { -1, 300, 2000, oneDisplay, std::nullopt, 1400 }, // one position missing is no position
        { 100, 80, 700, oneDisplay, Bounds(100, 80, 840, 700), 700 },
        { 100, 80, 500, oneDisplay, Bounds(100, 80, 840, 620), 620 },
        { 100, 0, 2000, twoDisplays, Bounds(100, 0, 840, 1200), 1400 }, // taller than its display: shrunk onto it
        { 5000, 4000, 700, oneDisplay, Bounds(760, 500, 840, 700), 700 }, // a display that is gone
        { 1700, 100, 1400, twoDisplays, Bounds(1700, 100, 840, 1400), 1400 }, // on the second display
    };

    for (const auto& testCase : cases)
    {
        const auto placement = x58316_ui::placeMainWindow(testCase.x, testCase.y, testCase.height, testCase.displays);
        EXPECT_EQ(placement.bounds, testCase.bounds) << testCase.x << "," << testCase.y << " h " << testCase.height;
        EXPECT_EQ(placement.height, testCase.expectedHeight) << testCase.x << "," << testCase.y;
    }
}
} // namespace
