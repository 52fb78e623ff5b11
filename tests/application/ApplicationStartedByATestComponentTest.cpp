// The built application a test starts ends with the test, and so does
// everything the application started, however the test ends: by a failed
// check, or killed outright. A test executable of its own (this one, run
// again for one hidden test) starts the application, has it start the
// desktop's file chooser, which leaves a process of its own behind, and then
// ends; afterwards none of these processes may run.

#include <gtest/gtest.h>

#include "data/LibraryData.h"
#include "file/LibraryFileWriter.h"
#include "preferences/PreferencesData.h"
#include "support/DesktopInput.h"
#include "support/HelperProcess.h"
#include "support/RunningApplication.h"
#include "support/StandInChooser.h"
#include "support/TemporaryFolder.h"
#include "support/Waiting.h"
#include "ui/CDWXResource.h"

#include <csignal>
#include <unistd.h>

namespace
{
using testsupport::hasEnded;
using testsupport::waitUntilEnded;
// Generous waits for states, not measures of speed.
constexpr int startTimeoutMs = 60000;
constexpr int stateTimeoutMs = 20000;
// On the main window's menu bar: without a window manager the keyboard
// follows the pointer.
constexpr int menuBarX = 20;
constexpr int menuBarY = 10;

const char* const notesSetting = "SZO_STARTED_BY_A_TEST_NOTES";
const char* const endingSetting = "SZO_STARTED_BY_A_TEST_ENDING";

// A process number a note holds; nothing without one.
std::optional<pid_t> noted(const juce::File& note)
{
    const auto number = (pid_t) note.loadFileAsString().trim().getIntValue();
    return number > 0 ? std::optional<pid_t>(number) : std::nullopt;
}

void writeNote(const juce::File& note, pid_t process)
{
    const auto written = note.getSiblingFile(note.getFileName() + ".new");
    written.replaceWithText(juce::String(process));
    written.moveFileTo(note);
}
} // namespace

// Run by the test below as a test executable of its own: starts the
// application, opens the file chooser in it, notes the processes, and ends
// as the setting says.
TEST(ApplicationStartedByATestHelper, DISABLED_StartsTheApplicationAndItsChooserThenEnds)
{
    const juce::File notes(testsupport::helperSetting(notesSetting));
    const auto ending = testsupport::helperSetting(endingSetting);
    ASSERT_TRUE(notes.isDirectory());
    testsupport::DesktopInput desktop;
    ASSERT_TRUE(desktop.isConnected());
    testsupport::TemporaryFolder folder;

    // A chooser that leaves a process behind it (one no parent-death signal
    // reaches), then waits for an answer that never comes.
    testsupport::StandInChooser zenity(folder.getFolder(), "zenity");
    const auto leftBehind = notes.getChildFile("left-behind");
    zenity.runInstead("/bin/sleep 100000 &\necho $! > '" + leftBehind.getFullPathName() + ".new' && /bin/mv '"
                      + leftBehind.getFullPathName() + ".new' '" + leftBehind.getFullPathName()
                      + "'\nexec /bin/sleep 100000\n");

    // No scan and no receive at the start, whose dialogs would hold the keys
    // back; a library from the command line, whose name in the title says
    // that the application takes commands.
    const auto settings = folder.getFile("config").getChildFile(x58316_preferences::PreferencesData::folderName);
    ASSERT_TRUE(settings.createDirectory());
    ASSERT_TRUE(settings.getChildFile(x58316_preferences::PreferencesData::fileName)
                    .replaceWithText("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PreferencesData>\n"
                                     "  <MidiPortAutoScan Value=\"false\"/>\n  <AutoReceive Value=\"false\"/>\n"
                                     "</PreferencesData>\n"));
    x58316_data::LibraryData library;
    library.initialize();
    const auto libraryFile = folder.getFile("library.qarnlib");
    ASSERT_EQ(x58316_file::LibraryFileWriter(library).write(libraryFile), file::WriteError::noError);
    testsupport::RunningApplication application(
        folder.getFolder(),
        std::map<std::string, std::string> { { "PATH", zenity.getSearchPath() }, { "KDE_FULL_SESSION", "" } },
        juce::StringArray { libraryFile.getFullPathName() });
    ASSERT_TRUE(application.hasStarted());
    writeNote(notes.getChildFile("application"), application.getProcessId());
    const auto title = CDWXResource::getString("CommonApplicationName") + " - library.qarnlib";
    auto mainWindow = desktop.waitForWindow(application.getProcessId(), title, startTimeoutMs);
    ASSERT_TRUE(mainWindow.has_value()) << "the main window never showed the library";
    mainWindow = desktop.waitUntilSettled(application.getProcessId(), *mainWindow, stateTimeoutMs);
    ASSERT_TRUE(mainWindow.has_value()) << "the main window never came to rest";
    desktop.placePointer(mainWindow->x + menuBarX, mainWindow->y + menuBarY);

    desktop.pressKey("o", true);
    const auto chooser = zenity.waitUntilRunning(stateTimeoutMs);
    ASSERT_TRUE(chooser.has_value()) << "the chooser never ran";
    writeNote(notes.getChildFile("chooser"), *chooser);
    for (int waited = 0; waited < stateTimeoutMs && !leftBehind.existsAsFile(); waited += 10)
        juce::Thread::sleep(10);
    ASSERT_TRUE(leftBehind.existsAsFile()) << "the chooser never started its own process";

    if (ending == "killed")
        ::raise(SIGKILL);
    ADD_FAILURE() << "the test fails here, as it is asked to";
}

TEST(ApplicationStartedByATest, EndsWithEverythingItStartedHoweverTheTestEnds)
{
    testsupport::DesktopInput desktop;
    if (!desktop.isConnected())
        GTEST_SKIP() << "no display, or no test extension on it";
    const struct
    {
        const char* ending;
        const char* what;
    } cases[] = {
        { "failed", "a failed check" },
        { "killed", "SIGKILL" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        testsupport::TemporaryFolder notes;
        {
            testsupport::HelperProcess test("ApplicationStartedByATestHelper.DISABLED_StartsTheApplicationAndItsChooserThenEnds",
                                            { { notesSetting, notes.getFolder().getFullPathName() },
                                              { endingSetting, c.ending } });
            ASSERT_TRUE(test.hasStarted());
            ASSERT_TRUE(test.hasEnded(2 * startTimeoutMs)) << "the test never ended";
            // Checked while the starting test's own handle of it still
            // lives: what ends these processes is the test's end.
            for (const char* name : { "application", "chooser", "left-behind" })
            {
                const auto process = noted(notes.getFile(name));
                ASSERT_TRUE(process.has_value()) << "the test never got as far as the " << name;
                EXPECT_TRUE(waitUntilEnded(*process, stateTimeoutMs)) << "the " << name << " outlived the test";
            }
        }
        // Whatever outlived it is ended here, so that it harms no other test.
        for (const char* name : { "application", "chooser", "left-behind" })
            if (const auto process = noted(notes.getFile(name)); process && !hasEnded(*process))
                ::kill(*process, SIGKILL);
    }
}
