/*
 * Checks isCommandEnabled against hand-built states, with no singletons involved. The rules tested
 * are: some commands need exactly one selected program, some need at least one, undo and redo
 * follow their history flags, and an open modal dialog disables every command.
 */
#include <gtest/gtest.h>

#include <set>

#include "menu/CommandEnabling.h"

using x58316_menu::CommandEnablingState;
using x58316_menu::isCommandEnabled;

namespace
{
// Load/Save Program, Cut, Copy, Paste, Program Name, Program Tuning.
const std::set<int> needExactlyOneProgram { 5, 6, 20, 21, 22, 24, 25 };
// Clear, Receive Program, Write Program.
const std::set<int> needAnyProgram { 23, 28, 29 };

// Only the selection count is set. The other fields keep their defaults, which the first test
// expects to leave undo and redo disabled.
CommandEnablingState withSelection(size_t numSelected)
{
    CommandEnablingState state;
    state.numSelectedPrograms = numSelected;
    return state;
}
} // namespace

TEST(CommandEnabling, FollowsTheNumberOfSelectedPrograms)
{
    struct Case
    {
        const char* selection;
        size_t numSelected;
    };
    // 0, 1 and 2 selected programs. With 2, the exactly-one commands are off and the at-least-one
    // commands are on.
    for (const auto& c : { Case { "{}", 0 }, Case { "{3}", 1 }, Case { "{5, 2}", 2 } })
    {
        for (int id = 1; id <= 37; ++id)
        {
            bool expected = true;
            if (needExactlyOneProgram.count(id))
                expected = c.numSelected == 1;
            else if (needAnyProgram.count(id))
                expected = c.numSelected >= 1;
            else if (id == 18 || id == 19)
                expected = false; // nothing to undo or redo here
            EXPECT_EQ(isCommandEnabled(id, withSelection(c.numSelected)), expected)
                << "command " << id << " with selection " << c.selection;
        }
    }
}

TEST(CommandEnabling, NothingIsEnabledWhileAModalDialogIsOpen)
{
    // One selected program plus history would enable everything, yet the open dialog must still
    // disable all of it.
    auto state = withSelection(1);
    state.canUndo = state.canRedo = true;
    state.modalDialogOpen = true;
    for (int id = 1; id <= 37; ++id)
        EXPECT_FALSE(isCommandEnabled(id, state)) << "command " << id;
}

TEST(CommandEnabling, UndoAndRedoFollowTheHistoryWhateverIsSelected)
{
    for (const bool canUndo : { false, true })
        for (const bool canRedo : { false, true })
        {
            CommandEnablingState state;
            state.canUndo = canUndo;
            state.canRedo = canRedo;
            EXPECT_EQ(isCommandEnabled(18, state), canUndo);
            EXPECT_EQ(isCommandEnabled(19, state), canRedo);
        }
}
