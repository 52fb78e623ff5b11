/*
 * Keeps the whole application open against its simulated instrument and repeats one cycle of
 * everyday use, to show that each cycle works and leaves the application as it found it. Each
 * fixture helper performs one user action through a menu command or a dialog handler, then checks
 * the library, the instrument's memory or the modal state. The single test calls the helpers in a
 * fixed order once per cycle and stops at the first fatal failure. Memory figures are printed
 * along the way so that growth across cycles can be seen.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "WholeApplicationFixture.h"
#include "application/ApplicationUndoManager.h"
#include "menu/CommandIds.h"
#include "support/DialogContentRun.h"
#include "support/HeapFigures.h"
#include "support/ModalDialogDriver.h"
#include "ui/CDWXResource.h"
#include "ui/SelectedProgramStatus.h"
#include "ui/WriteWarningComponent.h"
#include "ui/presetwindow/PresetWindowManager.h"
#include "ui/programlist/ProgramListColumns.h"
#include "ui/programlist/ProgramListItemComponents.h"

namespace
{
using x58316_data::LibraryData;

// The cycles of a day of use; SZO_DAY_LONG_CYCLES asks for more (100 for
// the whole day), and the figures are printed every five cycles.
int cyclesAsked()
{
    // jlimit clamps the value to 1 through 10000. For example, "100" gives 100, "50000" gives
    // 10000, and text that is not a number gives 0 from getIntValue, which becomes 1.
    if (const char* value = std::getenv("SZO_DAY_LONG_CYCLES"))
        return juce::jlimit(1, 10000, juce::String(value).getIntValue());
    return 3;
}

// The application kept open all day against the simulated instrument, used
// as a user uses it, cycle after cycle.
class DayLongUse : public testsupport::WholeApplication
{
protected:
    DayLongUse()
    {
        // As the application's own simulated instrument: nothing reads a log.
        instrumentSettings.requestLogLimit = 0;
    }

    void receiveAll()
    {
        invoke(x58316_menu::midiReceiveLibrary);
        // An ASSERT here only leaves this helper, not the test. The test loop checks
        // HasFatalFailure after the cycle for that reason.
        ASSERT_TRUE(testsupport::pumpMessagesUntil(noDialogOpen, 20000));
        // After a receive, the library must match the instrument's memory exactly.
        EXPECT_TRUE(libraryEqualsMemory(library(), instrument->getMemory())) << "received";
    }

    // The first write's warning is ticked "don't ask again" and confirmed.
    void writeAll(bool warningExpected)
    {
        // The handler acts only on a dialog that holds a WriteWarningComponent. It ticks the
        // toggle first and then presses OK.
        testsupport::WhenModalDialogShows confirm([](juce::DialogWindow& dialog) {
            if (auto* warning = testsupport::findComponentOfClass<WriteWarningComponent>(dialog))
            {
                warning->getDontWarnToggle().setToggleState(true, juce::sendNotification);
                EXPECT_TRUE(testsupport::clickButton(dialog, CDWXResource::getString("CommonOK")));
            }
        });
        invoke(x58316_menu::midiWriteLibrary);
        ASSERT_TRUE(testsupport::pumpMessagesUntil(noDialogOpen, 20000));
        // The warning is expected only in cycle 1, because the ticked toggle keeps it from showing
        // again.
        EXPECT_EQ(confirm.dialogWasShown(), warningExpected);
        EXPECT_TRUE(libraryEqualsMemory(library(), instrument->getMemory())) << "written";
    }

    void switchTabs()
    {
        // The loop visits tab 1 and returns to tab 0, so the cycle ends on the tab it started on.
        for (const int tab : { 1, 0 })
        {
            mainComponent().getTabs().setCurrentTabIndex(tab);
            testsupport::pumpMessages(20);
        }
    }

    void renameAndUndo()
    {
        const auto before = library().getProgramData(3).getProgramName();
        auto* nameCell = dynamic_cast<ProgramListItemComponentWrapper*>(
            programTable().getTable().getCellComponent(x58316_ui::programListColumnIds::name, 3));
        ASSERT_NE(nameCell, nullptr);
        // The name cell of row 3 is edited as a user would type into it.
        nameCell->label.setText("Day Long", juce::sendNotificationSync);
        testsupport::pumpMessages(20);
        // The stored name is padded with spaces: "Day Long" has 8 characters and is stored as 12.
        EXPECT_EQ(library().getProgramData(3).getProgramName(), std::string("Day Long    "));
        // Undo must bring back the name read before the edit.
        invoke(x58316_menu::editUndo);
        EXPECT_EQ(library().getProgramData(3).getProgramName(), before) << "undone";
    }

    void copyAndPaste()
    {
        // The paste is not undone. The next cycle's receive replaces the library from the
        // instrument's memory, and its check shows the paste was overwritten.
        ui::SelectedProgramStatus::getInstance()->setSelection({ 5 });
        invoke(x58316_menu::editCopy);
        ui::SelectedProgramStatus::getInstance()->setSelection({ 6 });
        invoke(x58316_menu::editPaste);
        EXPECT_EQ(library().getProgramData(6).hash, library().getProgramData(5).hash) << "pasted";
    }

    void openAndClosePresetWindow()
    {
        invoke(x58316_menu::optionOpenPresetWindow);
        auto* window = x58316_ui::PresetWindowManager::getInstance()->getWindow();
        ASSERT_NE(window, nullptr);
        // The window goes away after this call returns, so messages are pumped until the manager
        // reports no window.
        window->closeButtonPressed();
        ASSERT_TRUE(testsupport::pumpMessagesUntil(
            [] { return x58316_ui::PresetWindowManager::getInstance()->getWindow() == nullptr; }));
    }

    void openAndCancelPreferences()
    {
        testsupport::WhenModalDialogShows cancel([](juce::DialogWindow& dialog) {
            // Escape closes the preferences dialog without taking any changes.
            testsupport::endDialog(dialog, nullptr, testsupport::DialogClose::escape);
        });
        invoke(x58316_menu::optionPreferences);
        ASSERT_TRUE(testsupport::pumpMessagesUntil(noDialogOpen));
        EXPECT_TRUE(cancel.dialogWasShown());
    }

    static bool noDialogOpen() { return juce::Component::getCurrentlyModalComponent() == nullptr; }

    static void printFigures(int cycle)
    {
        // Bytes are divided by 1e6, so the figures are decimal megabytes.
        std::printf("cycle %3d: resident %.1f MB", cycle, testsupport::residentBytes() / 1e6);
        if (testsupport::heapFiguresAvailable)
            std::printf(", heap %.1f MB", testsupport::heapInUse() / 1e6);
        std::printf("\n");
        std::fflush(stdout);
    }
};

TEST_F(DayLongUse, EveryCycleWorksAndLeavesTheApplicationAsItWas)
{
    startApplication();
    const int cycles = cyclesAsked();
    printFigures(0);

    for (int cycle = 1; cycle <= cycles; ++cycle)
    {
        // Every failure inside the cycle is reported with its cycle number.
        SCOPED_TRACE("cycle " + std::to_string(cycle));
        receiveAll();
        writeAll(cycle == 1);
        switchTabs();
        renameAndUndo();
        copyAndPaste();
        openAndClosePresetWindow();
        openAndCancelPreferences();
        testsupport::expectNoDialogLeftOpen();
        // This return catches any fatal failure raised inside a helper, since those helpers return
        // on their own and the loop would otherwise go on.
        if (HasFatalFailure())
            return;
        // Figures are printed at cycle 0, every fifth cycle and the last cycle. With 12 cycles,
        // that is 0, 5, 10 and 12.
        if (cycle % 5 == 0 || cycle == cycles)
            printFigures(cycle);
    }
}
} // namespace
