#include <gtest/gtest.h>

#include <limits>

#include "ui/NativeFramePlacement.h"
#include "ui/WindowPlacement.h"

using Box = juce::Rectangle<int>;

TEST(WindowPlacement, AWindowOffEveryDisplayComesBackOntoOne)
{
    const juce::Array<Box> oneDisplay { Box(0, 0, 1600, 1200) };
    // A second display to the right of the main one.
    const juce::Array<Box> twoDisplays { Box(0, 0, 1600, 1200), Box(1600, 0, 1920, 1080) };

    const struct
    {
        const char* what;
        Box stored;
        juce::Array<Box> displays;
        Box expected;
    } cases[] = {
        { "wholly on the display", { 40, 50, 250, 500 }, oneDisplay, { 40, 50, 250, 500 } },
        { "on a display that is gone", { 3000, 2000, 250, 500 }, oneDisplay, { 1350, 700, 250, 500 } },
        { "hanging over the right edge", { 1500, 100, 250, 500 }, oneDisplay, { 1350, 100, 250, 500 } },
        { "taller than the display", { 100, 900, 250, 1500 }, oneDisplay, { 100, 0, 250, 1200 } },
        { "wholly on the second display", { 2000, 100, 250, 500 }, twoDisplays, { 2000, 100, 250, 500 } },
        { "mostly on the second display", { 1550, 900, 250, 500 }, twoDisplays, { 1600, 580, 250, 500 } },
        { "beyond the second display", { 9000, 100, 250, 500 }, twoDisplays, { 1350, 100, 250, 500 } },
        { "no display known", { 9000, 9000, 250, 500 }, {}, { 9000, 9000, 250, 500 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ui::keepOnDisplay(c.stored, c.displays), c.expected) << c.what;
}

TEST(WindowPlacement, BoundsAtTheEndsOfTheIntRangeComeOntoTheDisplayWithoutOverflow)
{
    // Computed in int these overflowed (the sanitised build stops there).
    const juce::Array<Box> oneDisplay { Box(0, 0, 1600, 1200) };
    constexpr int most = std::numeric_limits<int>::max();
    constexpr int least = std::numeric_limits<int>::min();
    const struct
    {
        const char* what;
        Box stored;
        Box expected;
    } cases[] = {
        { "at the largest position", { most, most, 250, 500 }, { 1350, 700, 250, 500 } },
        { "just short of it", { most - 100, most - 600, 250, 500 }, { 1350, 700, 250, 500 } },
        { "the largest size at the origin", { 0, 0, most, most }, { 0, 0, 1600, 1200 } },
        { "the largest size at the least position", { least, least, most, most }, { 0, 0, 1600, 1200 } },
        { "at the least position", { least, least, 250, 500 }, { 0, 0, 250, 500 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ui::keepOnDisplay(c.stored, oneDisplay), c.expected) << c.what;

    EXPECT_EQ(ui::limitStoredPosition(most), ui::farthestStoredPosition);
    EXPECT_EQ(ui::limitStoredPosition(least), -ui::farthestStoredPosition);
    EXPECT_EQ(ui::limitStoredPosition(-1), -1);
    EXPECT_EQ(ui::limitStoredPosition(2500), 2500);
}

// The framework hands the window manager its limits less the frame, so the
// content's limits are given with the frame added: openbox frames a
// resizable window with a 20 pixel title bar, 1 pixel sides and a 5 pixel
// bottom handle.
TEST(WindowPlacement, ContentLimitsCountTheFrameIn)
{
    const ui::ContentSizeLimits content { 840, 620, 840, 1400 };
    const struct
    {
        const char* what;
        juce::BorderSize<int> frame;
        ui::ContentSizeLimits expected;
    } cases[] = {
        { "no window manager", {}, { 840, 620, 840, 1400 } },
        { "openbox", { 20, 1, 5, 1 }, { 842, 645, 842, 1425 } },
        { "a frame wider on one side", { 0, 3, 0, 0 }, { 843, 620, 843, 1400 } },
    };
    for (const auto& c : cases)
    {
        const auto limits = ui::includingFrame(content, c.frame);
        EXPECT_EQ(limits.minimumWidth, c.expected.minimumWidth) << c.what;
        EXPECT_EQ(limits.minimumHeight, c.expected.minimumHeight) << c.what;
        EXPECT_EQ(limits.maximumWidth, c.expected.maximumWidth) << c.what;
        EXPECT_EQ(limits.maximumHeight, c.expected.maximumHeight) << c.what;
    }
}

TEST(WindowPlacement, AFramedWindowIsPlacedAgainUntilTheServerHasItWhereItWasAsked)
{
    using Step = ui::FramePlacementStep;
    using State = platform::FramedWindowState;
    const Box asked(300, 250, 260, 380);
    const struct
    {
        const char* what;
        Box known; // the window's bounds as the framework last heard of them
        std::optional<State> server;
        Step expected;
    } cases[] = {
        { "no window on the server yet", asked, std::nullopt, Step::wait },
        { "shown but not yet framed", asked, State { false, { 0, 0 } }, Step::wait },
        { "framed where it was asked to be", asked, State { true, { 300, 250 } }, Step::done },
        // The window manager put the frame where the content was to be.
        { "framed lower and further right by the frame", { 301, 270, 260, 380 }, State { true, { 301, 270 } },
          Step::placeAgain },
        // The window manager chose the place itself.
        { "framed at the window manager's own place", { 0, 20, 260, 380 }, State { true, { 0, 20 } },
          Step::placeAgain },
        // The move asked for has not reached the window manager yet.
        { "framed elsewhere with our move on its way", asked, State { true, { 0, 20 } }, Step::wait },
        { "framed at the place with another size", { 300, 250, 200, 380 }, State { true, { 300, 250 } },
          Step::placeAgain },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ui::nextFramePlacementStep(asked, c.known, c.server), c.expected) << c.what;
}
