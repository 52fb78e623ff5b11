#include <gtest/gtest.h>

#include <chrono>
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
        EXPECT_EQ(platform::moveOnceFramed(asked, asked, c.shown, icewmFrame, small), c.expected) << c.what;
    // A window where it was put, wholly on the screen, stays.
    EXPECT_EQ(platform::moveOnceFramed({ 100, 100, 400, 300 }, { 100, 100, 400, 300 }, { 100, 100, 400, 300 },
                                       icewmFrame, small),
              std::nullopt);
}

// A window fitted at its start with a frame guessed larger than the one the
// window manager then gives it (a 40 pixel title bar for openbox's 20) goes
// where it was wanted, once, while it is where it was put; one fitted with
// the frame it got stays.
TEST(WindowPlaceModel, AWindowFittedWithAGuessedFrameGoesWhereItWasWantedOnceFramed)
{
    const juce::Array<Box> screen { Box(0, 0, 1600, 1200) };
    const juce::BorderSize<int> guessed { 40, 8, 8, 8 };
    const struct
    {
        const char* what;
        Box wanted;
        juce::BorderSize<int> frame;
        std::optional<Box> shown;
        std::optional<Box> expected;
    } cases[] = {
        { "at the screen's top", { 300, 20, 840, 620 }, openboxFrame, std::nullopt, Box(300, 20, 840, 620) },
        { "as high as the screen", { 150, 20, 840, 1175 }, openboxFrame, std::nullopt, Box(150, 20, 840, 1175) },
        { "higher than the screen with the real frame too", { 150, 0, 840, 1190 }, openboxFrame, std::nullopt,
          Box(150, 20, 840, 1175) },
        { "at the top, under icewm", { 300, 24, 840, 620 }, icewmFrame, std::nullopt, Box(300, 24, 840, 620) },
        { "moved by the user meanwhile", { 300, 20, 840, 620 }, openboxFrame, Box(320, 60, 840, 620),
          std::nullopt },
        { "far from the edges", { 300, 200, 840, 620 }, openboxFrame, std::nullopt, std::nullopt },
    };
    for (const auto& c : cases)
    {
        const auto put = platform::fitWithFrame(c.wanted, guessed, screen);
        const auto moved = platform::moveOnceFramed(c.wanted, put, c.shown.value_or(put), c.frame, screen);
        EXPECT_EQ(moved, c.expected) << c.what << ": put at " << put.toString();
        // Fitted with the frame it got from the start, it stays.
        const auto fitted = platform::fitWithFrame(c.wanted, c.frame, screen);
        EXPECT_EQ(platform::moveOnceFramed(c.wanted, fitted, fitted, c.frame, screen), std::nullopt) << c.what;
    }
}

using Moment = platform::RestoredPlace::Moment;

// A moment of the program's, in milliseconds from any start.
Moment at(int milliseconds)
{
    return Moment() + std::chrono::milliseconds(milliseconds);
}

// The place stored for the next start and brought back on restore is the
// one the window had before it was maximised, whatever happened while it
// was maximised.
TEST(WindowPlaceModel, AMaximisedWindowsPlaceIsTheOneItHasWhenRestored)
{
    platform::RestoredPlace place;
    place.update({ 381, 310, 840, 620 }, false, at(0));
    place.update({ 200, 150, 840, 620 }, false, at(2000));
    place.update({ 200, 150, 840, 700 }, false, at(4000));
    // Maximised: the window manager makes it as tall as the work area.
    place.update({ 0, 19, 840, 1181 }, true, at(6000));
    EXPECT_TRUE(place.isMaximised());
    EXPECT_EQ(place.get(), Box(200, 150, 840, 700));
    // Moved while maximised (a window manager may do so on a screen change).
    place.update({ 0, 0, 840, 1200 }, true, at(8000));
    EXPECT_EQ(place.get(), Box(200, 150, 840, 700));
    // Restored, then moved by the user.
    place.update({ 200, 150, 840, 700 }, false, at(10000));
    EXPECT_FALSE(place.isMaximised());
    place.update({ 220, 160, 840, 700 }, false, at(12000));
    EXPECT_EQ(place.get(), Box(220, 160, 840, 700));
}

// The limits of the program's main window (840 wide, 620 to 1400 high) and
// of its preset window (at least 100 by 100, no maximum).
const platform::ContentLimits mainWindowLimits { 840, 620, 840, 1400 };
const platform::ContentLimits presetWindowLimits { 100, 100, 0x3fffffff, 0x3fffffff };

// A maximise grows a window until its frame reaches the work area's edges,
// or until the window is as large as its limits let it be, at the area's
// top left; along a side it cannot grow it may only move it there. A user's
// resize seldom ends there.
TEST(WindowPlaceModel, AChangeAsAMaximiseMakesItFillsTheWorkAreaOrTheLimits)
{
    const juce::Array<Box> screen { Box(0, 0, 1600, 1200) };
    const juce::Array<Box> twoDisplays { Box(0, 0, 1600, 1200), Box(1600, 0, 1920, 1080) };
    const platform::MaximiseRoom main { screen, openboxFrame, mainWindowLimits };
    const platform::MaximiseRoom preset { screen, openboxFrame, presetWindowLimits };
    const platform::MaximiseRoom presetOnTwo { twoDisplays, openboxFrame, presetWindowLimits };
    const platform::MaximiseRoom noLimits { screen, openboxFrame, std::nullopt };
    const platform::MaximiseRoom taller { { Box(0, 0, 1920, 1600) }, openboxFrame, mainWindowLimits };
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
        { "maximised from the full height, a little shorter (icewm over its task bar)", { 145, 24, 840, 1171 },
          { 0, 19, 840, 1155 },
          platform::MaximiseRoom { { Box(0, 0, 1600, 1174) }, icewmFrame, mainWindowLimits }, true },
        { "grown to the window's maximum height", { 200, 100, 840, 700 }, { 200, 20, 840, 1400 }, taller, true },
        { "grown to the window's maximum height, away from the top", { 200, 100, 840, 700 }, { 200, 120, 840, 1400 },
          taller, false },
        { "taller to the edges but only a little wider", { 300, 250, 260, 380 }, { 300, 20, 400, 1175 }, preset,
          false },
        { "wider and taller to the edges", { 300, 250, 260, 380 }, { 1, 20, 1598, 1175 }, preset, true },
        { "to the second display's edges", { 1700, 250, 260, 380 }, { 1601, 20, 1918, 1055 }, presetOnTwo, true },
        { "across both displays' tops, on neither's height", { 300, 250, 260, 380 }, { 1, 20, 3518, 900 },
          presetOnTwo, false },
        // fluxbox's first step for a window whose frame hangs over the work
        // area's bottom.
        { "the full height moved into the work area", { 151, 40, 840, 1156 }, { 151, 20, 840, 1156 },
          platform::MaximiseRoom { { Box(0, 0, 1600, 1180) }, { 20, 1, 4, 1 }, mainWindowLimits }, true },
        { "moved to the top left, as high as the screen", { 200, 150, 840, 1175 }, { 0, 20, 840, 1175 }, main, true },
        { "moved, not to the edges", { 200, 150, 840, 700 }, { 100, 50, 840, 700 }, main, false },
        { "shrunk", { 0, 20, 840, 1175 }, { 200, 150, 840, 700 }, main, false },
        { "not changed", { 0, 20, 840, 1175 }, { 0, 20, 840, 1175 }, main, false },
        { "no work area known", { 200, 150, 840, 700 }, { 0, 20, 840, 1175 }, platform::MaximiseRoom {}, false },
        { "no limits, filling the height at the left", { 200, 150, 840, 700 }, { 1, 20, 840, 1175 }, noLimits, true },
        { "no limits, filling the height away from the left", { 200, 150, 840, 700 }, { 200, 20, 840, 1175 },
          noLimits, true },
        { "no limits, moved to the left and grown, not to its edge", { 200, 150, 840, 700 }, { 1, 20, 900, 1175 },
          noLimits, false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::changedAsAMaximise(c.before, c.after, c.room), c.expected) << c.what;
}

// What the program hears when the user changes the window's place and then
// maximises it, as each window manager tells it (seen on a 1600x1200
// screen), read as soon as told or late, when the server is further on
// already: openbox and metacity say the window is maximised and then grow
// it; icewm and xfwm4 grow it first; fluxbox grows it in height, says so,
// and then grows it in width. The user's last change is heard at least a
// second before the maximise, whose steps come within milliseconds. The
// restored place is the user's last one, also when the user made the window
// as high as the screen or the work area.
TEST(WindowPlaceModel, TheRestoredPlaceIsTheUsersLastOneWhicheverWayTheMaximiseIsTold)
{
    struct Heard
    {
        Box bounds;
        bool maximised;
        int atMilliseconds;
    };
    using Told = std::vector<Heard>;
    const Box start { 380, 290, 840, 620 };
    const Box user { 200, 150, 840, 700 };
    const juce::Array<Box> screen { Box(0, 0, 1600, 1200) };
    // The frame counted is the largest the window manager told for the
    // window, maximised or not.
    const platform::MaximiseRoom openbox { screen, openboxFrame, mainWindowLimits };
    const platform::MaximiseRoom metacity { screen, { 37, 0, 0, 0 }, mainWindowLimits };
    const platform::MaximiseRoom icewm { { Box(0, 0, 1600, 1174) }, { 24, 5, 5, 5 }, mainWindowLimits };
    const platform::MaximiseRoom icewmWithoutTaskBar { screen, { 24, 5, 5, 5 }, mainWindowLimits };
    const platform::MaximiseRoom fluxbox { { Box(0, 0, 1600, 1180) }, { 20, 1, 4, 1 }, mainWindowLimits };
    const platform::MaximiseRoom xfwm4 { screen, { 29, 5, 5, 5 }, presetWindowLimits };
    const Box openboxMaximised { 0, 19, 840, 1181 };
    const Box metacityMaximised { 0, 37, 1600, 1163 };
    const Box icewmMaximised { 0, 19, 840, 1155 };
    const Box icewmMaximisedWithoutTaskBar { 0, 19, 840, 1181 };
    // fluxbox puts a window a little off where it is asked to be.
    const Box fluxboxUser { 201, 170, 840, 700 };
    const Box fluxboxTaller { 201, 20, 840, 1156 };
    const Box fluxboxMaximised { 0, 19, 1600, 1158 };
    // xfwm4 maximises only a window that may grow both ways: the preset window.
    const Box presetStart { 300, 250, 260, 380 };
    const Box presetUser { 200, 150, 400, 500 };
    const Box xfwm4Maximised { 0, 24, 1600, 1176 };
    // Made as high as the screen (or the work area) by the user: the frame
    // from its top to its bottom, with the window manager's frame.
    const Box openboxFullHeight { 150, 20, 840, 1175 };
    const Box icewmFullHeight { 150, 24, 840, 1171 };
    const Box icewmFullHeightAboveTaskBar { 145, 24, 840, 1145 };
    const Box fluxboxFullHeight { 151, 20, 840, 1156 };
    // fluxbox puts a window asked for with its frame from the screen's top to
    // its bottom over its tool bar, and moves it into the work area as it
    // maximises it.
    const Box fluxboxOverToolBar { 151, 40, 840, 1156 };
    // A drag of the bottom border of a window left at the screen's top,
    // told step by step, the last one at the screen's bottom (where openbox
    // stops the drag).
    const Box atTheTop { 150, 20, 840, 620 };
    Told dragged { { start, false, 0 }, { atTheTop, false, 1000 } };
    for (int step = 0; step < 10; ++step)
        dragged.push_back({ atTheTop.withHeight(700 + 50 * step), false, 2000 + 100 * step });
    dragged.push_back({ atTheTop.withHeight(1175), false, 3000 });
    // The same on a 1024x768 screen, in one step.
    const platform::MaximiseRoom smallOpenbox { { Box(0, 0, 1024, 768) }, openboxFrame, mainWindowLimits };
    const Box smallStart { 92, 74, 840, 620 };
    const Box smallAtTheTop { 92, 20, 840, 620 };
    const Box smallFullHeight { 92, 20, 840, 743 };
    const Box smallOpenboxMaximised { 0, 19, 840, 749 };
    // A window as high as its limits let it be, on a screen higher still.
    const platform::MaximiseRoom tallScreen { { Box(0, 0, 1920, 1600) }, openboxFrame, mainWindowLimits };
    const Box asHighAsAllowed { 300, 100, 840, 1400 };
    const Box tallScreenMaximised { 0, 19, 840, 1400 };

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
          { { start, false, 0 }, { user, false, 1000 }, { user, true, 3000 }, { openboxMaximised, true, 3003 },
            { openboxMaximised, true, 3003 } },
          user },
        { "openbox, read late", openbox,
          { { start, false, 0 }, { user, false, 1000 }, { openboxMaximised, true, 3003 } }, user },
        { "openbox, a border drag", openbox,
          { { start, false, 0 }, { start.withHeight(628), false, 1000 }, { start.withHeight(700), false, 1100 },
            { start.withHeight(700), true, 3000 }, { openboxMaximised, true, 3003 } },
          start.withHeight(700) },
        { "metacity", metacity,
          { { start, false, 0 }, { user, false, 1000 }, { user, true, 3000 }, { user, true, 3001 },
            { metacityMaximised, true, 3004 } },
          user },
        { "icewm", icewm,
          { { start, false, 0 }, { user, false, 1000 }, { user, false, 1001 }, { icewmMaximised, false, 3000 },
            { icewmMaximised, true, 3001 } },
          user },
        { "icewm, read late", icewm, { { start, false, 0 }, { user, false, 1000 }, { icewmMaximised, true, 3001 } },
          user },
        { "fluxbox", fluxbox,
          { { start, false, 0 },
            { fluxboxUser, false, 1000 },
            { fluxboxTaller, false, 3000 },
            { fluxboxTaller, false, 3000 },
            { fluxboxTaller, true, 3001 },
            { fluxboxTaller.withX(200).withY(19), true, 3002 },
            { fluxboxMaximised, true, 3003 },
            { fluxboxMaximised, true, 3003 } },
          fluxboxUser },
        { "fluxbox, the growth in height read once the width had grown too", fluxbox,
          { { start, false, 0 }, { fluxboxUser, false, 1000 }, { fluxboxTaller, false, 3000 },
            { fluxboxMaximised, true, 3003 } },
          fluxboxUser },
        { "fluxbox, read late", fluxbox,
          { { start, false, 0 }, { fluxboxUser, false, 1000 }, { fluxboxMaximised, true, 3003 } }, fluxboxUser },
        { "xfwm4", xfwm4,
          { { presetStart, false, 0 },
            { presetUser, false, 1000 },
            { presetUser, false, 1001 },
            { xfwm4Maximised, false, 3000 },
            { xfwm4Maximised, false, 3000 },
            { xfwm4Maximised, true, 3001 } },
          presetUser },
        { "xfwm4, read late", xfwm4,
          { { presetStart, false, 0 }, { presetUser, false, 1000 }, { xfwm4Maximised, true, 3001 } }, presetUser },

        // Made as high as the screen, then maximised.
        { "openbox, full height", openbox,
          { { start, false, 0 }, { openboxFullHeight, false, 1000 }, { openboxFullHeight, true, 2400 },
            { openboxMaximised, true, 2403 }, { openboxMaximised, true, 2403 } },
          openboxFullHeight },
        { "openbox, full height, read late", openbox,
          { { start, false, 0 }, { openboxFullHeight, false, 1000 }, { openboxMaximised, true, 2403 } },
          openboxFullHeight },
        { "metacity, full height", metacity,
          { { start, false, 0 }, { start.withPosition(150, 37).withHeight(1163), false, 1000 },
            { start.withPosition(150, 37).withHeight(1163), true, 3000 }, { metacityMaximised, true, 3004 } },
          start.withPosition(150, 37).withHeight(1163) },
        { "icewm, full height", icewmWithoutTaskBar,
          { { start, false, 0 }, { icewmFullHeight, false, 1000 }, { icewmMaximisedWithoutTaskBar, false, 1706 },
            { icewmMaximisedWithoutTaskBar, true, 1707 } },
          icewmFullHeight },
        { "icewm, full height, read late", icewmWithoutTaskBar,
          { { start, false, 0 }, { icewmFullHeight, false, 1000 }, { icewmMaximisedWithoutTaskBar, true, 1707 } },
          icewmFullHeight },
        { "icewm, as high as the work area above the task bar", icewm,
          { { start, false, 0 }, { icewmFullHeightAboveTaskBar, false, 1000 }, { icewmMaximised, false, 1705 },
            { icewmMaximised, true, 1706 } },
          icewmFullHeightAboveTaskBar },
        { "fluxbox, full height", fluxbox,
          { { start, false, 0 },
            { fluxboxFullHeight, false, 1000 },
            { fluxboxFullHeight, false, 1707 },
            { fluxboxFullHeight, true, 1707 },
            { fluxboxFullHeight.withPosition(150, 19), true, 1709 },
            { fluxboxMaximised, true, 1710 },
            { fluxboxMaximised, true, 1710 } },
          fluxboxFullHeight },
        { "fluxbox, full height, read late", fluxbox,
          { { start, false, 0 }, { fluxboxFullHeight, false, 1000 }, { fluxboxMaximised, true, 1710 } },
          fluxboxFullHeight },
        { "fluxbox, full height over the tool bar, moved into the work area by the maximise", fluxbox,
          { { start, false, 0 },
            { fluxboxOverToolBar, false, 1000 },
            { fluxboxFullHeight, false, 1704 },
            { fluxboxFullHeight, true, 1704 },
            { fluxboxFullHeight.withPosition(150, 19), true, 1706 },
            { fluxboxMaximised, true, 1707 } },
          fluxboxOverToolBar },
        { "xfwm4, the preset window as wide and as high as the screen", xfwm4,
          { { presetStart, false, 0 }, { Box(5, 29, 1590, 1166), false, 1000 }, { xfwm4Maximised, false, 3000 },
            { xfwm4Maximised, true, 3001 } },
          Box(5, 29, 1590, 1166) },
        { "openbox, a border drag to the screen's bottom", openbox,
          then(dragged, { { atTheTop.withHeight(1175), true, 4000 }, { openboxMaximised, true, 4002 } }),
          atTheTop.withHeight(1175) },
        { "openbox, a border drag to the screen's bottom, read late", openbox,
          then(dragged, { { openboxMaximised, true, 4002 } }), atTheTop.withHeight(1175) },
        { "icewm order, a border drag to the screen's bottom", openbox,
          then(dragged, { { openboxMaximised, false, 4000 }, { openboxMaximised, true, 4001 } }),
          atTheTop.withHeight(1175) },
        { "openbox, 1024x768, a border drag to the screen's bottom", smallOpenbox,
          { { smallStart, false, 0 }, { smallAtTheTop, false, 1000 }, { smallFullHeight, false, 2000 },
            { smallFullHeight, true, 2700 }, { smallOpenboxMaximised, true, 2701 } },
          smallFullHeight },
        { "icewm order, 1024x768, a border drag to the screen's bottom", smallOpenbox,
          { { smallStart, false, 0 }, { smallAtTheTop, false, 1000 }, { smallFullHeight, false, 2000 },
            { smallOpenboxMaximised, false, 2700 }, { smallOpenboxMaximised, true, 2701 } },
          smallFullHeight },
        // Its limits, not the screen, stop the window's growth.
        { "openbox, as high as allowed", tallScreen,
          { { start, false, 0 }, { asHighAsAllowed, false, 1000 }, { asHighAsAllowed, true, 3000 },
            { tallScreenMaximised, true, 3001 } },
          asHighAsAllowed },
        { "icewm order, as high as allowed", tallScreen,
          { { start, false, 0 }, { asHighAsAllowed, false, 1000 }, { tallScreenMaximised, false, 3000 },
            { tallScreenMaximised, true, 3001 } },
          asHighAsAllowed },
        { "fluxbox order, as high as allowed", tallScreen,
          { { start, false, 0 }, { user, false, 1000 }, { user.withY(20).withHeight(1400), false, 3000 },
            { user.withY(20).withHeight(1400), true, 3001 }, { tallScreenMaximised.withWidth(1918), true, 3002 } },
          user },
    };
    for (const auto& c : cases)
    {
        platform::RestoredPlace place;
        for (const auto& heard : c.told)
            place.update(heard.bounds, heard.maximised, at(heard.atMilliseconds), c.room);
        EXPECT_TRUE(place.isMaximised()) << c.what;
        EXPECT_EQ(place.get().toString(), c.expected.toString()) << c.what;
        // Restored by the window manager: it may tell the old place with the
        // maximised size first.
        const auto maximised = c.told.back().bounds;
        const int later = c.told.back().atMilliseconds + 3000;
        place.update(c.expected.withSize(maximised.getWidth(), maximised.getHeight()), false, at(later), c.room);
        place.update(c.expected, false, at(later + 1), c.room);
        EXPECT_FALSE(place.isMaximised()) << c.what;
        EXPECT_EQ(place.get().toString(), c.expected.toString()) << c.what;
    }
}

// A maximise's own steps come together; the user's last change, a moment
// before, stays, even where it left the window as a maximise does (here at
// the screen's left, as high as the screen). What came before the user's
// last change is never what is kept.
TEST(WindowPlaceModel, OnlyTheChangesHeardJustBeforeTheMaximiseAreItsOwn)
{
    const juce::Array<Box> screen { Box(0, 0, 1600, 1200) };
    const platform::MaximiseRoom openbox { screen, openboxFrame, mainWindowLimits };
    const Box start { 380, 290, 840, 620 };
    const Box fullHeightAtTheLeft { 1, 20, 840, 1175 };
    const Box maximised { 0, 19, 840, 1181 };
    const auto within = (int) platform::maximiseStepsHeardWithin.count();
    const struct
    {
        const char* what;
        int fullHeightHeardBeforeTheGrowth;
        Box expected;
    } cases[] = {
        { "a second before", 1000, fullHeightAtTheLeft },
        { "just longer before than a maximise's steps come", within + 1, fullHeightAtTheLeft },
        { "as soon before as a maximise's own step", within, start },
        { "together with the growth", 0, start },
    };
    for (const auto& c : cases)
    {
        platform::RestoredPlace place;
        place.update(start, false, at(0));
        place.update(fullHeightAtTheLeft, false, at(5000));
        // Grown as icewm grows a window before it says it is maximised.
        const int grown = 5000 + c.fullHeightHeardBeforeTheGrowth;
        place.update(maximised, false, at(grown));
        place.update(maximised, true, at(grown), openbox);
        EXPECT_EQ(place.get().toString(), c.expected.toString()) << c.what;
    }

    // Several steps of a maximise, each as a maximise leaves the window, go
    // back to the place before the first; a step of the user's just before
    // them that did not stays.
    platform::RestoredPlace place;
    place.update(start, false, at(0));
    place.update(start.withPosition(150, 20), false, at(5000));
    place.update(Box(0, 20, 840, 620), false, at(5100));
    place.update(Box(0, 20, 840, 1175), false, at(5200));
    place.update(maximised, true, at(5300), openbox);
    EXPECT_EQ(place.get().toString(), start.withPosition(150, 20).toString());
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
