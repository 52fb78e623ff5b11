/*
 * Checks placeMainWindow as a function of its inputs alone. From a stored x, y and height and a
 * list of display areas, it gives optional bounds, the height to use and whether the stored
 * numbers had to be limited. Each table row holds the inputs and the expected result.
 */
#include <gtest/gtest.h>

#include <limits>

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
    // Rows with x or y of -1 have no stored place, so the bounds are empty while the height is
    // still held between 620 and 1400. A place off every display is pushed back inside: 5000,4000
    // becomes 760,500, which is 1600 - 840 and 1200 - 700. A 2000 height on a 1200-high display
    // gives bounds 1200 high but a stored height of 1400.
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
TEST(MainWindowGeometry, PositionsEditedByHandCannotOverflowAndAreSaidToBeLimited)
{
    const juce::Array<Bounds> oneDisplay { Bounds(0, 0, 1600, 1200) };
    constexpr int most = std::numeric_limits<int>::max();
    constexpr int least = std::numeric_limits<int>::min();
    // Extreme ints must not overflow. The int maximum for both coordinates is treated like any
    // place off the display, and the int minimum gives no place. A huge height is cut to the
    // display's 1200 with y moved to 0. Every row whose numbers changed reports limited.
    const struct
    {
        int x, y, height;
        std::optional<Bounds> bounds;
        bool limited;
    } cases[] = {
        { 100, 80, 700, Bounds(100, 80, 840, 700), false },
        { most, most, 700, Bounds(760, 500, 840, 700), true },
        { most - 100, 10, 700, Bounds(760, 10, 840, 700), true },
        { least, least, 700, std::nullopt, true },
        { 100, 80, most, Bounds(100, 0, 840, 1200), true },
        { 100, 80, least, Bounds(100, 80, 840, 620), true },
    };
    for (const auto& c : cases)
    {
        const auto placement = x58316_ui::placeMainWindow(c.x, c.y, c.height, oneDisplay);
        EXPECT_EQ(placement.bounds, c.bounds) << c.x << "," << c.y << " h " << c.height;
        EXPECT_EQ(placement.storedNumbersLimited, c.limited) << c.x << "," << c.y << " h " << c.height;
    }
}
} // namespace
