#include <gtest/gtest.h>

#include <limits>
#include <utility>
#include <vector>

#include "platform/WindowPlaceModel.h"
#include "ui/WindowPlacement.h"

using Box = juce::Rectangle<int>;

TEST(WindowPlaceModel, AWindowOffEveryDisplayComesBackOntoOne)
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
        EXPECT_EQ(platform::keepOnDisplay(c.stored, c.displays), c.expected) << c.what;
}

TEST(WindowPlaceModel, BoundsAtTheEndsOfTheIntRangeComeOntoTheDisplayWithoutOverflow)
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
        EXPECT_EQ(platform::keepOnDisplay(c.stored, oneDisplay), c.expected) << c.what;

    EXPECT_EQ(ui::limitStoredPosition(most), ui::farthestStoredPosition);
    EXPECT_EQ(ui::limitStoredPosition(least), -ui::farthestStoredPosition);
    EXPECT_EQ(ui::limitStoredPosition(-1), -1);
    EXPECT_EQ(ui::limitStoredPosition(2500), 2500);
}

// openbox frames a window with the native title bar with a 20 pixel title
// bar, 1 pixel sides and a 5 pixel bottom handle; icewm with a 24 pixel title
// bar and 4 pixel sides.
const juce::BorderSize<int> openboxFrame { 20, 1, 5, 1 };
const juce::BorderSize<int> icewmFrame { 24, 4, 4, 4 };

// A place stored on a larger screen comes onto a smaller one with its whole
// window, title bar included: a window whose title bar is above the screen
// cannot be moved by it.
TEST(WindowPlaceModel, AStoredPlaceIsFittedWithItsFrameIntoTheWorkArea)
{
    const juce::Array<Box> small { Box(0, 0, 1024, 768) };
    const juce::Array<Box> belowAPanel { Box(0, 30, 1600, 1170) };
    const struct
    {
        const char* what;
        Box content;
        juce::BorderSize<int> frame;
        juce::Array<Box> areas;
        Box expected;
    } cases[] = {
        // 768 less the title bar and the bottom handle; the title bar at the top.
        { "taller than the small screen (openbox)", { 100, 50, 840, 1100 }, openboxFrame, small, { 100, 20, 840, 743 } },
        { "taller than the small screen (icewm)", { 100, 50, 840, 1100 }, icewmFrame, small, { 100, 24, 840, 740 } },
        { "content at the top edge", { 300, 0, 400, 300 }, icewmFrame, small, { 300, 24, 400, 300 } },
        { "frame over the right edge", { 710, 100, 320, 200 }, openboxFrame, small, { 703, 100, 320, 200 } },
        { "title bar under a top panel", { 200, 35, 400, 300 }, openboxFrame, belowAPanel, { 200, 50, 400, 300 } },
        { "whole window inside", { 100, 100, 400, 300 }, openboxFrame, small, { 100, 100, 400, 300 } },
        { "no frame known", { 100, 50, 840, 1100 }, {}, small, { 100, 0, 840, 768 } },
        { "no work area known", { 100, -50, 840, 1100 }, icewmFrame, {}, { 100, -50, 840, 1100 } },
    };
    for (const auto& c : cases)
    {
        const auto fitted = platform::fitWithFrame(c.content, c.frame, c.areas);
        EXPECT_EQ(fitted, c.expected) << c.what << ": " << fitted.toString();
        // The whole window lies on an area.
        if (!c.areas.isEmpty())
            EXPECT_TRUE(c.areas[0].contains(c.frame.addedTo(fitted))) << c.what;
    }
}

// Once the window manager has framed the window, it is moved once when its
// frame hangs off the work area, but only while it is where the program put
// it: a place the window manager chose (it may have fitted the window
// itself) or the user moved it to is never undone.
TEST(WindowPlaceModel, AFramedWindowIsMovedOnlyFromWhereTheProgramPutIt)
{
    const juce::Array<Box> small { Box(0, 0, 1024, 768) };
    const Box asked { 100, 0, 840, 740 };
    const struct
    {
        const char* what;
        Box shown;
        std::optional<Box> expected;
    } cases[] = {
        { "where it was put, title bar above the screen", asked, Box(100, 24, 840, 740) },
        { "fitted by the window manager", { 104, 24, 840, 740 }, std::nullopt },
        { "moved by the window manager a few pixels", { 99, 5, 840, 740 }, std::nullopt },
        { "moved by the user", { 20, 20, 840, 700 }, std::nullopt },
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::moveOnceFramed(asked, c.shown, icewmFrame, small), c.expected) << c.what;
    // A window where it was put, wholly on the screen, stays.
    EXPECT_EQ(platform::moveOnceFramed({ 100, 100, 400, 300 }, { 100, 100, 400, 300 }, icewmFrame, small),
              std::nullopt);
}

// The place stored for the next start and brought back on restore is the
// one the window had before it was maximised, whatever happened while it
// was maximised.
TEST(WindowPlaceModel, AMaximisedWindowsPlaceIsTheOneItHasWhenRestored)
{
    platform::RestoredPlace place;
    place.update({ 381, 310, 840, 620 }, false);
    place.update({ 200, 150, 840, 620 }, false);
    place.update({ 200, 150, 840, 700 }, false);
    // Maximised: the window manager makes it as tall as the work area.
    place.update({ 0, 19, 840, 1181 }, true);
    EXPECT_TRUE(place.isMaximised());
    EXPECT_EQ(place.get(), Box(200, 150, 840, 700));
    // Moved while maximised (a window manager may do so on a screen change).
    place.update({ 0, 0, 840, 1200 }, true);
    EXPECT_EQ(place.get(), Box(200, 150, 840, 700));
    // Restored, then moved by the user.
    place.update({ 200, 150, 840, 700 }, false);
    EXPECT_FALSE(place.isMaximised());
    place.update({ 220, 160, 840, 700 }, false);
    EXPECT_EQ(place.get(), Box(220, 160, 840, 700));
}

// The order in which window managers tell a maximise: openbox and icewm say
// the window is maximised and then grow it; fluxbox grows it first. Either
// way, and also when the user moved the window just before, the restored
// place is the user's.
TEST(WindowPlaceModel, TheRestoredPlaceHoldsWhicheverWayTheMaximiseIsTold)
{
    const Box start { 100, 80, 840, 620 };
    const Box userPlace { 200, 150, 840, 620 };
    const Box maximised { 0, 19, 840, 1181 };
    const struct
    {
        const char* what;
        std::vector<std::pair<Box, bool>> told;
    } cases[] = {
        { "said, then grown", { { userPlace, false }, { userPlace, true }, { maximised, true } } },
        { "grown, then said", { { userPlace, false }, { maximised, false }, { maximised, true } } },
        { "grown and said at once", { { userPlace, false }, { maximised, true } } },
        { "the growth told twice before the state", { { userPlace, false }, { maximised, false }, { maximised, false },
                                                     { maximised, true } } },
    };
    for (const auto& c : cases)
    {
        platform::RestoredPlace place;
        place.update(start, false);
        for (const auto& [bounds, isMaximised] : c.told)
            place.update(bounds, isMaximised);
        EXPECT_TRUE(place.isMaximised()) << c.what;
        EXPECT_EQ(place.get(), userPlace) << c.what << ": " << place.get().toString();
        // Restored by the window manager, in either order.
        place.update(maximised, false);
        place.update(userPlace, false);
        EXPECT_EQ(place.get(), userPlace) << c.what;
    }
}

// The size hints always say all of it: static gravity, the place the program
// asked for last, and the limits it set; a window the user may not resize
// keeps its size by them (a dialog dragged by its own title bar included).
TEST(WindowPlaceModel, TheHintsHoldThePlaceAndTheLimitsTheProgramSet)
{
    const platform::ContentLimits mainWindow { 840, 620, 840, 1400 };
    const struct
    {
        const char* what;
        Box asked;
        std::optional<platform::ContentLimits> limits;
        bool resizable;
        std::optional<platform::ContentLimits> expected;
    } cases[] = {
        { "the main window", { 380, 290, 840, 620 }, mainWindow, true, mainWindow },
        { "the preset window", { 300, 250, 260, 380 }, platform::ContentLimits { 100, 100, 0x3fffffff, 0x3fffffff },
          true, platform::ContentLimits { 100, 100, 0x3fffffff, 0x3fffffff } },
        { "a fixed-size dialog", { 560, 400, 480, 400 }, std::nullopt, false, platform::ContentLimits { 480, 400, 480, 400 } },
        { "a fixed-size dialog moved", { 20, 30, 480, 400 }, std::nullopt, false, platform::ContentLimits { 480, 400, 480, 400 } },
        { "a resizable window without limits", { 10, 10, 300, 200 }, std::nullopt, true, std::nullopt },
    };
    for (const auto& c : cases)
    {
        const auto hints = platform::makePlaceHints(c.asked, c.limits, c.resizable);
        EXPECT_EQ(hints.place, c.asked) << c.what;
        EXPECT_TRUE(hints.limits == c.expected) << c.what;
    }
}
