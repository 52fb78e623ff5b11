// The file chooser a desktop runs (zenity, kdialog), met in the built
// application: a stand-in program first on its PATH answers as the real one
// would, and keys reach the application through the display, as a user's do.
// A name the chooser gives that names no file exactly ("(null)", which zenity
// prints for a name that is not UTF-8) opens and writes nothing.

#include <gtest/gtest.h>

#include "data/LibraryData.h"
#include "file/LibraryFileWriter.h"
#include "preferences/PreferencesData.h"
#include "support/DesktopInput.h"
#include "support/RunningApplication.h"
#include "support/StandInChooser.h"
#include "support/TemporaryFolder.h"
#include "support/Waiting.h"
#include "ui/CDWXResource.h"

#include <climits>
#include <csignal>
#include <unistd.h>

namespace
{
using testsupport::hasEnded;
using testsupport::waitUntilEnded;
using testsupport::DesktopInput;
using testsupport::RunningApplication;
using testsupport::StandInChooser;

// Generous waits for events, not measures of speed.
constexpr int startTimeoutMs = 60000;
constexpr int dialogTimeoutMs = 20000;
// On the main window's menu bar: on a display without a window manager the
// keyboard follows the pointer.
constexpr int menuBarX = 20;
constexpr int menuBarY = 10;

juce::String text(const char* key)
{
    return CDWXResource::getString(key);
}

juce::String titleNaming(const juce::String& fileName)
{
    return text("CommonApplicationName") + " - " + fileName;
}

std::string workingFolderOf(pid_t process)
{
    char target[PATH_MAX] {};
    const auto length = ::readlink(("/proc/" + std::to_string(process) + "/cwd").c_str(), target, sizeof target - 1);
    return length > 0 ? std::string(target, static_cast<size_t>(length)) : std::string();
}

class DesktopChooser : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(desktop.isConnected()) << "no display, or no test extension on it"; }

    // Starts the application with the stand-in first on its PATH, outside a
    // KDE session, and waits for its main window.
    void start()
    {
        // No scan and no receive at start-up, whose dialogs would hold the
        // keys back.
        const auto settings =
            folder.getFile("config").getChildFile(x58316_preferences::PreferencesData::folderName);
        ASSERT_TRUE(settings.createDirectory());
        ASSERT_TRUE(settings.getChildFile(x58316_preferences::PreferencesData::fileName)
                        .replaceWithText("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PreferencesData>\n"
                                         "  <MidiPortAutoScan Value=\"false\"/>\n  <AutoReceive Value=\"false\"/>\n"
                                         "</PreferencesData>\n"));
        // A library opened from the command line: once its name is in the
        // title the application takes commands.
        x58316_data::LibraryData library;
        library.initialize();
        ASSERT_EQ(x58316_file::LibraryFileWriter(library).write(libraryFile), file::WriteError::noError);
        application = std::make_unique<RunningApplication>(
            folder.getFolder(),
            std::map<std::string, std::string> { { "PATH", zenity.getSearchPath() }, { "KDE_FULL_SESSION", "" } },
            juce::StringArray { libraryFile.getFullPathName() });
        ASSERT_TRUE(application->hasStarted());
        mainWindow = desktop.waitForWindow(application->getProcessId(), libraryTitle, startTimeoutMs);
        ASSERT_TRUE(mainWindow.has_value()) << "the main window never showed the library";
        mainWindow = desktop.waitUntilSettled(application->getProcessId(), *mainWindow, dialogTimeoutMs);
        ASSERT_TRUE(mainWindow.has_value()) << "the main window never came to rest";
        desktop.placePointer(mainWindow->x + menuBarX, mainWindow->y + menuBarY);
    }

    // The error alert after the chooser, closed again with Escape (the
    // keyboard follows the pointer onto it); false when none showed.
    bool errorAlertShown()
    {
        auto alert = desktop.waitForWindow(application->getProcessId(), text("CommonErrorDialogTitle"),
                                           dialogTimeoutMs);
        if (alert)
            alert = desktop.waitUntilSettled(application->getProcessId(), *alert, dialogTimeoutMs);
        if (!alert)
            return false;
        desktop.placePointer(alert->x + alert->width / 2, alert->y + alert->height / 2);
        desktop.pressKey("Escape");
        const bool dismissed = desktop.waitUntilGone(alert->id, dialogTimeoutMs);
        desktop.placePointer(mainWindow->x + menuBarX, mainWindow->y + menuBarY);
        return dismissed;
    }

    juce::File home() const { return folder.getFile("home"); }

    // Every folder a chosen "(null)" could have been taken to be in: the home
    // folder the chooser starts in, and the application's working folder.
    std::vector<juce::File> filesNamedNull(const juce::String& extension) const
    {
        return { home().getChildFile("(null)" + extension), folder.getFile("(null)" + extension) };
    }

    testsupport::TemporaryFolder folder;
    StandInChooser zenity { folder.getFolder(), "zenity" };
    DesktopInput desktop;
    std::unique_ptr<RunningApplication> application;
    std::optional<DesktopInput::Window> mainWindow;
    const juce::File libraryFile = folder.getFile("library.qarnlib");
    const juce::String libraryTitle = titleNaming("library.qarnlib");
};

TEST_F(DesktopChooser, SaveLibraryAsWithANameThatIsNoFileShowsTheWriteErrorAndWritesNothing)
{
    zenity.answerWith("(null)\n");
    start();
    if (HasFatalFailure())
        return;

    desktop.pressKey("s", true, true);

    EXPECT_TRUE(errorAlertShown()) << "no error after the chooser answered (null)";
    ASSERT_TRUE(zenity.wasRun());
    // A save that asks before replacing, starting in the home folder, with
    // the folder given by name.
    const auto arguments = zenity.getArguments();
    EXPECT_TRUE(arguments.contains("--save")) << arguments.joinIntoString(" ");
    EXPECT_TRUE(arguments.contains("--confirm-overwrite")) << arguments.joinIntoString(" ");
    EXPECT_TRUE(arguments.contains("--filename=" + home().getFullPathName() + "/")) << arguments.joinIntoString(" ");
    EXPECT_TRUE(arguments.contains("--attach=" + juce::String(mainWindow->id))) << arguments.joinIntoString(" ");
    for (const auto& file : filesNamedNull(".qarnlib"))
        EXPECT_FALSE(file.exists()) << file.getFullPathName();
    EXPECT_EQ(desktop.countWindows(application->getProcessId()), 1);
    EXPECT_TRUE(desktop.waitForWindow(application->getProcessId(), libraryTitle, dialogTimeoutMs).has_value());
    // A relative name handed over later must still mean what it meant.
    EXPECT_EQ(workingFolderOf(application->getProcessId()), folder.getFolder().getFullPathName().toStdString());
}

// The stand-in is really what the application runs: its answer is where the
// library goes.
TEST_F(DesktopChooser, SaveLibraryAsWithAnAbsoluteNameSavesThere)
{
    const auto chosen = folder.getFile("chosen.qarnlib");
    zenity.answerWith(chosen.getFullPathName().toStdString() + "\n");
    start();
    if (HasFatalFailure())
        return;

    desktop.pressKey("s", true, true);

    EXPECT_TRUE(desktop.waitForWindow(application->getProcessId(), titleNaming("chosen.qarnlib"), dialogTimeoutMs)
                    .has_value())
        << "the title never named the chosen file";
    EXPECT_TRUE(chosen.existsAsFile());
}

// Files that a "(null)" taken as a name would open: none of them is.
TEST_F(DesktopChooser, OpenWithANameThatIsNoFileShowsAnErrorAndOpensNothing)
{
    x58316_data::LibraryData library;
    library.initialize();
    for (const auto& file : filesNamedNull(""))
    {
        ASSERT_TRUE(file.getParentDirectory().createDirectory());
        ASSERT_EQ(x58316_file::LibraryFileWriter(library).write(file), file::WriteError::noError);
    }
    zenity.answerWith("(null)\n");
    start();
    if (HasFatalFailure())
        return;

    desktop.pressKey("o", true);

    EXPECT_TRUE(errorAlertShown()) << "no error after the chooser answered (null)";
    ASSERT_TRUE(zenity.wasRun());
    EXPECT_FALSE(zenity.getArguments().contains("--save"));
    EXPECT_EQ(desktop.countWindows(application->getProcessId()), 1);
    EXPECT_TRUE(desktop.waitForWindow(application->getProcessId(), libraryTitle, dialogTimeoutMs).has_value());
}
// An answer naming a folder, or a link to one, is refused like any other name
// that is no file: the library is not written beside it under its name.
TEST_F(DesktopChooser, SaveLibraryAsWithAFolderShowsTheWriteErrorAndWritesNothing)
{
    const auto sub = folder.getFile("sub");
    ASSERT_TRUE(sub.createDirectory());
    const auto link = folder.getFile("link");
    ASSERT_TRUE(sub.createSymbolicLink(link, true));
    for (const auto& chosen : { sub, link })
    {
        SCOPED_TRACE(chosen.getFileName());
        zenity.answerWith(chosen.getFullPathName().toStdString() + "\n");
        start();
        if (HasFatalFailure())
            return;

        desktop.pressKey("s", true, true);

        EXPECT_TRUE(errorAlertShown()) << "no error after the chooser answered a folder";
        EXPECT_FALSE(folder.getFile(chosen.getFileName() + ".qarnlib").exists());
        EXPECT_EQ(sub.getNumberOfChildFiles(juce::File::findFilesAndDirectories), 0);
        EXPECT_TRUE(desktop.waitForWindow(application->getProcessId(), libraryTitle, dialogTimeoutMs).has_value());
        application.reset();
    }
}

// The chooser belongs to the window that asked for it, and a chooser the
// application started ends when the application ends, however it ends: here
// by a signal that leaves it no time to end it itself.
TEST_F(DesktopChooser, TheChooserBelongsToTheMainWindowAndEndsWithTheApplication)
{
    const struct
    {
        const char* what;
        int signal;
    } cases[] = {
        { "SIGTERM", SIGTERM },
        { "SIGKILL", SIGKILL },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        zenity.neverAnswer();
        start();
        if (HasFatalFailure())
            return;

        desktop.pressKey("o", true);

        const auto chooser = zenity.waitUntilRunning(dialogTimeoutMs);
        ASSERT_TRUE(chooser.has_value()) << "the chooser never ran";
        const auto arguments = zenity.getArguments();
        EXPECT_TRUE(arguments.contains("--attach=" + juce::String(mainWindow->id))) << arguments.joinIntoString(" ");
        ASSERT_EQ(::kill(application->getProcessId(), c.signal), 0);
        application->waitForExit(startTimeoutMs);
        ASSERT_FALSE(application->isRunning()) << "the application outlived the signal";
        EXPECT_TRUE(waitUntilEnded(*chooser, dialogTimeoutMs)) << "the chooser outlived the application";
        if (!hasEnded(*chooser))
            ::kill(*chooser, SIGKILL);
        application.reset();
    }
}
} // namespace
