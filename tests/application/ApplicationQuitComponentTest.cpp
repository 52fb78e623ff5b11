// Every way out of the application, tried on the real process: the built
// application is started on the test's display, driven by keys and pointer
// buttons as a user would, and must end by itself after the last answer,
// with no input after it, with status 0 and the files the answer asks for.
// Nothing here replaces the end of the message loop: a loop that sleeps until
// the next event instead of ending fails these tests.

#include <gtest/gtest.h>

#include "data/LibraryData.h"
#include "file/LibraryFileWriter.h"
#include "preferences/PreferencesData.h"
#include "support/DesktopInput.h"
#include "support/RunningApplication.h"
#include "support/TemporaryFolder.h"
#include "ui/CDWXResource.h"

namespace
{
using testsupport::DesktopInput;
using testsupport::RunningApplication;

// Generous waits for events, not measures of speed.
constexpr int startTimeoutMs = 60000;
constexpr int dialogTimeoutMs = 20000;
// Nothing reaches the program after the last answer: one that waits for the
// next event never ends here, however long the wait. A generous wait too,
// as a busy machine may take seconds to end a process.
constexpr int endTimeoutMs = 20000;
// How long a cancelled quit is watched for an end that must not come.
constexpr int cancelledQuitWatchMs = 1000;
// A quit that something might hold back (a background send waiting for an
// instrument that does not answer, a refused launch) ends the program well
// before that would give up: the send's wait may have begun at start-up and
// may run out any time up to seconds later, so only a short bound tells.
constexpr int endHeldBackTimeoutMs = 1000;

enum class WayOut
{
    resetPresetStore, // Option > Reset Preset Store and Quit
    quitKey,          // Ctrl+Q
    closeButton,      // the window manager's close request
};

enum class Answer
{
    yes,
    no,
    cancel,
    notAsked, // no unsaved changes: no question
};

struct QuitCase
{
    const char* name;
    WayOut way;
    Answer answer;
};

// The main window's menu bar starts at the top left of its client area:
// "File" is its first title.
constexpr int fileMenuTitleX = 20;
constexpr int fileMenuTitleY = 10;
// The question's buttons, from the client area's left edge and bottom:
// Yes and No are the first two of its row.
constexpr int yesButtonX = 61;
constexpr int noButtonX = 165;
constexpr int buttonRowFromBottom = 29;
constexpr int pointerRestMs = 300;
// A row of the program table, on the left of the PROGRAM page.
constexpr int programRowX = 120;
constexpr int programRowY = 310;
// A strip of that row around the place clicked, which its selection colours.
constexpr int rowStripHalfWidth = 40;
constexpr int rowStripHalfHeight = 3;
// An instrument that answers the program sent in the background with a data
// format error, which no send waits for: the send waits the five seconds it
// gives the instrument to confirm (until its time-out when the ports close as
// the program ends, the inquiry before it three).
const char* const instrumentKeepingASendWaiting = "format-error";
// A quit held back by that send ends some five seconds after Ctrl+Q, three at
// the least; one that does not wait for it, within about a second even on a
// busy machine. The bound lies well between.
constexpr int endSendHeldBackTimeoutMs = 2500;

juce::MemoryBlock bytesOf(const juce::File& file)
{
    juce::MemoryBlock bytes;
    file.loadFileAsData(bytes);
    return bytes;
}

class ApplicationQuit : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(desktop.isConnected()) << "no display, or no test extension on it";
        // A library of our own, opened from the command line: the document
        // has a name, so that Yes saves it without asking where.
        x58316_data::LibraryData library;
        library.initialize();
        ASSERT_EQ(x58316_file::LibraryFileWriter(library).write(libraryFile), file::WriteError::noError);
        libraryBytes = bytesOf(libraryFile);

        // The simulated instrument's ports named in the preferences: the
        // ports open at once, without a scan, so that a receive can start
        // as soon as the window shows.
        const auto preferences = folder.getFile("config")
                                     .getChildFile(x58316_preferences::PreferencesData::folderName)
                                     .getChildFile("PreferencesData.xml");
        ASSERT_TRUE(preferences.getParentDirectory().createDirectory());
        ASSERT_TRUE(preferences.replaceWithText(R"(<?xml version="1.0" encoding="UTF-8"?>
<PreferencesData>
  <MidiPortAutoScan Value="0"/>
  <MidiInPort Value="solvarine (simulated) - MIDI OUT"/>
  <MidiOutPort Value="solvarine (simulated) - MIDI IN"/>
</PreferencesData>
)"));
    }

    // Starts the application with the simulated instrument and the library,
    // and waits for its main window.
    void start(const std::string& instrument = "1")
    {
        application = std::make_unique<RunningApplication>(
            folder.getFolder(), std::map<std::string, std::string> { { "SZO_SIMULATED_INSTRUMENT", instrument } },
            juce::StringArray { libraryFile.getFullPathName() });
        ASSERT_TRUE(application->hasStarted());
        // Its title names the library once the command line is taken.
        mainWindow = desktop.waitForWindow(application->getProcessId(),
                                           CDWXResource::getString("CommonApplicationName") + " - "
                                               + libraryFile.getFileName(),
                                           startTimeoutMs);
        ASSERT_TRUE(mainWindow.has_value()) << "the main window never showed the library";
        // Where it stays: a window manager may still move it.
        mainWindow = desktop.waitUntilSettled(application->getProcessId(), *mainWindow, dialogTimeoutMs);
        ASSERT_TRUE(mainWindow.has_value()) << "the main window never came to rest";
        ASSERT_TRUE(application->getPresetStore().isDirectory()) << "the first start fills the preset store";
        // The pointer rests on the menu bar from now on: on a display
        // without a window manager the keyboard follows it.
        desktop.placePointer(mainWindow->x + fileMenuTitleX, mainWindow->y + fileMenuTitleY);
    }

    // Receives the library from the instrument (Ctrl+L): the document then
    // has unsaved changes.
    void makeUnsavedChanges()
    {
        desktop.pressKey("l", true);
        const auto edited = CDWXResource::getString("CommonWindowTitleModified");
        ASSERT_TRUE(edited.isNotEmpty());
        const auto window = desktop.waitForWindow(application->getProcessId(),
                                                  mainWindow->title + edited, dialogTimeoutMs);
        ASSERT_TRUE(window.has_value()) << "the receive never changed the library";
        // The receive's progress dialog has gone.
        ASSERT_TRUE(waitUntilOnlyTheMainWindow());
    }

    bool waitUntilOnlyTheMainWindow() { return waitForWindows(1); }

    bool waitForWindows(int count)
    {
        const auto deadline = juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(dialogTimeoutMs);
        while (desktop.countWindows(application->getProcessId()) != count)
        {
            if (juce::Time::getMillisecondCounter() >= deadline)
                return false;
            juce::Thread::sleep(20);
        }
        return true;
    }

    void takeWayOut(WayOut way)
    {
        switch (way)
        {
            case WayOut::resetPresetStore:
                // The File menu, then the Option menu beside it, its last
                // item: the keys go to the open menu in their order.
                desktop.click();
                EXPECT_TRUE(waitForWindows(2)) << "the File menu never opened";
                desktop.pressKey("Left");
                desktop.pressKey("Up");
                desktop.pressKey("Return");
                break;
            case WayOut::quitKey:
                desktop.pressKey("q", true);
                break;
            case WayOut::closeButton:
                desktop.requestClose(mainWindow->id);
                break;
        }
    }

    // The question, once it stays where its buttons are clicked.
    std::optional<DesktopInput::Window> waitForQuestion()
    {
        const auto question = desktop.waitForWindow(
            application->getProcessId(), CDWXResource::getString("FileDiscardCheckTitle"), dialogTimeoutMs);
        if (!question)
            return question;
        return desktop.waitUntilSettled(application->getProcessId(), *question, dialogTimeoutMs);
    }

    void answer(const DesktopInput::Window& question, Answer given)
    {
        const int buttonY = question.y + question.height - buttonRowFromBottom;
        // The pointer comes to rest on the button before the click, as a
        // user's does: the click is then the last thing the user does.
        switch (given)
        {
            case Answer::yes:
                desktop.placePointer(question.x + yesButtonX, buttonY);
                juce::Thread::sleep(pointerRestMs);
                desktop.click();
                break;
            case Answer::no:
                desktop.placePointer(question.x + noButtonX, buttonY);
                juce::Thread::sleep(pointerRestMs);
                desktop.click();
                break;
            case Answer::cancel:
                desktop.pressKey("Escape");
                break;
            case Answer::notAsked:
                break;
        }
    }

    bool librarySaved() { return bytesOf(libraryFile) != libraryBytes; }

    std::vector<juce::uint32> grabRow(int x, int y)
    {
        return desktop.grabScreen(x - rowStripHalfWidth, y - rowStripHalfHeight, 2 * rowStripHalfWidth,
                                  2 * rowStripHalfHeight);
    }

    bool waitUntilRowChanges(int x, int y, const std::vector<juce::uint32>& before)
    {
        const auto deadline = juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(dialogTimeoutMs);
        while (grabRow(x, y) == before)
        {
            if (juce::Time::getMillisecondCounter() >= deadline)
                return false;
            juce::Thread::sleep(20);
        }
        return true;
    }

    testsupport::TemporaryFolder folder;
    juce::File libraryFile = folder.getFile("library.qarnlib");
    juce::MemoryBlock libraryBytes;
    DesktopInput desktop;
    std::unique_ptr<RunningApplication> application;
    std::optional<DesktopInput::Window> mainWindow;
};

class ApplicationQuitWays : public ApplicationQuit, public ::testing::WithParamInterface<QuitCase>
{
};

TEST_P(ApplicationQuitWays, EndsByItselfAfterTheAnswerLeavingTheFilesTheAnswerAsksFor)
{
    const auto& c = GetParam();
    start();
    if (HasFatalFailure())
        return;
    if (c.answer != Answer::notAsked)
    {
        makeUnsavedChanges();
        if (HasFatalFailure())
            return;
    }

    takeWayOut(c.way);
    if (c.answer != Answer::notAsked)
    {
        const auto question = waitForQuestion();
        ASSERT_TRUE(question.has_value()) << "the unsaved-changes question never showed";
        answer(*question, c.answer);
        if (c.answer == Answer::cancel)
        {
            ASSERT_TRUE(desktop.waitUntilGone(question->id, dialogTimeoutMs));
            // Cancel keeps the program and everything as it was.
            EXPECT_FALSE(application->waitForExit(cancelledQuitWatchMs).has_value()) << "Cancel ended the program";
            EXPECT_TRUE(application->isRunning());
            EXPECT_TRUE(application->getPresetStore().isDirectory());
            EXPECT_FALSE(librarySaved());
            return;
        }
    }

    const auto status = application->waitForExit(endTimeoutMs);
    ASSERT_TRUE(status.has_value()) << "the program never ended after the way out";
    EXPECT_EQ(*status, 0);
    EXPECT_EQ(application->getPresetStore().exists(), c.way != WayOut::resetPresetStore);
    EXPECT_EQ(librarySaved(), c.answer == Answer::yes);
}

INSTANTIATE_TEST_SUITE_P(
    EveryWayAndAnswer, ApplicationQuitWays,
    ::testing::Values(QuitCase { "ResetPresetStoreAnsweredYes", WayOut::resetPresetStore, Answer::yes },
                      QuitCase { "ResetPresetStoreAnsweredNo", WayOut::resetPresetStore, Answer::no },
                      QuitCase { "ResetPresetStoreCancelled", WayOut::resetPresetStore, Answer::cancel },
                      QuitCase { "ResetPresetStoreWithoutChanges", WayOut::resetPresetStore, Answer::notAsked },
                      QuitCase { "QuitKeyAnsweredYes", WayOut::quitKey, Answer::yes },
                      QuitCase { "QuitKeyAnsweredNo", WayOut::quitKey, Answer::no },
                      QuitCase { "QuitKeyCancelled", WayOut::quitKey, Answer::cancel },
                      QuitCase { "QuitKeyWithoutChanges", WayOut::quitKey, Answer::notAsked },
                      QuitCase { "CloseButtonAnsweredYes", WayOut::closeButton, Answer::yes },
                      QuitCase { "CloseButtonAnsweredNo", WayOut::closeButton, Answer::no },
                      QuitCase { "CloseButtonCancelled", WayOut::closeButton, Answer::cancel },
                      QuitCase { "CloseButtonWithoutChanges", WayOut::closeButton, Answer::notAsked }),
    [](const ::testing::TestParamInfo<QuitCase>& info) { return std::string(info.param.name); });

// A later launch while the question is open is refused (its file is not
// opened); the answer then still ends the program at once.
TEST_F(ApplicationQuit, AHandOverRefusedDuringTheQuestionDoesNotHoldTheQuitBack)
{
    start();
    if (HasFatalFailure())
        return;
    makeUnsavedChanges();
    if (HasFatalFailure())
        return;
    const auto other = folder.getFile("other.qarnlib");
    ASSERT_TRUE(libraryFile.copyFileTo(other));

    takeWayOut(WayOut::resetPresetStore);
    const auto question = waitForQuestion();
    ASSERT_TRUE(question.has_value());
    const auto later = application->launchAgain({ other.getFullPathName() }, dialogTimeoutMs);
    ASSERT_TRUE(later.has_value()) << "the later launch never ended";
    EXPECT_NE(*later, 0) << "a launch whose file was not opened reported success";

    answer(*question, Answer::no);
    const auto status = application->waitForExit(endHeldBackTimeoutMs);
    ASSERT_TRUE(status.has_value()) << "the program was still running a second after the answer";
    EXPECT_EQ(*status, 0);
    EXPECT_FALSE(application->getPresetStore().exists());
    EXPECT_FALSE(librarySaved());
}

// Selecting a program sends it to the instrument in the background; an
// instrument that never confirms the program keeps that send waiting for
// seconds. A quit meanwhile still ends the program at once.
TEST_F(ApplicationQuit, ABackgroundSendWaitingForTheInstrumentDoesNotHoldTheQuitBack)
{
    start(instrumentKeepingASendWaiting);
    if (HasFatalFailure())
        return;
    const int rowX = mainWindow->x + programRowX;
    const int rowY = mainWindow->y + programRowY;
    desktop.placePointer(rowX, rowY);
    const auto rowUnselected = grabRow(rowX, rowY);
    ASSERT_FALSE(rowUnselected.empty()) << "the row is not on the screen";
    desktop.click();
    // The selection hands the program over to its send as it is made, before
    // the row is drawn selected.
    ASSERT_TRUE(waitUntilRowChanges(rowX, rowY, rowUnselected)) << "the row never showed selected";

    const auto quitAt = juce::Time::getMillisecondCounter();
    takeWayOut(WayOut::quitKey);
    const auto status = application->waitForExit(endTimeoutMs);
    ASSERT_TRUE(status.has_value()) << "the program never ended after Ctrl+Q";
    EXPECT_LT(juce::Time::getMillisecondCounter() - quitAt, static_cast<juce::uint32>(endSendHeldBackTimeoutMs))
        << "the quit waited for the send";
    EXPECT_EQ(*status, 0);
    EXPECT_TRUE(application->getPresetStore().isDirectory());
    EXPECT_FALSE(librarySaved());
}
} // namespace
