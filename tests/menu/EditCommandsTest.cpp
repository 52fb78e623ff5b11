/*
 * Checks the Edit menu's Clear, Undo and Redo commands on the fixture's library, without dialogs.
 * Clear resets each selected program to the initial image as a single undo step, and the commands
 * report not handled when nothing is selected or there is no history.
 */
#include <gtest/gtest.h>

#include "data/InitialProgramImage.h"
#include "menu/ApplicationMenuCommands.h"
#include "menu/EditCommands.h"
#include "support/LibraryEditFixture.h"
#include "ui/ModalDialogState.h"

using namespace x58316_menu;

namespace
{
class EditCommands : public testsupport::LibraryEditFixture
{
protected:
    void TearDown() override
    {
        // Deleting the modal-dialog singleton keeps this test's dialog state out of the next one.
        delete ui::ModalDialogState::getInstance();
        LibraryEditFixture::TearDown();
    }

    // Only the image is compared with the initial program image.
    static bool isInitial(int program)
    {
        return std::memcmp(library().getProgramData(program).image, x58316_data::initProgramImage,
                           x58316_data::ProgramData::imageSize)
            == 0;
    }

    ApplicationMenuCommands commands;
};
} // namespace

TEST_F(EditCommands, ClearResetsEverySelectedProgramAsOneUndoableStep)
{
    const auto before = library();
    ui::SelectedProgramStatus::getInstance()->setSelection({ 5, 2, 9 });

    EXPECT_TRUE(performEditClear(commands));

    // Scans programs 0 to 99 and expects exactly the three selected ones to be reset.
    for (int program = 0; program < 100; ++program)
        EXPECT_EQ(isInitial(program), program == 5 || program == 2 || program == 9) << program;
    EXPECT_EQ(undoManager().getUndoDescription(), "ClearProgramData");

    EXPECT_TRUE(performEditUndo(commands));
    EXPECT_EQ(testsupport::firstDifference(library(), before), "");
    EXPECT_FALSE(undoManager().canUndo()) << "one step";

    // Redo reapplies the whole clear; program 2 stands in for the three.
    EXPECT_TRUE(performEditRedo(commands));
    EXPECT_TRUE(isInitial(2));
}

TEST_F(EditCommands, WithoutTheirPreconditionTheCommandsReportNotHandled)
{
    // Clear needs a selection, and Undo and Redo need history, which this test has not created.
    ui::SelectedProgramStatus::getInstance()->setSelection({});
    EXPECT_FALSE(performEditClear(commands));
    EXPECT_FALSE(performEditUndo(commands));
    EXPECT_FALSE(performEditRedo(commands));
}
