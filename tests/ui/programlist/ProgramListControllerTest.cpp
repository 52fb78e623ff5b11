/*
 * Tests how the program-list controller turns drag moves, drag copies, preset copies and selection
 * changes into edits of the fixture's library. Each edit that runs must leave exactly one undo
 * step with its own description, and undoing it must give back the library as it was before. The
 * fixture helpers compare programs by their raw image, hash and comment, and count undo steps
 * without changing the undo position. The selection test checks that CurrentProgramData follows a
 * single selected row. It also checks that a program is handed over only when the current program
 * changes or a refresh forces it.
 */
#include <gtest/gtest.h>

#include "data/CurrentProgramData.h"
#include "support/LibraryEditFixture.h"
#include "ui/PresetProgramCode.h"
#include "ui/SelectedProgramStatus.h"
#include "ui/programlist/DropOperations.h"
#include "ui/programlist/ProgramListController.h"

using testsupport::firstDifference;
using testsupport::printedBy;
using x58316_data::CurrentProgramData;
using x58316_data::LibraryData;

namespace
{
class ProgramListControllerTest : public testsupport::LibraryEditFixture
{
protected:
    // Two programs count as the same when their whole image byte array, their stored hash and
    // their comment all match.
    bool sameProgram(const x58316_data::ProgramData& a, const x58316_data::ProgramData& b)
    {
        return std::memcmp(a.image, b.image, sizeof(a.image)) == 0 && a.hash == b.hash
            && a.information.comment == b.information.comment;
    }

    // The number of undo steps, counted by undoing them all and redoing.
    int undoSteps()
    {
        int steps = 0;
        while (undoManager().canUndo())
        {
            undoManager().undo();
            ++steps;
        }
        // Redoing the same number of steps puts the library and the undo position back where they
        // were. A test can therefore still read the undo description or undo once more afterwards.
        for (int i = 0; i < steps; ++i)
            undoManager().redo();
        return steps;
    }

    // Default-constructed. The tests see its edits only through the fixture's library(),
    // undoManager() and isEdited().
    x58316_ui::ProgramListController controller;
};
} // namespace

TEST_F(ProgramListControllerTest, AMoveIsOneUndoStepOverTheOldPrograms)
{
    const LibraryData before(library());
    // Over 100 rows, rows 2 and 3 are dragged to be inserted before row 6. Without them the order
    // is 0,1,4,5,6,7…, and inserting them before 6 gives 0,1,4,5,2,3,6,7.
    const ui::DragInsertOrder move(100, { 2, 3 }, 6);
    controller.reorderPrograms(move.getNewOrder());

    // expected[i] is the old row index that should now sit at row i.
    const int expected[] = { 0, 1, 4, 5, 2, 3, 6, 7 };
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(sameProgram(library().getProgramData(i), before.getProgramData(expected[i]))) << i;
    // The whole move is a single undo step, not one step per moved program.
    EXPECT_EQ(undoSteps(), 1);
    EXPECT_EQ(undoManager().getUndoDescription(), "DragInsert");
    EXPECT_TRUE(isEdited());

    undoManager().undo();
    // An empty string from firstDifference means the two libraries match in full.
    EXPECT_EQ(firstDifference(library(), before), "");
}

TEST_F(ProgramListControllerTest, AMoveThatChangesNothingLeavesNoUndoStep)
{
    // Inserting rows 2 and 3 before row 4 gives back 0,1,2,3,4…. That identity order must record
    // nothing and leave the edited flag clear.
    const ui::DragInsertOrder move(100, { 2, 3 }, 4);
    controller.reorderPrograms(move.getNewOrder());
    EXPECT_FALSE(undoManager().canUndo());
    EXPECT_FALSE(isEdited());
}

TEST_F(ProgramListControllerTest, OverlappingCopiesReadTheProgramsAsTheyWere)
{
    const LibraryData before(library());
    // Programs 0, 1 and 2 onto rows 1, 2 and 3: each target is also a source.
    controller.copyPrograms(ui::DragCopyTarget(100, { 0, 1, 2 }, 1).getTargets());
    // Each target row i+1 must hold the old program i. This only holds if every source is read
    // before any target is written; copying one by one would spread program 0 down rows 1 to 3.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(sameProgram(library().getProgramData(i + 1), before.getProgramData(i))) << i;
    EXPECT_EQ(undoSteps(), 1);
    EXPECT_EQ(undoManager().getUndoDescription(), "DragCopy");

    undoManager().undo();
    EXPECT_EQ(firstDifference(library(), before), "");
}

TEST_F(ProgramListControllerTest, CopyingAProgramOntoItselfStillMakesAStep)
{
    // Source and target are both row 5, so no data changes. Unlike the identity move, a copy still
    // records a DragCopy step.
    controller.copyPrograms({ { 5, 5 } });
    EXPECT_EQ(undoSteps(), 1);
    EXPECT_EQ(undoManager().getUndoDescription(), "DragCopy");
}

TEST_F(ProgramListControllerTest, PresetProgramsAreCopiedFromAnyPresetOfTheStore)
{
    auto& presets = x58316_data::DataCenter::getInstance()->getPresetLibrary().presets;
    // The preset store is grown to 70 presets so that preset index 69 exists.
    presets.resize(70);
    presets[69].getProgramData(42).setProgramName("Preset 69 42");
    // Preset 5 also has a program 42 with its own name but is never copied. The name read back
    // then shows that the preset index in the code picks the source, not the program number alone.
    presets[5].getProgramData(42).setProgramName("Preset 5 42");
    // Each name fills all twelve stored characters, so the name read back compares equal without
    // padding.
    presets[0].getProgramData(3).setProgramName("Preset 0 3  ");

    const LibraryData before(library());
    // Each pair holds a target row and a code packing a preset index and a program number. Both
    // copies together make one undo step.
    controller.copyPresetPrograms(
        { { 10, ui::PresetProgramCode::make(69, 42) }, { 11, ui::PresetProgramCode::make(0, 3) } });

    EXPECT_EQ(library().getProgramData(10).getProgramName(), "Preset 69 42");
    EXPECT_EQ(library().getProgramData(11).getProgramName(), "Preset 0 3  ");
    EXPECT_EQ(undoSteps(), 1);
    EXPECT_EQ(undoManager().getUndoDescription(), "DragCopyPreset");
    undoManager().undo();
    EXPECT_EQ(firstDifference(library(), before), "");
}

TEST_F(ProgramListControllerTest, APresetProgramNumberOutOfRangeCopiesTheSpareProgram)
{
    // With only preset 0 present, program number 100 is out of range.
    x58316_data::DataCenter::getInstance()->getPresetLibrary().presets.resize(1);
    // printedBy captures what the call prints. The out-of-range number is reported, and the target
    // gets the name of a default-constructed ProgramData.
    const auto output = printedBy([&] { controller.copyPresetPrograms({ { 0, ui::PresetProgramCode::make(0, 100) } }); });
    EXPECT_EQ(output, "Preset Program Number Error: 100\n");
    EXPECT_EQ(library().getProgramData(0).getProgramName(), x58316_data::ProgramData().getProgramName());
}

TEST_F(ProgramListControllerTest, SelectionDecidesTheCurrentProgram)
{
    auto* status = ui::SelectedProgramStatus::getInstance();
    auto* current = CurrentProgramData::getInstance();

    // A single selected row makes that library row the current program and hands its data over
    // once.
    status->setSelection({ 12 });
    controller.selectedProgramsChanged();
    EXPECT_EQ(current->source, CurrentProgramData::sourceLibrary);
    EXPECT_EQ(current->programIndex, 12);
    // ASSERT rather than EXPECT, because back() below needs a non-empty list.
    ASSERT_EQ(handOvers.programs.size(), 1u);
    EXPECT_TRUE(sameProgram(handOvers.programs.back(), library().getProgramData(12)));

    controller.selectedProgramsChanged(); // already current: nothing sent again
    EXPECT_EQ(handOvers.programs.size(), 1u);

    controller.refreshCurrentProgram(); // forced: sent again
    EXPECT_EQ(handOvers.programs.size(), 2u);
    EXPECT_EQ(current->programIndex, 12);

    // With two rows selected there is no current program: the source becomes sourceNone and the
    // index -1. Even a forced refresh then sends nothing.
    status->setSelection({ 3, 4 });
    controller.selectedProgramsChanged();
    EXPECT_EQ(current->source, CurrentProgramData::sourceNone);
    EXPECT_EQ(current->programIndex, -1);
    controller.refreshCurrentProgram();
    EXPECT_EQ(handOvers.programs.size(), 2u) << "nothing is sent with two programs selected";
}
