/*
 * Exercises the main application window end to end on an X display. At start-up an empty frame is
 * shown at the stored place, in the window's background colour, before typefaces are chosen, and
 * that same native window is filled later. The title follows the document's file and its unsaved
 * edits, and the window's place is stored in PreferencesData at close and restored within its size
 * limits and on a display. The MainWindow fixture starts each test from fresh application
 * services, deletes the window afterwards, and pumps the message loop in its helpers so queued
 * updates land before anything is checked. The two plain TESTs run the start-up calls in order
 * themselves: initialiseLanguage, showWindowFrame, initialiseFonts, runStartupSequence,
 * createWindow.
 */
#include <gtest/gtest.h>

#include <limits>

#include "application/ApplicationFonts.h"
#include "application/StartupSequence.h"
#include "menu/ApplicationMenuManager.h"
#include "menu/CommandIds.h"
#include "data/SafeXmlParser.h"
#include "preferences/PreferencesData.h"
#include "support/ApplicationServices.h"
#include "support/ComponentSnapshot.h"
#include "support/MessageLoop.h"
#include "support/ScreenPicture.h"
#include "support/ScriptedFileChooser.h"
#include "support/ShownWindowRecorder.h"
#include "support/TemporaryFolder.h"
#include "support/WindowFrames.h"
#include "ui/BundleImage.h"
#include "ui/MainAppWindow.h"
#include "ui/MainComponent.h"
#include "ui/MainWindowManager.h"
#include "ui/SelectedTabStatus.h"
#include "ui/programlist/ProgramListEdits.h"

// After the other headers: the X headers define names they use.
#include <X11/Xutil.h>

namespace
{
using x58316_preferences::PreferencesData;

// The main window as start-up builds it, without an instrument scan.
class MainWindow : public testing::Test
{
protected:
    // Each test begins with freshly started application services, so preferences and singletons
    // left by an earlier test do not carry over.
    void SetUp() override
    {
        testsupport::startApplicationServicesAfresh();
    }

    void TearDown() override
    {
        // The window is deleted before the services and preferences are forgotten, because closing
        // the window writes its place into the preferences, as the tests below check after
        // closeWindow.
        x58316_ui::MainWindowManager::getInstance()->deleteWindow();
        testsupport::forgetApplicationServicesAndPreferences();
    }

    // Creates the window through the manager and waits until it has been placed, so bounds the
    // caller reads are the settled ones.
    static MainAppWindow& openWindow()
    {
        x58316_ui::MainWindowManager::getInstance()->createWindow();
        auto& window = *x58316_ui::MainWindowManager::getInstance()->getWindow();
        testsupport::waitUntilPlaced(window);
        return window;
    }

    // Pumps the message loop after deleting the window, so work the close has queued has run
    // before the caller reads the stored preferences.
    static void closeWindow()
    {
        x58316_ui::MainWindowManager::getInstance()->deleteWindow();
        testsupport::pumpMessages(20);
    }

    // The message loop is pumped before reading the name, since an edit, save or undo may reach
    // the title through queued messages.
    static juce::String title()
    {
        testsupport::pumpMessages(50);
        return x58316_ui::MainWindowManager::getInstance()->getWindow()->getName();
    }

    // Runs a command through the application's command manager as the menu would, synchronously
    // (the false argument), then pumps messages so its follow-up work is done.
    static void invoke(int commandId)
    {
        auto& commands = x58316_menu::ApplicationMenuManager::getInstance()->getCommandManager();
        commands.invoke(juce::ApplicationCommandTarget::InvocationInfo(commandId), false);
        testsupport::pumpMessages(50);
    }
};

// Start-up shows the main window as an empty frame before it chooses the
// typefaces, and fills it later without making its native window again.
TEST(MainWindowFrame, IsShownPlacedAndInItsColourBeforeTheTypefacesAndKeepsItsNativeWindow)
{
    using namespace x58316_preferences;
    // Forgets leftover services and preferences, so the three values set here are the only stored
    // place; no width is stored, yet the window still comes out 840 wide.
    testsupport::forgetApplicationServicesAndPreferences();
    auto* preferences = PreferencesData::getInstance();
    preferences->setInt(mainWindowPositionXKey, 200);
    preferences->setInt(mainWindowPositionYKey, 150);
    preferences->setInt(mainWindowHeightKey, 700);

    // Only the language is set up before the frame is shown, which is enough for the translated
    // title checked below; fonts come later.
    x58316_application::initialiseLanguage();
    auto* windows = x58316_ui::MainWindowManager::getInstance();
    windows->showWindowFrame();
    auto* window = windows->getWindow();
    ASSERT_NE(window, nullptr);
    // The frame is visible but holds no content yet.
    EXPECT_FALSE(window->hasContent());
    EXPECT_TRUE(window->isShowing());
    // The stored place and height are used as they stand (x 200, y 150, height 700), with the
    // fixed width 840.
    EXPECT_EQ(window->getBounds(), juce::Rectangle<int>(200, 150, 840, 700));
    EXPECT_EQ(window->getName(), "solvarine Zadov Ozodarezi - Untitled");

    // Nothing has painted the window (no message has run): what the screen
    // shows there is the display server's own filling. A window manager maps
    // the window when it has framed it.
    auto* peer = window->getPeer();
    ASSERT_NE(peer, nullptr);
    // Without a window manager nothing frames the window, so the wait is skipped and the screen is
    // read at once.
    if (testsupport::isUnderWindowManager())
    {
        testsupport::DisplayServerView server;
        bool framed = false;
        // Polls up to 6000 times with a 5 ms sleep, giving the window manager about 30 seconds to
        // frame the window.
        for (int tries = 0; !framed && tries < 6000; ++tries)
        {
            framed = server.isFramed(testsupport::nativeWindowOf(*window));
            if (!framed)
                juce::Thread::sleep(5);
        }
        ASSERT_TRUE(framed) << "the window manager never framed the window";
    }
    const auto onScreen = testsupport::grabWindowFromScreen(*window);
    ASSERT_TRUE(onScreen.isValid());
    const juce::Colour background(MainAppWindow::backgroundColour);
    // Samples three pixels inside the 840 by 700 window: near the top-left corner, in the middle
    // and near the bottom-right corner. Each must already be the background colour, although
    // nothing has painted yet.
    for (const auto point : { juce::Point<int>(1, 1), juce::Point<int>(420, 350), juce::Point<int>(838, 698) })
        EXPECT_EQ(onScreen.getPixelAt(point.x, point.y).getARGB(), background.getARGB()) << point.toString();

    // The native handle is kept so that, after createWindow, the test can check that the frame was
    // filled rather than replaced.
    const auto nativeWindow = peer->getNativeHandle();
    x58316_application::initialiseFonts();
    x58316_application::runStartupSequence();
    // createWindow on a window that is already shown reuses it, keeping the same MainAppWindow
    // pointer, native handle and bounds.
    windows->createWindow();
    EXPECT_TRUE(window->hasContent());
    EXPECT_EQ(windows->getWindow(), window);
    ASSERT_NE(window->getPeer(), nullptr);
    EXPECT_EQ(window->getPeer()->getNativeHandle(), nativeWindow);
    EXPECT_EQ(window->getBounds(), juce::Rectangle<int>(200, 150, 840, 700));
    // The main component sits below the menu bar and takes the rest of the height: with a menu bar
    // of height h its bounds are (0, h, 840, 700 - h).
    EXPECT_EQ(window->getMainComponent().getBounds(),
              juce::Rectangle<int>(0, MainAppWindow::menuBarHeight, 840, 700 - MainAppWindow::menuBarHeight));

    // The window manager has the icon to show, at the size it shows icons.
    const auto icon = testsupport::readWindowProperty(*window, "_NET_WM_ICON");
    // _NET_WM_ICON holds the width, the height and then width times height ARGB pixels row by row,
    // so a single 128 by 128 icon is 2 + 16384 = 16386 values.
    ASSERT_EQ(icon.size(), 2u + 128u * 128u);
    EXPECT_EQ(icon[0], 128u);
    EXPECT_EQ(icon[1], 128u);
    const auto picture = ui::loadBundleImage(ui::applicationIconImageName).rescaled(128, 128);
    const auto opaqueCentre = picture.getPixelAt(64, 64);
    ASSERT_EQ(opaqueCentre.getAlpha(), 255) << "the generated icon is opaque in its middle";
    // Pixel (64, 64) is at index 2 + 64 * 128 + 64 = 8258. Only the colour bits are compared, and
    // because that pixel is asserted opaque its colour is the same whether or not alpha is
    // premultiplied.
    EXPECT_EQ(icon[2 + 64 * 128 + 64] & 0xffffffu, opaqueCentre.getARGB() & 0xffffffu);

    // This test does not use the fixture, so it removes the window and preferences itself.
    windows->deleteWindow();
    testsupport::forgetApplicationServicesAndPreferences();
}

// A restored window is shown at its stored place from its first frame, with
// its icon, and stays there while start-up fills it: under a window manager,
// which frames it, as without one. The record comes from another connection
// to the display, as a user's screen would show it.
TEST(MainWindowAtStart, IsShownAtItsStoredPlaceWithItsIconFromItsFirstFrame)
{
    using namespace x58316_preferences;
    // Starts with no leftover preferences and stores a place without a width.
    testsupport::forgetApplicationServicesAndPreferences();
    auto* preferences = PreferencesData::getInstance();
    preferences->setInt(mainWindowPositionXKey, 381);
    preferences->setInt(mainWindowPositionYKey, 310);
    preferences->setInt(mainWindowHeightKey, 700);

    // The recorder must be running before the frame is shown, so that it sees the very first time
    // the window is mapped.
    testsupport::ShownWindowRecorder recorder;
    ASSERT_TRUE(recorder.isRecording());
    x58316_application::initialiseLanguage();
    auto* windows = x58316_ui::MainWindowManager::getInstance();
    windows->showWindowFrame();
    auto& window = *windows->getWindow();
    testsupport::waitUntilPlaced(window);
    x58316_application::initialiseFonts();
    x58316_application::runStartupSequence();
    windows->createWindow();
    // Pumps messages well past start-up, so any later move of the window would also be recorded.
    testsupport::pumpMessages(300);

    ASSERT_NE(window.getPeer(), nullptr);
    const auto shown = recorder.getShownStates(*window.getPeer());
    ASSERT_FALSE(shown.empty()) << "the window was never shown";
    EXPECT_TRUE(shown.front().hasIcon) << "the window manager had no icon to show with the first frame";
    // Every recorded state must be at the stored place, not only the first, so a jump while
    // start-up fills the window fails here.
    for (const auto& state : shown)
        EXPECT_EQ(state.position, juce::Point<int>(381, 310));

    // Cleans up by hand, as this test has no fixture.
    windows->deleteWindow();
    testsupport::forgetApplicationServicesAndPreferences();
}

TEST_F(MainWindow, TheTitleNamesTheDocumentAndShowsUnsavedChanges)
{
    openWindow();
    // With no file, the title names an untitled document.
    EXPECT_EQ(title(), "solvarine Zadov Ozodarezi - Untitled");

    // Renaming a program is an edit, which adds the edited marker to the title.
    ASSERT_TRUE(x58316_ui::renameProgram(3, "Edited") == x58316_ui::RenameResult::renamed);
    EXPECT_EQ(title(), "solvarine Zadov Ozodarezi - Untitled (edited)");

    testsupport::TemporaryFolder folder;
    {
        // The chooser answers the save dialog with the file "mine" in the temporary folder, and
        // the title then shows mine.qarnlib, so saving adds the extension. The chooser leaves
        // scope before the next steps.
        testsupport::ScriptedFileChooser chooser({ folder.getFile("mine") });
        invoke(x58316_menu::fileSaveAs);
    }
    EXPECT_EQ(title(), "solvarine Zadov Ozodarezi - mine.qarnlib");

    ASSERT_TRUE(x58316_ui::renameProgram(4, "Again") == x58316_ui::RenameResult::renamed);
    EXPECT_EQ(title(), "solvarine Zadov Ozodarezi - mine.qarnlib (edited)");

    invoke(x58316_menu::fileSave); // to the same file, no chooser
    // Saving to the file clears the marker.
    EXPECT_EQ(title(), "solvarine Zadov Ozodarezi - mine.qarnlib");

    // Undoing the rename after the save makes the document differ from the saved file again, so
    // the marker returns.
    invoke(x58316_menu::editUndo);
    EXPECT_EQ(title(), "solvarine Zadov Ozodarezi - mine.qarnlib (edited)");
}

TEST_F(MainWindow, ItsPlaceIsStoredAtCloseAndRestoredWithinItsLimits)
{
    auto& first = openWindow();
    // With nothing stored, the width is fixed at 840 and the height is already at least the 620
    // minimum.
    EXPECT_EQ(first.getWidth(), 840);
    EXPECT_GE(first.getHeight(), 620) << "the limits hold from the first run on";
    // The window manager reads the content's limits, whatever frame it gives
    // the window.
    testsupport::DisplayServerView server;
    const auto hints = server.sizeHintsOf(testsupport::nativeWindowOf(first));
    ASSERT_TRUE(hints.has_value());
    // Both PMinSize and PMaxSize must be set in the size hints the window manager reads. Minimum
    // and maximum share the width 840, so only the height can change, from 620 to 1400.
    EXPECT_EQ(hints->flags & (PMinSize | PMaxSize), PMinSize | PMaxSize);
    EXPECT_EQ(hints->minimumSize, juce::Point<int>(840, 620));
    EXPECT_EQ(hints->maximumSize, juce::Point<int>(840, 1400));
    // Saves a picture of the window for viewing; nothing is asserted on it.
    testsupport::saveSnapshotForViewing(first, "main-window-program");

    // Moves the window and lets the move settle before closing, since the close stores whatever
    // bounds the window has then.
    first.setBounds(100, 120, 840, 700);
    testsupport::pumpMessages(50);
    closeWindow();

    const auto* preferences = PreferencesData::getInstance();
    EXPECT_EQ(preferences->getInt(x58316_preferences::mainWindowPositionXKey, -1), 100);
    EXPECT_EQ(preferences->getInt(x58316_preferences::mainWindowPositionYKey, -1), 120);
    EXPECT_EQ(preferences->getInt(x58316_preferences::mainWindowWidthKey, -1), 840);
    EXPECT_EQ(preferences->getInt(x58316_preferences::mainWindowHeightKey, -1), 700);

    // Reopening reads the stored numbers back and uses them unchanged.
    EXPECT_EQ(openWindow().getBounds(), juce::Rectangle<int>(100, 120, 840, 700));
    closeWindow();

    // Too low a height, and a place on a display that has gone.
    PreferencesData::getInstance()->setInt(x58316_preferences::mainWindowHeightKey, 500);
    // A height of 500 is below the 620 minimum and x 9000 lies beyond the displays, so the window
    // opens 620 high and is moved wholly onto the displays.
    PreferencesData::getInstance()->setInt(x58316_preferences::mainWindowPositionXKey, 9000);
    const auto reopened = openWindow().getBounds();
    EXPECT_EQ(reopened.getHeight(), 620);
    EXPECT_TRUE(juce::Desktop::getInstance().getDisplays().getTotalBounds(true).contains(reopened))
        << reopened.toString();
}

TEST_F(MainWindow, APositionEditedByHandOpensOnTheScreenAndTheFileGetsTheNumbersUsed)
{
    using namespace x58316_preferences;
    auto* preferences = PreferencesData::getInstance();
    // Positions hand-edited to the largest int would overflow when the width is added, so
    // placement must limit them instead.
    preferences->setInt(mainWindowPositionXKey, std::numeric_limits<int>::max());
    preferences->setInt(mainWindowPositionYKey, std::numeric_limits<int>::max() - 5);
    preferences->setInt(mainWindowHeightKey, 700);

    const auto bounds = openWindow().getBounds();
    EXPECT_TRUE(juce::Desktop::getInstance().getDisplays().getTotalBounds(true).contains(bounds)) << bounds.toString();

    // Reads the preferences file from disk while the window is still open, so the limited numbers
    // must have been written when the window was placed, not only at its close.
    const auto saved = data::parseXmlFileSafely(PreferencesData::getPreferencesFile());
    ASSERT_NE(saved, nullptr);
    const auto savedNumber = [&](const juce::String& key) {
        // Each key is a child element whose value attribute holds the number.
        return saved->getChildByName(key)->getIntAttribute(PreferencesData::valueAttribute);
    };
    const auto placed = x58316_ui::MainWindowManager::getInstance()->getWindow()->getBounds();
    EXPECT_EQ(savedNumber(mainWindowPositionXKey), placed.getX());
    EXPECT_EQ(savedNumber(mainWindowPositionYKey), placed.getY());
    // The height was within its limits and is saved unchanged.
    EXPECT_EQ(savedNumber(mainWindowHeightKey), 700);
}

// Under a window manager the window is framed after it was placed; the
// place stored at the close is still the place it was opened at, start after
// start, and the content keeps its whole width.
TEST_F(MainWindow, ItsPlaceStaysTheSameOverFourStartsWithTheWholeWidth)
{
    auto* preferences = PreferencesData::getInstance();
    preferences->setInt(x58316_preferences::mainWindowPositionXKey, 200);
    preferences->setInt(x58316_preferences::mainWindowPositionYKey, 310);
    preferences->setInt(x58316_preferences::mainWindowHeightKey, 700);
    // Width 840 is part of the expected bounds even though no width is stored.
    const juce::Rectangle<int> stored(200, 310, 840, 700);
    for (int start = 1; start <= 4; ++start)
    {
        // Labels any failure with the number of the start it happened on.
        SCOPED_TRACE(testing::Message() << "start " << start);
        auto& window = openWindow();
        EXPECT_EQ(window.getBounds(), stored);
        ASSERT_NE(window.getContentComponent(), nullptr);
        // The content is as wide as the window itself.
        EXPECT_EQ(window.getContentComponent()->getWidth(), 840);
        closeWindow();
        // After each close the stored numbers are still those the window opened at, so the place
        // does not drift from one start to the next.
        EXPECT_EQ(preferences->getInt(x58316_preferences::mainWindowPositionXKey, -1), 200);
        EXPECT_EQ(preferences->getInt(x58316_preferences::mainWindowPositionYKey, -1), 310);
        EXPECT_EQ(preferences->getInt(x58316_preferences::mainWindowWidthKey, -1), 840);
        EXPECT_EQ(preferences->getInt(x58316_preferences::mainWindowHeightKey, -1), 700);
    }
}

TEST_F(MainWindow, TheTabsAreFollowedAndTheContentPassesCommandsOn)
{
    auto& window = openWindow();
    auto& content = window.getMainComponent();
    EXPECT_EQ(content.getTabs().getNumTabs(), 2);
    // Two tabs, in this order.
    EXPECT_EQ(content.getTabs().getTabNames(), juce::StringArray({ "PROGRAM", "MICROTUNING" }));

    // Selecting the second tab reaches SelectedTabStatus once the message loop has run.
    content.getTabs().setCurrentTabIndex(1);
    testsupport::pumpMessages(20);
    EXPECT_EQ(ui::SelectedTabStatus::getInstance()->getCurrentTabIndex(), 1);
    EXPECT_EQ(ui::SelectedTabStatus::getInstance()->getCurrentTabName(), "MICROTUNING");

    // Commands the content does not handle are passed on to the menu manager's command target.
    EXPECT_EQ(content.getNextCommandTarget(), &x58316_menu::ApplicationMenuManager::getInstance()->getCommands());
    EXPECT_EQ(window.getMenuBarComponent() != nullptr, true);
}
} // namespace
