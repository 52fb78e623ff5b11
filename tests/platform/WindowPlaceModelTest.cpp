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

// The limits of the program's main window (840 wide, 620 to 1400 high) and
// of its preset window (at least 100 by 100, no maximum).
const platform::ContentLimits mainWindowLimits { 840, 620, 840, 1400 };
const platform::ContentLimits presetWindowLimits { 100, 100, 0x3fffffff, 0x3fffffff };

// A maximise grows a window until its frame reaches the work area's edges,
// or until the window is as large as its limits let it be; a user's resize
// seldom ends there.
TEST(WindowPlaceModel, AGrowthAsAMaximiseMakesItFillsTheWorkAreaOrTheLimits)
{
    const juce::Array<Box> screen { Box(0, 0, 1600, 1200) };
    const juce::Array<Box> twoDisplays { Box(0, 0, 1600, 1200), Box(1600, 0, 1920, 1080) };
    const platform::MaximiseRoom main { screen, openboxFrame, mainWindowLimits };
    const platform::MaximiseRoom preset { screen, openboxFrame, presetWindowLimits };
    const platform::MaximiseRoom presetOnTwo { twoDisplays, openboxFrame, presetWindowLimits };
    const platform::MaximiseRoom noLimits { screen, openboxFrame, std::nullopt };
    const struct
    {
        const char* what;
        Box before;
        Box after;
        platform::MaximiseRoom room;
        bool expected;
    } cases[] = {
        { "a user's resize, taller", { 380, 290, 840, 620 }, { 200, 150, 840, 700 }, main, false },
        { "a user's resize, a pixel short of the bottom", { 200, 150, 840, 700 }, { 200, 20, 840, 1174 }, main, false },
        { "maximised: the frame from the top to the bottom", { 200, 150, 840, 700 }, { 0, 20, 840, 1175 }, main, true },
        { "maximised with a thinner frame than the one counted", { 200, 150, 840, 700 }, { 0, 19, 840, 1181 }, main,
          true },
        { "grown to the window's maximum height", { 200, 100, 840, 700 }, { 200, 20, 840, 1400 },
          platform::MaximiseRoom { juce::Array<Box> { Box(0, 0, 1920, 1600) }, openboxFrame, mainWindowLimits },
          true },
        { "taller to the edges but only a little wider", { 300, 250, 260, 380 }, { 300, 20, 400, 1175 }, preset,
          false },
        { "wider and taller to the edges", { 300, 250, 260, 380 }, { 1, 20, 1598, 1175 }, preset, true },
        { "to the second display's edges", { 1700, 250, 260, 380 }, { 1601, 20, 1918, 1055 }, presetOnTwo, true },
        { "across both displays' tops, on neither's height", { 300, 250, 260, 380 }, { 1, 20, 3518, 900 },
          presetOnTwo, false },
        { "not grown, only moved to the top", { 200, 150, 840, 1175 }, { 0, 20, 840, 1175 }, main, false },
        { "shrunk", { 0, 20, 840, 1175 }, { 200, 150, 840, 700 }, main, false },
        { "no work area known", { 200, 150, 840, 700 }, { 0, 20, 840, 1175 }, platform::MaximiseRoom {}, false },
        { "no limits, filling the height", { 200, 150, 840, 700 }, { 0, 20, 840, 1175 }, noLimits, true },
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::grewAsAMaximise(c.before, c.after, c.room), c.expected) << c.what;
}

// What the program hears when the user resizes the window and then
// maximises it, as each window manager tells it (seen on a 1600x1200
// screen), read as soon as told or late, when the server is further on
// already: openbox and metacity say the window is maximised and then grow
// it; icewm and xfwm4 grow it first; fluxbox grows it in height, says so,
// and then grows it in width. The restored place is the user's last one.
TEST(WindowPlaceModel, TheRestoredPlaceIsTheUsersLastOneWhicheverWayTheMaximiseIsTold)
{
    using Told = std::vector<std::pair<Box, bool>>;
    const Box start { 380, 290, 840, 620 };
    const Box user { 200, 150, 840, 700 };
    const juce::Array<Box> screen { Box(0, 0, 1600, 1200) };
    // The frame counted is the largest the window manager told for the
    // window, maximised or not.
    const platform::MaximiseRoom openbox { screen, openboxFrame, mainWindowLimits };
    const platform::MaximiseRoom metacity { screen, { 37, 0, 0, 0 }, mainWindowLimits };
    const platform::MaximiseRoom icewm { { Box(0, 0, 1600, 1174) }, { 24, 5, 5, 5 }, mainWindowLimits };
    const platform::MaximiseRoom fluxbox { { Box(0, 0, 1600, 1180) }, { 20, 1, 4, 1 }, mainWindowLimits };
    const platform::MaximiseRoom xfwm4 { screen, { 29, 5, 5, 5 }, presetWindowLimits };
    const Box openboxMaximised { 0, 19, 840, 1181 };
    const Box metacityMaximised { 0, 37, 1600, 1163 };
    const Box icewmMaximised { 0, 19, 840, 1155 };
    // fluxbox puts a window a little off where it is asked to be.
    const Box fluxboxUser { 201, 170, 840, 700 };
    const Box fluxboxTaller { 201, 20, 840, 1156 };
    const Box fluxboxMaximised { 0, 19, 1600, 1158 };
    // xfwm4 maximises only a window that may grow both ways: the preset window.
    const Box presetStart { 300, 250, 260, 380 };
    const Box presetUser { 200, 150, 400, 500 };
    const Box xfwm4Maximised { 0, 24, 1600, 1176 };
    // A drag of the bottom border, told step by step.
    Told dragged { { start, false } };
    for (int height = 628; height <= 700; height += 8)
        dragged.push_back({ start.withHeight(height), false });

    const auto then = [](Told told, const Told& more) {
        told.insert(told.end(), more.begin(), more.end());
        return told;
    };
    const struct
    {
        const char* what;
        platform::MaximiseRoom room;
        Told told;
        Box expected;
    } cases[] = {
        { "openbox", openbox,
          { { start, false }, { user, false }, { user, true }, { openboxMaximised, true }, { openboxMaximised, true } },
          user },
        { "openbox, read late", openbox, { { start, false }, { user, false }, { openboxMaximised, true } }, user },
        { "openbox, a border drag", openbox,
          then(dragged, { { start.withHeight(700), true }, { openboxMaximised, true } }), start.withHeight(700) },
        { "metacity", metacity,
          { { start, false }, { user, false }, { user, true }, { user, true }, { metacityMaximised, true } }, user },
        { "icewm", icewm,
          { { start, false }, { user, false }, { user, false }, { icewmMaximised, false }, { icewmMaximised, true } },
          user },
        { "icewm, read late", icewm, { { start, false }, { user, false }, { icewmMaximised, true } }, user },
        { "fluxbox", fluxbox,
          { { start, false },
            { fluxboxUser, false },
            { fluxboxTaller, false },
            { fluxboxTaller, false },
            { fluxboxTaller, true },
            { fluxboxTaller.withX(200).withY(19), true },
            { fluxboxMaximised, true },
            { fluxboxMaximised, true } },
          fluxboxUser },
        { "fluxbox, the growth in height read once the width had grown too", fluxbox,
          { { start, false }, { fluxboxUser, false }, { fluxboxTaller, false }, { fluxboxMaximised, true } },
          fluxboxUser },
        { "fluxbox, read late", fluxbox, { { start, false }, { fluxboxUser, false }, { fluxboxMaximised, true } },
          fluxboxUser },
        { "xfwm4", xfwm4,
          { { presetStart, false },
            { presetUser, false },
            { presetUser, false },
            { xfwm4Maximised, false },
            { xfwm4Maximised, false },
            { xfwm4Maximised, true } },
          presetUser },
        { "xfwm4, read late", xfwm4, { { presetStart, false }, { presetUser, false }, { xfwm4Maximised, true } },
          presetUser },
    };
    for (const auto& c : cases)
    {
        platform::RestoredPlace place;
        for (const auto& [bounds, isMaximised] : c.told)
            place.update(bounds, isMaximised, c.room);
        EXPECT_TRUE(place.isMaximised()) << c.what;
        EXPECT_EQ(place.get().toString(), c.expected.toString()) << c.what;
        // Restored by the window manager: it may tell the old place with the
        // maximised size first.
        const auto maximised = c.told.back().first;
        place.update(c.expected.withSize(maximised.getWidth(), maximised.getHeight()), false, c.room);
        place.update(c.expected, false, c.room);
        EXPECT_FALSE(place.isMaximised()) << c.what;
        EXPECT_EQ(place.get().toString(), c.expected.toString()) << c.what;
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
