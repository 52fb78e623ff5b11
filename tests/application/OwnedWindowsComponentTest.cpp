// Every dialog, alert and chooser of the built application belongs to the
// window it was asked from and shows above it; a click on a window that a
// modal window blocks brings the modal window forward with the keyboard
// focus, and leaves the chain of windows in its order. Checked from the
// display server's view (WM_TRANSIENT_FOR, the stacking, the input focus)
// after clicks as a user's, on each window of the chain.

#include <gtest/gtest.h>

#include "data/LibraryData.h"
#include "file/LibraryFileWriter.h"
#include "preferences/PreferencesData.h"
#include "support/DesktopInput.h"
#include "support/DisplayServerView.h"
#include "support/FocusArrivals.h"
#include "support/RunningApplication.h"
#include "support/StandInChooser.h"
#include "support/TemporaryFolder.h"
#include "support/Waiting.h"
#include "support/WindowFrames.h"
#include "ui/CDWXResource.h"

#include <functional>

namespace
{
using testsupport::waitUntil;
using testsupport::DesktopInput;
using testsupport::RunningApplication;
using testsupport::StandInChooser;

// Generous waits for events, not measures of speed.
constexpr int startTimeoutMs = 60000;
constexpr int windowTimeoutMs = 20000;
// On the main window's menu bar, and on its program list, which a click
// would change.
constexpr int menuBarX = 20;
constexpr int menuBarY = 10;
constexpr int programListY = 300;
// A hand's pace between keys: the user's, not a wait for the program.
constexpr int keyIntervalMs = 100;

juce::String text(const char* key)
{
    return CDWXResource::getString(key);
}

class OwnedWindows : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(desktop.isConnected()) << "no display, or no test extension on it";
        ASSERT_TRUE(server.isConnected());
    }

    // Starts the application with the given PATH, without a scan or a
    // receive at start-up, on a library given on its command line, and waits
    // for its main window.
    void start(const std::string& searchPath)
    {
        const auto settings =
            folder.getFile("config").getChildFile(x58316_preferences::PreferencesData::folderName);
        ASSERT_TRUE(settings.createDirectory());
        ASSERT_TRUE(settings.getChildFile(x58316_preferences::PreferencesData::fileName)
                        .replaceWithText("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PreferencesData>\n"
                                         "  <MidiPortAutoScan Value=\"false\"/>\n  <AutoReceive Value=\"false\"/>\n"
                                         "</PreferencesData>\n"));
        x58316_data::LibraryData library;
        library.initialize();
        const auto libraryFile = folder.getFile("library.qarnlib");
        ASSERT_EQ(x58316_file::LibraryFileWriter(library).write(libraryFile), file::WriteError::noError);
        application = std::make_unique<RunningApplication>(
            folder.getFolder(),
            std::map<std::string, std::string> { { "PATH", searchPath }, { "KDE_FULL_SESSION", "" } },
            juce::StringArray { libraryFile.getFullPathName() });
        ASSERT_TRUE(application->hasStarted());
        const auto title = text("CommonApplicationName") + " - library.qarnlib";
        mainWindow = desktop.waitForWindow(application->getProcessId(), title, startTimeoutMs);
        ASSERT_TRUE(mainWindow.has_value()) << "the main window never showed the library";
        mainWindow = desktop.waitUntilSettled(application->getProcessId(), *mainWindow, windowTimeoutMs);
        ASSERT_TRUE(mainWindow.has_value()) << "the main window never came to rest";
        // On a display without a window manager the keyboard follows the
        // pointer.
        desktop.placePointer(mainWindow->x + menuBarX, mainWindow->y + menuBarY);
        // A window manager may give a new window the focus some time after it
        // shows (fluxbox): the keys typed before would reach nothing.
        desktop.focusDirectly(mainWindow->id);
        ASSERT_TRUE(waitUntil([&] { return server.focusedWindow() == mainWindow->id; }, windowTimeoutMs))
            << "the main window never had the keyboard focus";
    }

    // Neither a window manager nor a stand-in for one runs on the display.
    static bool withoutWindowManager()
    {
        return !testsupport::isUnderWindowManager() && std::getenv("SZO_STAND_IN_WINDOW_MANAGER") == nullptr;
    }

    std::optional<DesktopInput::Window> waitForWindow(const juce::String& title)
    {
        auto window = desktop.waitForWindow(application->getProcessId(), title, windowTimeoutMs);
        if (window)
            window = desktop.waitUntilSettled(application->getProcessId(), *window, windowTimeoutMs);
        return window;
    }

    void clickAt(int x, int y)
    {
        desktop.placePointer(x, y);
        desktop.click();
    }

    // Clicks on each window of the chain, owner first, the modal window
    // last; after each click the chain is stacked in its order and the
    // modal window has the keyboard focus.
    void expectClicksOnTheChainLeaveTheModalWindowInFront(const std::vector<DesktopInput::Window>& chain,
                                                          unsigned long modal)
    {
        for (const auto& clicked : chain)
        {
            SCOPED_TRACE("a click on " + clicked.title.toStdString());
            // Where none of our windows above it lies: the main window's
            // program list below the dialogs, a dialog's left edge.
            const bool isMain = clicked.id == mainWindow->id;
            clickAt(clicked.x + (isMain ? clicked.width / 2 : 4),
                    clicked.y + (isMain ? clicked.height - 20 : clicked.height / 2));
            EXPECT_TRUE(waitUntil([&] { return server.focusedWindow() == modal; }, windowTimeoutMs))
                << "the keyboard focus is on " << server.focusedWindow() << ", not on the modal window " << modal;
            for (size_t above = 1; above < chain.size(); ++above)
                EXPECT_TRUE(waitUntil([&] { return server.isStackedAbove(chain[above].id, chain[above - 1].id); },
                                    windowTimeoutMs))
                    << chain[above].title << " is under " << chain[above - 1].title;
        }
    }

    // File > Import Scala Tuning…, its Scala Import button, and the error
    // of the chooser's answer "(null)" (which the test makes it give): the
    // dialog and the error, each shown where it stays. The error belongs to
    // the dialog, the dialog to the main window.
    std::optional<std::pair<DesktopInput::Window, DesktopInput::Window>> openTheImportDialogsError()
    {
        // The ninth item of the File menu, once the menu shows.
        const auto windowsBefore = desktop.countWindows(application->getProcessId());
        clickAt(mainWindow->x + menuBarX, mainWindow->y + menuBarY);
        EXPECT_TRUE(waitUntil([&] { return desktop.countWindows(application->getProcessId()) > windowsBefore; },
                              windowTimeoutMs))
            << "the File menu never showed";
        for (int item = 0; item < 9; ++item)
            desktop.pressKey("Down");
        desktop.pressKey("Return");
        const auto dialog = waitForWindow(text("ImportTuningDialogTitle"));
        if (!dialog)
        {
            ADD_FAILURE() << "no Import Scala Tuning dialog";
            return std::nullopt;
        }
        EXPECT_EQ(server.transientFor(dialog->id), mainWindow->id) << "the dialog does not belong to the main window";

        // The Scala Import button: at 96,65 88x24 in the dialog's content,
        // below the framework's drawn title bar of 26 pixels.
        clickAt(dialog->x + 96 + 44, dialog->y + 26 + 65 + 12);
        const auto error = waitForWindow(text("CommonErrorDialogTitle"));
        if (!error)
        {
            ADD_FAILURE() << "no error after the chooser answered (null)";
            return std::nullopt;
        }
        EXPECT_EQ(server.transientFor(error->id), dialog->id) << "the error does not belong to the dialog";
        return std::make_pair(*dialog, *error);
    }

    testsupport::TemporaryFolder folder;
    StandInChooser zenity { folder.getFolder(), "zenity" };
    DesktopInput desktop;
    testsupport::DisplayServerView server;
    std::unique_ptr<RunningApplication> application;
    std::optional<DesktopInput::Window> mainWindow;
};

// What the main window's File menu opens belongs to the main window: the
// error of a chooser's answer that names no file, the built-in chooser of a
// desktop without a chooser program, the desktop's chooser itself.
TEST_F(OwnedWindows, WhatTheMenuOpensBelongsToTheMainWindowAndKeepsTheKeysAboveIt)
{
    const auto emptyFolder = folder.getFile("no-programs");
    ASSERT_TRUE(emptyFolder.createDirectory());
    const struct
    {
        const char* what;
        std::function<void(StandInChooser&)> prepare;
        bool noChooserProgram;
        const char* titleKey;
        bool closedByEscape; // else by the window manager's close request
    } cases[] = {
        { "the error of a refused answer", [](StandInChooser& chooser) { chooser.answerWith("(null)\n"); }, false,
          "CommonErrorDialogTitle", false },
        { "the built-in chooser", [](StandInChooser&) {}, true, "FileOpenLibraryTitle", true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        c.prepare(zenity);
        start(c.noChooserProgram ? emptyFolder.getFullPathName().toStdString() : zenity.getSearchPath());
        if (HasFatalFailure())
            return;

        desktop.pressKey("o", true);
        const auto shown = waitForWindow(text(c.titleKey));
        ASSERT_TRUE(shown.has_value()) << "no window titled " << text(c.titleKey);
        EXPECT_EQ(server.transientFor(shown->id), mainWindow->id) << "it does not belong to the main window";
        expectClicksOnTheChainLeaveTheModalWindowInFront({ *mainWindow, *shown }, shown->id);

        if (c.closedByEscape)
            desktop.pressKey("Escape");
        else
            desktop.requestClose(shown->id);
        EXPECT_TRUE(desktop.waitUntilGone(shown->id, windowTimeoutMs));
        application.reset();
    }
}

// The desktop's chooser withdraws its window while the program waits for it
// (as a chooser does to show another), and the window it belongs to is
// given the focus with a key typed there at once, as a window manager hands
// the focus back when a chooser's window goes: the program aims neither
// the focus nor the key at the withdrawn window (a window gone may even be
// given to another client), follows the chooser's next window, and takes
// its answer. Five times over, as the program looks for the chooser's
// window now and then, and a fault would show whenever the focus comes
// before that look.
TEST_F(OwnedWindows, TheDesktopChoosersWithdrawnWindowIsGivenNeitherTheFocusNorKeys)
{
    const auto told = folder.getFile("answer-now");
    zenity.showWindowOfItsOwn("--withdraw 5 --until '" + told.getFullPathName() + "' " + zenity.keysOption());
    start(zenity.getSearchPath());
    if (HasFatalFailure())
        return;

    desktop.pressKey("o", true);
    ASSERT_TRUE(waitUntil([&] { return zenity.windowReport().has_value(); }, startTimeoutMs))
        << "the stand-in chooser never showed its last window";
    EXPECT_EQ(zenity.windowReport()->owner, mainWindow->id)
        << "the chooser's last window does not belong to the main window";

    ASSERT_TRUE(told.create());
    EXPECT_TRUE(waitForWindow(text("CommonErrorDialogTitle")).has_value()) << "no error for the empty answer";
    for (const auto& key : zenity.keysPressed())
        EXPECT_FALSE(key.contains("withdrawn")) << "a key was handed to a withdrawn window of the chooser: " << key;
    application.reset();
}

// The main window is clicked while the error of a refused answer blocks it
// (without a window manager, which may give the clicked window the focus
// itself first), or a window manager offers it the focus, as it does to a
// window the user clicks (WM_TAKE_FOCUS; the framework knows the message
// only when a window manager runs): the focus goes to the error, and never
// to the blocked main window on the way. The focus is on another program's
// window before, so that the server tells when the program has acted.
TEST_F(OwnedWindows, AFocusGivenToABlockedWindowGoesToTheModalWindowAndNeverToIt)
{
    zenity.answerWith("(null)\n");
    start(zenity.getSearchPath());
    if (HasFatalFailure())
        return;
    desktop.pressKey("o", true);
    const auto error = waitForWindow(text("CommonErrorDialogTitle"));
    ASSERT_TRUE(error.has_value()) << "no error after the chooser answered (null)";

    const struct
    {
        const char* what;
        bool applies;
        std::function<void()> giveTheFocus;
    } cases[] = {
        { "a click on the main window", withoutWindowManager(),
          [&] { clickAt(mainWindow->x + mainWindow->width / 2, mainWindow->y + mainWindow->height - 20); } },
        { "the focus offered to the main window", testsupport::isUnderWindowManager(),
          [&] { desktop.offerFocus(mainWindow->id); } },
    };
    for (const auto& c : cases)
    {
        if (!c.applies)
            continue;
        SCOPED_TRACE(c.what);
        const auto elsewhere = desktop.focusAWindowOfItsOwn();
        ASSERT_TRUE(waitUntil([&] { return server.focusedWindow() == elsewhere; }, windowTimeoutMs));
        testsupport::FocusArrivals mainWindowFocus(mainWindow->id);
        ASSERT_TRUE(mainWindowFocus.isConnected());

        c.giveTheFocus();

        const auto blockedWindowHadIt = mainWindowFocus.hadTheFocusBeforeItWentTo(error->id, windowTimeoutMs);
        ASSERT_TRUE(blockedWindowHadIt.has_value())
            << "the keyboard focus is on " << server.focusedWindow() << ", never on the error " << error->id;
        EXPECT_FALSE(*blockedWindowHadIt) << "the blocked main window was given the focus";
    }

    desktop.requestClose(error->id);
    EXPECT_TRUE(desktop.waitUntilGone(error->id, windowTimeoutMs));
    application.reset();
}

// The desktop's chooser shows a window of its own process; another client
// has shown a window claiming that process's number first. The chooser's own
// window is the one made the main window's, and a click on the main window
// brings it forward with the keys.
TEST_F(OwnedWindows, TheDesktopChoosersOwnWindowBelongsToTheMainWindowAndKeepsTheKeysAboveIt)
{
    const auto told = folder.getFile("answer-now");
    zenity.showWindowOfItsOwn("--impostor-first --until '" + told.getFullPathName() + "'");
    start(zenity.getSearchPath());
    if (HasFatalFailure())
        return;

    desktop.pressKey("o", true);
    ASSERT_TRUE(waitUntil([&] { return zenity.windowReport().has_value(); }, windowTimeoutMs))
        << "the stand-in chooser showed no window";
    const auto seen = *zenity.windowReport();
    EXPECT_EQ(seen.owner, mainWindow->id) << "the chooser's own window does not belong to the main window";
    EXPECT_EQ(server.transientFor(seen.impostor), 0u) << "a window claiming the chooser's process was taken for it";
    const auto chooserProcess = zenity.waitUntilRunning(windowTimeoutMs);
    ASSERT_TRUE(chooserProcess.has_value());
    DesktopInput::Window chooserWindow;
    chooserWindow.id = seen.window;
    const auto chooser = desktop.waitUntilSettled(*chooserProcess, chooserWindow, windowTimeoutMs);
    ASSERT_TRUE(chooser.has_value());
    expectClicksOnTheChainLeaveTheModalWindowInFront({ *mainWindow, *chooser }, seen.window);

    ASSERT_TRUE(told.create());
    ASSERT_TRUE(waitForWindow(text("CommonErrorDialogTitle")).has_value()) << "no error for the empty answer";
    application.reset();
}

// While the desktop's chooser is open, the main window is given the focus
// as a user's desktop gives it: a task bar or `wmctrl -a` asks the window
// manager to activate it, its title bar is clicked (icewm and fluxbox then
// give it the focus themselves), or the focus is given to it with a key
// typed at once, before any program could act on it. Each time the focus
// goes back to the chooser's window, and every key typed reaches the
// chooser, in its order: none is taken by the main window on the way.
TEST_F(OwnedWindows, TheDesktopChoosersWindowGetsEveryKeyWhenTheMainWindowIsGivenTheFocus)
{
    const auto told = folder.getFile("answer-now");
    zenity.showWindowOfItsOwn("--until '" + told.getFullPathName() + "' " + zenity.keysOption());
    start(zenity.getSearchPath());
    if (HasFatalFailure())
        return;

    desktop.pressKey("o", true);
    ASSERT_TRUE(waitUntil([&] { return zenity.windowReport().has_value(); }, windowTimeoutMs))
        << "the stand-in chooser showed no window";
    const auto chooser = zenity.windowReport()->window;
    ASSERT_EQ(zenity.windowReport()->owner, mainWindow->id);
    // Where a window manager puts the focus when the chooser shows; without
    // one, nobody does.
    desktop.focusDirectly(chooser);
    ASSERT_TRUE(waitUntil([&] { return server.focusedWindow() == chooser; }, windowTimeoutMs));

    const auto titleBar = server.outerBoundsOf(mainWindow->id);
    const bool hasTitleBar = titleBar && mainWindow->y - titleBar->getY() >= 10;
    // Typed as a hand types, one key after another.
    const auto type = [this](const std::vector<const char*>& keys) {
        for (const auto* key : keys)
        {
            desktop.pressKey(key);
            juce::Thread::sleep(keyIntervalMs);
        }
    };
    const struct
    {
        const char* what;
        bool applies;
        std::function<void()> giveTheFocus;
        std::vector<const char*> keysThen;
        const char* keysTyped; // with the focus's change and then
    } cases[] = {
        { "the window manager asked to activate the main window", true,
          [&] { desktop.askToActivate(mainWindow->id); }, { "a", "b", "c" }, "abc" },
        // Right of the middle, where the chooser, were it placed over the
        // main window, leaves the title bar free.
        { "a click on the main window's title bar", hasTitleBar,
          [&] { clickAt(mainWindow->x + mainWindow->width * 2 / 3, (titleBar->getY() + mainWindow->y) / 2); },
          { "d", "e", "f" }, "def" },
        { "the focus given to the main window directly, a key typed at once", true,
          [&] {
              desktop.focusDirectlyAndPressKey(mainWindow->id, "g");
              juce::Thread::sleep(keyIntervalMs);
          },
          { "h", "i" }, "ghi" },
    };
    juce::String expected;
    juce::StringArray typed;
    for (const auto& c : cases)
    {
        if (!c.applies)
            continue;
        SCOPED_TRACE(c.what);
        c.giveTheFocus();
        type(c.keysThen);
        expected += c.keysTyped;
        EXPECT_TRUE(waitUntil([&] { return server.focusedWindow() == chooser; }, windowTimeoutMs))
            << "the keyboard focus is on " << server.focusedWindow() << ", not on the chooser's window " << chooser;
        EXPECT_TRUE(waitUntil(
            [&] {
                typed = zenity.keysPressed();
                return typed.joinIntoString("") == expected;
            },
            windowTimeoutMs))
            << "the chooser got " << typed.joinIntoString(" ") << ", not every key of " << expected;
    }

    ASSERT_TRUE(told.create());
    application.reset();
}

// The Import Scala Tuning dialog from the File menu, its Scala Import button,
// and the error of the chooser's answer "(null)": the error belongs to the
// dialog and the dialog to the main window, and clicks on the dialog and on
// the main window leave the error in front, above the dialog, above the main
// window, with the keys.
TEST_F(OwnedWindows, AnErrorInsideTheImportDialogStaysInFrontOfTheChainWithTheKeys)
{
    zenity.answerWith("(null)\n");
    start(zenity.getSearchPath());
    if (HasFatalFailure())
        return;
    const auto chain = openTheImportDialogsError();
    ASSERT_TRUE(chain.has_value());
    const auto& [dialog, error] = *chain;

    expectClicksOnTheChainLeaveTheModalWindowInFront({ *mainWindow, dialog, error }, error.id);

    desktop.requestClose(error.id);
    EXPECT_TRUE(desktop.waitUntilGone(error.id, windowTimeoutMs));
    application.reset();
}

// Without a window manager, another client raises the dialog above its
// error (a pager), and the main window is given the keyboard focus without
// a click (a task bar's or a window switcher's XSetInputFocus): the framework
// brings its modal windows forward each time and puts each behind the one
// it blocks, so the error comes back above the dialog, with the keys. Were
// it to do nothing, the error would stay under the dialog too. (A window
// manager keeps the error above the dialog it belongs to itself.)
TEST_F(OwnedWindows, AnErrorInsideTheImportDialogComesBackInFrontWhenTheMainWindowIsGivenTheFocusWithoutAClick)
{
    if (!withoutWindowManager())
        GTEST_SKIP() << "a window manager keeps the error above the dialog itself";
    zenity.answerWith("(null)\n");
    start(zenity.getSearchPath());
    if (HasFatalFailure())
        return;
    const auto chain = openTheImportDialogsError();
    ASSERT_TRUE(chain.has_value());
    const auto& [dialog, error] = *chain;
    ASSERT_TRUE(waitUntil([&] { return server.focusedWindow() == error.id; }, windowTimeoutMs));

    desktop.raise(dialog.id);
    desktop.focusDirectly(mainWindow->id);

    EXPECT_TRUE(waitUntil([&] { return server.isStackedAbove(error.id, dialog.id); }, windowTimeoutMs))
        << "the error stays under the dialog";
    EXPECT_TRUE(server.isStackedAbove(dialog.id, mainWindow->id)) << "the dialog is under the main window";
    EXPECT_TRUE(waitUntil([&] { return server.focusedWindow() == error.id; }, windowTimeoutMs))
        << "the keyboard focus is on " << server.focusedWindow() << ", not on the error " << error.id;

    desktop.requestClose(error.id);
    EXPECT_TRUE(desktop.waitUntilGone(error.id, windowTimeoutMs));
    application.reset();
}
} // namespace
