/*
 * Takes a snapshot of everything the enabled states depend on and decides each command from that
 * snapshot alone. This keeps isCommandEnabled a pure function that can be checked with a
 * hand-built state.
 */
#include "menu/CommandEnabling.h"

#include "application/ApplicationUndoManager.h"
#include "menu/CommandIds.h"
#include "ui/ModalDialogState.h"
#include "ui/SelectedProgramStatus.h"

namespace x58316_menu
{
CommandEnablingState CommandEnablingState::current()
{
    CommandEnablingState state;
    // A dialog that is closing holds back no command: the command runs once
    // the dialog has gone (ApplicationMenuCommands::perform).
    const auto* dialogs = ui::ModalDialogState::getInstance();
    state.modalDialogOpen = dialogs->isModal() && !dialogs->isClosing();
    // With two programs selected, for example, editCopy is disabled while editClear and
    // midiWriteProgram stay enabled.
    state.numSelectedPrograms = ui::SelectedProgramStatus::getInstance()->getSelection().size();
    auto* undoManager = application::ApplicationUndoManager::getInstance();
    state.canUndo = undoManager->canUndo();
    state.canRedo = undoManager->canRedo();
    return state;
}

bool isCommandEnabled(int commandId, const CommandEnablingState& state)
{
    // Checked first, so even the commands that fall to default are disabled while a dialog blocks
    // them.
    if (state.modalDialogOpen)
        return false;

    switch (commandId)
    {
        case fileLoadProgram:
        case fileSaveProgram:
        case editCut:
        case editCopy:
        case editPaste:
        case editProgramName:
        case editProgramTuning:
            return state.numSelectedPrograms == 1;
        case editClear:
        case midiReceiveProgram:
        case midiWriteProgram:
            return state.numSelectedPrograms >= 1;
        case editUndo:
            return state.canUndo;
        case editRedo:
            return state.canRedo;
        // Every other command, and any unknown number, is enabled.
        default:
            return true;
    }
}
} // namespace x58316_menu
