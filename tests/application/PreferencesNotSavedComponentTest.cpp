// Settings that cannot be saved, met as a user meets them: the built
// application, started on the test's display with a preferences file it may
// not write, says so once, in an alert of its own that belongs to the main
// window, and goes on working; the failed saves of the run and the one at
// the end say their line on standard output and leave the file as it was.
//
// The file is read-only (0444): no save replaces a file without any write
// permission, whoever saves, so the refusal is real also where the tests run
// as root, whom permissions do not hold back otherwise.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "preferences/PreferencesData.h"
#include "support/DesktopInput.h"
#include "support/DisplayServerView.h"
#include "support/RunningApplication.h"
#include "support/TemporaryFolder.h"
#include "ui/CDWXResource.h"

namespace
{
using testsupport::DesktopInput;
using testsupport::RunningApplication;

// Generous waits for events, not measures of speed.
constexpr int startTimeoutMs = 60000;
constexpr int windowTimeoutMs = 20000;
// The main window's menu bar, where the pointer rests: on a display without
// a window manager the keyboard follows it.
constexpr int menuBarX = 20;
constexpr int menuBarY = 10;
// The preferences dialog's OK button, in its content (88x24 at 432,278),
// below the framework's drawn title bar of 26 pixels.
constexpr int preferencesOkX = 432 + 47;
constexpr int preferencesOkY = 26 + 278 + 12;

juce::String text(const char* key)
{
    return CDWXResource::getString(key);
}

struct Case
{
    const char* what;
    const char* preferences;
    bool presetWindowShown;
};

// No scan and no receive at start in either.
const Case cases[] = {
    // The main window at a stored place it keeps: nothing is saved at the
    // start, so only the check at start can tell.
    { "nothing saved at start", R"(<?xml version="1.0" encoding="UTF-8"?>
<PreferencesData>
  <MidiPortAutoScan Value="0"/>
  <AutoReceive Value="0"/>
  <MainWindowPositionX Value="200"/>
  <MainWindowPositionY Value="100"/>
  <MainWindowHeight Value="700"/>
</PreferencesData>
)",
      false },
    // The preset window open at a stored size smaller than it may be, which
    // it corrects and saves as it opens: a save that fails at start after
    // the problem was told, and is not told again.
    { "a second failed save at start", R"(<?xml version="1.0" encoding="UTF-8"?>
<PreferencesData>
  <MidiPortAutoScan Value="0"/>
  <AutoReceive Value="0"/>
  <ShowPresetWindow Value="1"/>
  <PresetWindowPositionX Value="1100"/>
  <PresetWindowPositionY Value="700"/>
  <PresetWindowWidth Value="1"/>
  <PresetWindowHeight Value="1"/>
</PreferencesData>
)",
      true },
};
} // namespace

TEST(SettingsNotSaved, AReadOnlyPreferencesFileIsToldOnceInTheProgramWhichGoesOnWorking)
{
    DesktopInput desktop;
    testsupport::DisplayServerView server;
    ASSERT_TRUE(desktop.isConnected() && server.isConnected()) << "no display, or no test extension on it";
    // An empty title would match any window.
    ASSERT_TRUE(text("PreferencesNotSavedTitle").isNotEmpty()) << "no text table";

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        testsupport::TemporaryFolder folder;
        const auto file = testsupport::preferencesFileOfApplicationIn(folder.getFolder());
        ASSERT_TRUE(file.getParentDirectory().createDirectory());
        ASSERT_TRUE(file.replaceWithText(c.preferences));
        const auto written = file.loadFileAsString();
        ASSERT_EQ(::chmod(file.getFullPathName().toRawUTF8(), 0444), 0);

        RunningApplication application(folder.getFolder());
        ASSERT_TRUE(application.hasStarted());
        const auto pid = application.getProcessId();
        auto mainWindow = desktop.waitForWindow(
            pid, text("CommonApplicationName") + " - " + text("CommonUntitledFileName"), startTimeoutMs);
        ASSERT_TRUE(mainWindow.has_value()) << "the main window never showed";

        const auto alert = desktop.waitForWindow(pid, text("PreferencesNotSavedTitle"), windowTimeoutMs);
        ASSERT_TRUE(alert.has_value()) << "the start did not say that the settings cannot be saved";
        EXPECT_EQ(server.transientFor(alert->id), mainWindow->id) << "the alert does not belong to the main window";
        if (c.presetWindowShown)
            ASSERT_TRUE(desktop.waitForWindow(pid, text("PresetWindowTitle"), windowTimeoutMs).has_value())
                << "the preset window never showed";
        desktop.requestClose(alert->id);
        ASSERT_TRUE(desktop.waitUntilGone(alert->id, windowTimeoutMs));

        // The program takes commands: the preferences dialog opens, and its
        // OK saves, which fails again and is not told again.
        mainWindow = desktop.waitUntilSettled(pid, *mainWindow, windowTimeoutMs);
        ASSERT_TRUE(mainWindow.has_value());
        desktop.placePointer(mainWindow->x + menuBarX, mainWindow->y + menuBarY);
        desktop.focusDirectly(mainWindow->id);
        desktop.pressKey("comma", true);
        const auto dialog = desktop.waitForWindow(pid, text("PreferencesDialogTitle"), windowTimeoutMs);
        ASSERT_TRUE(dialog.has_value()) << "no preferences dialog after the alert";
        const auto settled = desktop.waitUntilSettled(pid, *dialog, windowTimeoutMs);
        ASSERT_TRUE(settled.has_value());
        desktop.placePointer(settled->x + preferencesOkX, settled->y + preferencesOkY);
        desktop.click();
        ASSERT_TRUE(desktop.waitUntilGone(settled->id, windowTimeoutMs)) << "OK did not close the dialog";

        // A second alert would take the quit key and hold the program open.
        desktop.placePointer(mainWindow->x + menuBarX, mainWindow->y + menuBarY);
        desktop.focusDirectly(mainWindow->id);
        desktop.pressKey("q", true);
        const auto status = application.waitForExit(windowTimeoutMs);
        ASSERT_TRUE(status.has_value()) << "the program did not end on Ctrl+Q: another alert held it open? "
                                        << desktop.countWindows(pid) << " windows shown";
        EXPECT_EQ(*status, 0);

        // Each failed save said its line: at least the dialog's OK and the
        // end.
        const auto output = juce::StringArray::fromLines(juce::String(application.getOutput()));
        int saysItCannotWrite = 0;
        for (const auto& said : output)
            saysItCannotWrite += said == "Cannot write preferences file " + file.getFullPathName() ? 1 : 0;
        EXPECT_GE(saysItCannotWrite, 2) << output.joinIntoString("\n");
        EXPECT_EQ(file.loadFileAsString(), written);
        struct stat info {};
        ASSERT_EQ(::stat(file.getFullPathName().toRawUTF8(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, 0444u);
    }
}
