// The places and size limits of the program's windows as a user meets them:
// the built application runs as its own process, is driven by keys, pointer
// and the requests a desktop tool sends to the window manager, and is judged
// by what the display server says of its windows and by the preferences file
// it leaves behind. Run under a window manager (openbox or the tests'
// stand-ins) as well as without one; what needs a window manager is skipped
// without one.

#include <gtest/gtest.h>

#include "platform/WindowPlaceModel.h"
#include "preferences/PreferencesData.h"
#include "support/DesktopInput.h"
#include "support/DisplayServerView.h"
#include "support/RunningApplication.h"
#include "support/ScopedEnvironment.h"
#include "support/SecondDisplay.h"
#include "support/ShownWindowRecorder.h"
#include "support/TemporaryFolder.h"
#include "support/Waiting.h"
#include "ui/CDWXResource.h"

// After the other headers: the X headers define names they use.
#include <X11/Xatom.h>
#include <X11/Xutil.h>

namespace
{
using testsupport::waitUntil;
using testsupport::DesktopInput;
using testsupport::DisplayServerView;
using testsupport::RunningApplication;
namespace keys = x58316_preferences;

// Generous waits for states, not measures of speed.
constexpr int startTimeoutMs = 60000;
constexpr int stateTimeoutMs = 20000;

// The program's own limits: the main window is 840 wide and 620 to 1400
// high; the preset window at least 100 by 100; Preferences has one size.
constexpr int mainWidth = 840;
constexpr int mainMinimumHeight = 620;
constexpr int mainMaximumHeight = 1400;
constexpr int presetMinimumSize = 100;
// A side without a maximum: the largest a window can be.
constexpr int noMaximum = 32767;

// A place in the main window's menu bar, from its client area's top left.
constexpr int menuBarX = 20;
constexpr int menuBarY = 10;
// A place in the title bar the program draws itself on its dialogs.
constexpr int drawnTitleBarY = 10;

using Entries = std::vector<std::pair<juce::String, juce::String>>;

// Nothing asks the instrument at the start: no dialog comes between.
Entries quietStart()
{
    return { { keys::midiPortAutoScanKey, "0" }, { keys::autoReceiveKey, "0" } };
}

Entries mainWindowStoredAt(juce::Rectangle<int> place)
{
    auto entries = quietStart();
    entries.push_back({ keys::mainWindowPositionXKey, juce::String(place.getX()) });
    entries.push_back({ keys::mainWindowPositionYKey, juce::String(place.getY()) });
    entries.push_back({ keys::mainWindowWidthKey, juce::String(place.getWidth()) });
    entries.push_back({ keys::mainWindowHeightKey, juce::String(place.getHeight()) });
    return entries;
}

juce::String mainWindowTitle()
{
    return CDWXResource::getString("CommonApplicationName") + " - " + CDWXResource::getString("CommonUntitledFileName");
}

juce::Rectangle<int> placeOf(const DesktopInput::Window& window)
{
    return { window.x, window.y, window.width, window.height };
}

class ApplicationWindows : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.isConnected());
        ASSERT_TRUE(desktop.isConnected()) << "no display, or no test extension on it";
    }

    void storePreferences(const Entries& entries)
    {
        juce::XmlElement root(keys::PreferencesData::rootTag);
        for (const auto& [key, value] : entries)
            root.createNewChildElement(key)->setAttribute(keys::PreferencesData::valueAttribute, value);
        const auto file = testsupport::preferencesFileOfApplicationIn(folder.getFolder());
        ASSERT_TRUE(file.getParentDirectory().createDirectory());
        ASSERT_TRUE(root.writeTo(file));
    }

    juce::String storedPreference(const juce::String& key)
    {
        const auto stored = juce::XmlDocument::parse(testsupport::preferencesFileOfApplicationIn(folder.getFolder()));
        if (stored == nullptr)
            return {};
        const auto* entry = stored->getChildByName(key);
        return entry != nullptr ? entry->getStringAttribute(keys::PreferencesData::valueAttribute) : juce::String();
    }

    // Starts the application and waits for its main window to come to rest,
    // framed when a window manager frames windows.
    void start()
    {
        application = std::make_unique<RunningApplication>(folder.getFolder());
        ASSERT_TRUE(application->hasStarted());
        mainWindow = waitForRestingWindow(mainWindowTitle());
        ASSERT_TRUE(mainWindow.has_value()) << "the main window never came to rest";
    }

    std::optional<DesktopInput::Window> waitForRestingWindow(const juce::String& title)
    {
        const auto shown = desktop.waitForWindow(application->getProcessId(), title, startTimeoutMs);
        if (!shown)
            return shown;
        if (server.windowManagerSupports("_NET_FRAME_EXTENTS"))
            waitUntil([&] { return server.isFramed(shown->id); }, stateTimeoutMs);
        return desktop.waitUntilSettled(application->getProcessId(), *shown, stateTimeoutMs);
    }

    // Gives the main window the keyboard focus, as a user does before a key:
    // through the window manager, or without one by the pointer.
    void focusMainWindow()
    {
        desktop.placePointer(mainWindow->x + menuBarX, mainWindow->y + menuBarY);
        if (server.windowManagerSupports("_NET_ACTIVE_WINDOW"))
            ASSERT_TRUE(desktop.activate(mainWindow->id, stateTimeoutMs)) << "the main window never got the focus";
    }

    // Opens Preferences from the main window with its key, Ctrl+comma.
    std::optional<DesktopInput::Window> openPreferences()
    {
        focusMainWindow();
        if (HasFatalFailure())
            return std::nullopt;
        desktop.pressKey("comma", true);
        return waitForRestingWindow(CDWXResource::getString("PreferencesDialogTitle"));
    }

    // Waits until the program has handled all the display server told it
    // before now: it shows Preferences for a key pressed now only after it
    // has handled every notice that came before the key. Preferences is
    // closed again as the user closes it.
    void waitUntilTheProgramHasCaughtUp()
    {
        const auto preferences = openPreferences();
        ASSERT_TRUE(preferences.has_value()) << "Preferences never opened";
        desktop.requestClose(preferences->id);
        ASSERT_TRUE(desktop.waitUntilGone(preferences->id, stateTimeoutMs)) << "Preferences never closed";
    }

    // Quits as the user does with the main window's close button, which
    // ends the program.
    void quitByCloseButton()
    {
        desktop.requestClose(mainWindow->id);
        const auto status = application->waitForExit(stateTimeoutMs);
        ASSERT_TRUE(status.has_value()) << "the close button did not end the program";
        EXPECT_EQ(*status, 0);
    }

    testsupport::TemporaryFolder folder;
    DisplayServerView server;
    DesktopInput desktop;
    std::unique_ptr<RunningApplication> application;
    std::optional<DesktopInput::Window> mainWindow;
};

// The limits a window's size hints give the window manager.
struct Limits
{
    juce::Point<int> minimum;
    juce::Point<int> maximum;
};

class WindowSizeLimits : public ApplicationWindows
{
protected:
    std::optional<Limits> limitsOf(unsigned long window)
    {
        const auto hints = server.sizeHintsOf(window);
        if (!hints)
            return std::nullopt;
        Limits limits { {}, { noMaximum, noMaximum } };
        if ((hints->flags & PMinSize) != 0)
            limits.minimum = hints->minimumSize;
        if ((hints->flags & PMaxSize) != 0)
            limits.maximum = { std::min(hints->maximumSize.x, noMaximum), std::min(hints->maximumSize.y, noMaximum) };
        return limits;
    }

};

void expectLimits(const std::optional<Limits>& limits, juce::Point<int> minimum,
                  juce::Point<int> maximum, const char* window)
{
    ASSERT_TRUE(limits.has_value()) << window << " has no size hints";
    EXPECT_EQ(limits->minimum.toString().toStdString(), minimum.toString().toStdString())
        << window << ": the minimum size";
    EXPECT_EQ(limits->maximum.toString().toStdString(), maximum.toString().toStdString())
        << window << ": the maximum size (" << noMaximum << ": none)";
}
} // namespace

// The size hints carry the program's own limits for the window's content,
// whatever frame the window manager puts around it: the main window's, the
// preset window's restored at the start, and the fixed size of Preferences.
TEST_F(WindowSizeLimits, EachWindowAsksForTheLimitsTheProgramSetsForItsContent)
{
    auto entries = mainWindowStoredAt({ 100, 80, mainWidth, mainMinimumHeight });
    entries.push_back({ keys::showPresetWindowKey, "1" });
    entries.push_back({ keys::presetWindowPositionXKey, "1000" });
    entries.push_back({ keys::presetWindowPositionYKey, "100" });
    entries.push_back({ keys::presetWindowWidthKey, juce::String(presetMinimumSize) });
    entries.push_back({ keys::presetWindowHeightKey, juce::String(presetMinimumSize) });
    storePreferences(entries);
    start();
    if (HasFatalFailure())
        return;
    const auto presetWindow = waitForRestingWindow(CDWXResource::getString("PresetWindowTitle"));
    ASSERT_TRUE(presetWindow.has_value()) << "the preset window was not restored at the start";

    expectLimits(limitsOf(mainWindow->id), { mainWidth, mainMinimumHeight }, { mainWidth, mainMaximumHeight },
                 "the main window");
    expectLimits(limitsOf(presetWindow->id), { presetMinimumSize, presetMinimumSize }, { noMaximum, noMaximum },
                 "the preset window");
    const auto preferences = openPreferences();
    ASSERT_TRUE(preferences.has_value()) << "Preferences never came to rest";
    const auto size = server.sizeOf(preferences->id);
    expectLimits(limitsOf(preferences->id), { size.getWidth(), size.getHeight() },
                 { size.getWidth(), size.getHeight() }, "Preferences");
}

// Preferences has one size. Dragged by the title bar the program draws, it
// keeps the limits that say so, and a window manager asked to resize it
// afterwards (as a desktop tool asks) leaves its size as it is.
TEST_F(WindowSizeLimits, AFixedSizeDialogDraggedByItsTitleBarKeepsItsSize)
{
    storePreferences(mainWindowStoredAt({ 100, 80, mainWidth, mainMinimumHeight }));
    start();
    if (HasFatalFailure())
        return;
    const auto preferences = openPreferences();
    ASSERT_TRUE(preferences.has_value()) << "Preferences never came to rest";
    const auto before = placeOf(*preferences);

    const juce::Point<int> grip(before.getCentreX(), before.getY() + drawnTitleBarY);
    const juce::Point<int> by(60, 70);
    desktop.drag(grip.x, grip.y, grip.x + by.x, grip.y + by.y);
    const auto dragged = before + by;
    ASSERT_TRUE(waitUntil([&] { return server.contentOf(preferences->id) == dragged; }, stateTimeoutMs))
        << "the drag never moved Preferences by as much as the pointer";
    // The program states the new place in the hints (or has had time to).
    waitUntil(
        [&] {
            const auto hints = server.sizeHintsOf(preferences->id);
            return hints && hints->place.getPosition() == dragged.getPosition();
        },
        2000);
    expectLimits(limitsOf(preferences->id), { before.getWidth(), before.getHeight() },
                 { before.getWidth(), before.getHeight() }, "Preferences after the drag");

    // Without a window manager nobody keeps a request to the limits.
    if (!server.isFramed(preferences->id))
        return;
    desktop.askToPlace(preferences->id, 300, 200, 800, 600);
    // The window manager handles the move and the size together: once the
    // move shows, the size is what it made of the request.
    ASSERT_TRUE(waitUntil(
        [&] {
            const auto now = server.contentOf(preferences->id);
            return now && now->getPosition() != dragged.getPosition();
        },
        stateTimeoutMs))
        << "the window manager never moved Preferences";
    EXPECT_EQ(server.sizeOf(preferences->id).toString().toStdString(),
              before.withPosition(0, 0).toString().toStdString())
        << "a fixed-size dialog was resized";
}

// The window manager's frame around a window: its outer bounds less its
// content.
std::optional<juce::BorderSize<int>> frameOf(const DisplayServerView& server, unsigned long window)
{
    const auto content = server.contentOf(window);
    const auto outer = server.outerBoundsOf(window);
    if (!content || !outer)
        return std::nullopt;
    return juce::BorderSize<int>(content->getY() - outer->getY(), content->getX() - outer->getX(),
                                 outer->getBottom() - content->getBottom(), outer->getRight() - content->getRight());
}

class MainWindowAcrossStarts : public ApplicationWindows
{
protected:
    // The user moves a window of the program's and makes it larger, then
    // maximises it, each once the program has seen what came before, as at a
    // user's pace on a busy machine: the maximise grows or moves the window
    // once more. Returns once the window manager says the window is
    // maximised and has changed it.
    void resizeThenMaximise(DesktopInput::Window& window, juce::Rectangle<int> userPlace)
    {
        waitUntilTheProgramHasCaughtUp();
        if (HasFatalFailure())
            return;
        desktop.askToPlace(window.id, userPlace.getX(), userPlace.getY(), userPlace.getWidth(),
                           userPlace.getHeight());
        ASSERT_TRUE(waitUntil([&] { return server.contentOf(window.id) == userPlace; }, stateTimeoutMs))
            << "the window manager never moved the window where asked";
        const auto moved = desktop.waitUntilSettled(application->getProcessId(), window, stateTimeoutMs);
        ASSERT_TRUE(moved.has_value());
        window = *moved;
        waitUntilTheProgramHasCaughtUp();
        if (HasFatalFailure())
            return;
        // A user's next action: later than the steps a window manager tells
        // a maximise in come after each other (a pace, not a wait for a
        // state: the program has heard the change already).
        juce::Thread::sleep((int) platform::maximiseStepsHeardWithin.count() + 500);
        desktop.askToMaximise(window.id);
        ASSERT_TRUE(waitUntil(
            [&] {
                const auto now = server.contentOf(window.id);
                return server.saysMaximised(window.id) && now && *now != userPlace;
            },
            stateTimeoutMs))
            << "the window manager never maximised the window";
        const auto maximised = desktop.waitUntilSettled(application->getProcessId(), window, stateTimeoutMs);
        ASSERT_TRUE(maximised.has_value());
        window = *maximised;
    }

    // The main window comes to where it is expected on its own (a window
    // manager that tells the frame only once it has framed the window has it
    // moved there once, a moment after it first shows).
    void expectMainWindowShownAt(juce::Rectangle<int> place, const char* what)
    {
        const auto isThere = [&] { return server.contentOf(mainWindow->id) == place; };
        EXPECT_TRUE(waitUntil(isThere, stateTimeoutMs))
            << what << ": shown at " << server.contentOf(mainWindow->id).value_or(juce::Rectangle<int>()).toString()
            << ", not at " << place.toString();
    }

    void expectStoredPlace(juce::Rectangle<int> place)
    {
        EXPECT_EQ(storedPreference(keys::mainWindowPositionXKey), juce::String(place.getX()));
        EXPECT_EQ(storedPreference(keys::mainWindowPositionYKey), juce::String(place.getY()));
        EXPECT_EQ(storedPreference(keys::mainWindowWidthKey), juce::String(place.getWidth()));
        EXPECT_EQ(storedPreference(keys::mainWindowHeightKey), juce::String(place.getHeight()));
    }

    // Quits, checks the place stored, and checks that the next start shows
    // the main window there; quits that start too.
    void expectKeptAcrossARestart(juce::Rectangle<int> place, const char* what)
    {
        quitByCloseButton();
        if (HasFatalFailure())
            return;
        expectStoredPlace(place);
        start();
        if (HasFatalFailure())
            return;
        expectMainWindowShownAt(place, what);
        quitByCloseButton();
    }

    void expectStoredPresetWindowPlace(juce::Rectangle<int> place)
    {
        EXPECT_EQ(storedPreference(keys::presetWindowPositionXKey), juce::String(place.getX()));
        EXPECT_EQ(storedPreference(keys::presetWindowPositionYKey), juce::String(place.getY()));
        EXPECT_EQ(storedPreference(keys::presetWindowWidthKey), juce::String(place.getWidth()));
        EXPECT_EQ(storedPreference(keys::presetWindowHeightKey), juce::String(place.getHeight()));
    }

    // The order and pace in which the tests' stand-in window manager tells
    // the next maximise (see tests/windowmanager/LatePlacingWindowManager.cpp),
    // until the test ends; the display outlives it.
    void chooseMaximiseOrder(long order, long pauseMilliseconds)
    {
        const long numbers[] = { order, pauseMilliseconds };
        ASSERT_TRUE(changeMaximiseOrder(numbers));
    }

    void TearDown() override { changeMaximiseOrder(nullptr); }

private:
    // Deletes the choice without numbers.
    static bool changeMaximiseOrder(const long* numbers)
    {
        auto* display = XOpenDisplay(nullptr);
        if (display == nullptr)
            return false;
        const auto property = XInternAtom(display, "_SZO_MAXIMISE_ORDER", False);
        if (numbers != nullptr)
            XChangeProperty(display, DefaultRootWindow(display), property, XA_CARDINAL, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(numbers), 2);
        else
            XDeleteProperty(display, DefaultRootWindow(display), property);
        XCloseDisplay(display);
        return true;
    }
};

// The main window as a user leaves it: a normal start at the stored place,
// which is where the user moved and resized it before maximising it.
const juce::Rectangle<int> storedBefore(100, 80, mainWidth, mainMinimumHeight);
const juce::Rectangle<int> userPlace(200, 150, mainWidth, 700);

// The main window with its frame from the top of the work area to its
// bottom, as a pager, a tiling helper, a window manager's own command or a
// drag of the bottom border to the screen's edge leaves it.
std::optional<juce::Rectangle<int>> fullHeightPlace(const DisplayServerView& server, unsigned long window, int x)
{
    const auto frame = frameOf(server, window);
    // Without a work area the window manager names, the whole screen.
    auto area = server.workArea();
    if (!area)
        if (auto* display = XOpenDisplay(nullptr))
        {
            area = juce::Rectangle<int>(DisplayWidth(display, DefaultScreen(display)),
                                        DisplayHeight(display, DefaultScreen(display)));
            XCloseDisplay(display);
        }
    if (!frame || !area)
        return std::nullopt;
    return juce::Rectangle<int>(x, area->getY() + frame->getTop(), mainWidth,
                                area->getHeight() - frame->getTopAndBottom());
}

// A quit while the main window is maximised stores the place the user gave
// it before maximising, not the maximised bounds: the next start shows the
// window there, at its normal size. Also when the user had made it as high
// as the work area, as a maximise makes it.
TEST_F(MainWindowAcrossStarts, AQuitWhileMaximisedKeepsThePlaceFromBeforeTheMaximise)
{
    if (!server.windowManagerSupports("_NET_WM_STATE_MAXIMIZED_VERT"))
        GTEST_SKIP() << "no window manager that maximises windows";
    for (const bool fullHeight : { false, true })
    {
        SCOPED_TRACE(fullHeight ? "made as high as the work area" : "moved and made larger");
        storePreferences(mainWindowStoredAt(storedBefore));
        start();
        if (HasFatalFailure())
            return;
        auto place = userPlace;
        if (fullHeight)
        {
            const auto full = fullHeightPlace(server, mainWindow->id, 150);
            ASSERT_TRUE(full.has_value()) << "no frame or work area to make the window as high as";
            place = *full;
        }
        resizeThenMaximise(*mainWindow, place);
        if (HasFatalFailure())
            return;

        expectKeptAcrossARestart(place, "the next start did not show the window where the user had it");
        if (HasFatalFailure())
            return;
    }
}

// A window the user left at the top of the screen, its frame at the work
// area's top (or from its top to its bottom), opens there again, as high as
// it was: before the window manager has framed a window of the program's,
// the program fits the window with the frame the window manager gives, not
// with a guess larger than it.
TEST_F(MainWindowAcrossStarts, AWindowLeftAtTheTopOfTheScreenOpensThereAgain)
{
    if (!server.windowManagerSupports("_NET_FRAME_EXTENTS"))
        GTEST_SKIP() << "no window manager that frames windows";
    for (const bool fullHeight : { false, true })
    {
        SCOPED_TRACE(fullHeight ? "as high as the work area" : "at the top");
        storePreferences(mainWindowStoredAt(storedBefore));
        start();
        if (HasFatalFailure())
            return;
        const auto full = fullHeightPlace(server, mainWindow->id, 300);
        ASSERT_TRUE(full.has_value()) << "no frame or work area to put the window at the top of";
        const auto place = fullHeight ? *full : full->withHeight(mainMinimumHeight);
        waitUntilTheProgramHasCaughtUp();
        if (HasFatalFailure())
            return;
        desktop.askToPlace(mainWindow->id, place.getX(), place.getY(), place.getWidth(), place.getHeight());
        ASSERT_TRUE(waitUntil([&] { return server.contentOf(mainWindow->id) == place; }, stateTimeoutMs))
            << "the window manager never moved the window where asked";
        waitUntilTheProgramHasCaughtUp();
        if (HasFatalFailure())
            return;
        expectKeptAcrossARestart(place, "the next start did not show the window where the user had left it");
        if (HasFatalFailure())
            return;
    }
}

// The same, in each order in which window managers tell a maximise, as the
// tests' stand-in tells them when asked: with a pause between the steps, so
// that the program hears each by itself, and all at once.
TEST_F(MainWindowAcrossStarts, AQuitWhileMaximisedKeepsThePlaceFromBeforeTheMaximiseInEveryOrder)
{
    if (!server.windowManagerSupports("_SZO_MAXIMISE_ORDER"))
        GTEST_SKIP() << "the window manager tells a maximise in its own order only";
    const struct
    {
        const char* what;
        long order;
        long pauseMilliseconds;
    } orders[] = {
        { "said maximised, then grown (openbox, metacity)", 0, 100 },
        { "grown, then said maximised (icewm, xfwm4)", 1, 100 },
        { "grown in height, said so, grown in width, said so (fluxbox)", 2, 100 },
        { "grown in height, said so, grown in width, said so, all at once", 2, 0 },
    };
    for (const auto& told : orders)
        for (const bool fullHeight : { false, true })
        {
            SCOPED_TRACE(told.what);
            SCOPED_TRACE(fullHeight ? "made as high as the work area" : "moved and made larger");
            chooseMaximiseOrder(told.order, told.pauseMilliseconds);
            if (HasFatalFailure())
                return;
            storePreferences(mainWindowStoredAt(storedBefore));
            start();
            if (HasFatalFailure())
                return;
            auto place = userPlace;
            if (fullHeight)
            {
                const auto full = fullHeightPlace(server, mainWindow->id, 150);
                ASSERT_TRUE(full.has_value()) << "no frame or work area to make the window as high as";
                place = *full;
            }
            resizeThenMaximise(*mainWindow, place);
            if (HasFatalFailure())
                return;
            quitByCloseButton();
            if (HasFatalFailure())
                return;
            expectStoredPlace(place);
        }
}

// The same for the preset window, which may grow both ways without a
// maximum: restored at the start, made larger, maximised and left so.
class PresetWindowAcrossStarts : public MainWindowAcrossStarts
{
};

TEST_F(PresetWindowAcrossStarts, AQuitWhileItIsMaximisedKeepsItsPlaceFromBeforeTheMaximise)
{
    if (!server.windowManagerSupports("_NET_WM_STATE_MAXIMIZED_VERT"))
        GTEST_SKIP() << "no window manager that maximises windows";
    auto entries = mainWindowStoredAt(storedBefore);
    entries.push_back({ keys::showPresetWindowKey, "1" });
    entries.push_back({ keys::presetWindowPositionXKey, "1000" });
    entries.push_back({ keys::presetWindowPositionYKey, "300" });
    entries.push_back({ keys::presetWindowWidthKey, "260" });
    entries.push_back({ keys::presetWindowHeightKey, "380" });
    storePreferences(entries);
    start();
    if (HasFatalFailure())
        return;
    auto presetWindow = waitForRestingWindow(CDWXResource::getString("PresetWindowTitle"));
    ASSERT_TRUE(presetWindow.has_value()) << "the preset window was not restored at the start";
    const juce::Rectangle<int> presetUserPlace(200, 150, 400, 500);
    resizeThenMaximise(*presetWindow, presetUserPlace);
    if (HasFatalFailure())
        return;
    quitByCloseButton();
    if (HasFatalFailure())
        return;
    expectStoredPresetWindowPlace(presetUserPlace);
}

// A place stored on a larger screen (content 840x1100 at 100,50 on
// 1600x1200) is fitted to a 1024x768 screen with its frame: the title bar
// too is on the screen, within the work area, where the user can take it.
// The program puts the window there once, and does not move it again
// against where the window manager keeps it.
TEST_F(MainWindowAcrossStarts, APlaceStoredOnALargerScreenShowsTheWholeFrameInTheWorkArea)
{
    if (!server.windowManagerSupports("_NET_FRAME_EXTENTS"))
        GTEST_SKIP() << "no window manager that frames windows";
    testsupport::SecondDisplay smallScreen(1024, 768);
    if (!smallScreen.isReady() && smallScreen.getProblem().contains("cannot be started"))
        GTEST_SKIP() << smallScreen.getProblem();
    ASSERT_TRUE(smallScreen.isReady()) << smallScreen.getProblem();
    // Everything from here on works on the small screen.
    testsupport::ScopedEnvironment environment;
    environment.set("DISPLAY", smallScreen.getName().c_str());
    DisplayServerView smallServer;
    DesktopInput smallDesktop;
    testsupport::ShownWindowRecorder recorder;
    ASSERT_TRUE(smallServer.isConnected() && smallDesktop.isConnected() && recorder.isRecording());

    storePreferences(mainWindowStoredAt({ 100, 50, mainWidth, 1100 }));
    application = std::make_unique<RunningApplication>(folder.getFolder());
    ASSERT_TRUE(application->hasStarted());
    const auto shown = smallDesktop.waitForWindow(application->getProcessId(), mainWindowTitle(), startTimeoutMs);
    ASSERT_TRUE(shown.has_value()) << "the main window never showed";
    ASSERT_TRUE(waitUntil([&] { return smallServer.isFramed(shown->id); }, stateTimeoutMs))
        << "the window manager never framed the main window";
    const auto settled = smallDesktop.waitUntilSettled(application->getProcessId(), *shown, stateTimeoutMs);
    ASSERT_TRUE(settled.has_value()) << "the main window never came to rest";

    // Where the window was shown, from its first frame: the window
    // manager's place, and at most one move of the program's after it.
    const auto states = recorder.getShownStatesOf(settled->id);
    std::vector<juce::Point<int>> places;
    for (const auto& state : states)
        if (places.empty() || places.back() != state.position)
            places.push_back(state.position);
    juce::StringArray seen;
    for (const auto& place : places)
        seen.add(place.toString());
    const auto shownAt = " (the content shown at " + seen.joinIntoString("; ").toStdString() + ")";

    const auto workArea = smallServer.workArea();
    const auto frame = smallServer.outerBoundsOf(settled->id);
    ASSERT_TRUE(workArea.has_value() && frame.has_value());
    EXPECT_TRUE(workArea->contains(*frame)) << "the frame " << frame->toString() << " is not within the work area "
                                            << workArea->toString() << shownAt;
    EXPECT_EQ(settled->width, mainWidth);
    EXPECT_GE(settled->height, mainMinimumHeight);

    ASSERT_FALSE(places.empty()) << "the window was never recorded as shown";
    EXPECT_LE(places.size(), 2u) << shownAt;
    EXPECT_EQ(places.back(), juce::Point<int>(settled->x, settled->y));
    // The late-placing stand-in also counts the moves the program asked for
    // once the frame was placed, those to where the window already was
    // left out.
    const auto movesAsked = smallServer.numberOn(settled->id, "_SZO_MOVES_ASKED_AFTER_PLACING");
    EXPECT_LE(movesAsked.value_or(0), 1) << "the program asked to move the window again and again";
    // Ended while its display is still there.
    application.reset();
}
