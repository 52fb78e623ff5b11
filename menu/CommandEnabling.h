#pragma once

#include <cstddef>

namespace x58316_menu
{
// What the enabled state of the commands depends on.
struct CommandEnablingState
{
    bool modalDialogOpen = false;
    size_t numSelectedPrograms = 0;
    bool canUndo = false;
    bool canRedo = false;

    // The state as it is now: the modal-dialog flag, the program selection
    // and the application's undo history.
    static CommandEnablingState current();
};

// Whether the command may run in that state. Nothing runs while a modal
// dialog is open; otherwise only the program, clipboard, undo and MIDI
// program commands depend on anything.
bool isCommandEnabled(int commandId, const CommandEnablingState& state);
} // namespace x58316_menu
