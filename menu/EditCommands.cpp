#include "menu/EditCommands.h"

#include "application/ApplicationUndoManager.h"
#include "data/InitializeProgramDataAction.h"
#include "menu/ApplicationMenuCommands.h"
#include "ui/SelectedProgramStatus.h"

namespace x58316_menu
{
bool performEditUndo(ApplicationMenuCommands&)
{
    auto* undoManager = application::ApplicationUndoManager::getInstance();
    return undoManager->canUndo() && undoManager->undo();
}

bool performEditRedo(ApplicationMenuCommands&)
{
    auto* undoManager = application::ApplicationUndoManager::getInstance();
    return undoManager->canRedo() && undoManager->redo();
}

bool performEditCut(ApplicationMenuCommands&)
{
    // Will copy the first selected program to the clipboard and reset it as
    // the undoable step "CutProgramData".
    return true;
}

bool performEditCopy(ApplicationMenuCommands&)
{
    // Will copy the first selected program to the clipboard.
    return true;
}

bool performEditPaste(ApplicationMenuCommands&)
{
    // Will paste the clipboard's program into the first selected program as
    // the undoable step "PasteProgramData".
    return true;
}

bool performEditClear(ApplicationMenuCommands&)
{
    const auto selection = ui::SelectedProgramStatus::getInstance()->getSelection();
    if (selection.empty())
        return false;

    auto* undoManager = application::ApplicationUndoManager::getInstance();
    undoManager->beginNewTransaction("ClearProgramData");
    for (const int program : selection)
        undoManager->perform(new x58316_action::InitializeProgramDataAction(program));
    return true;
}

bool performEditProgramTuning(ApplicationMenuCommands&)
{
    // Will show the program tuning dialog for the first selected program and
    // store the chosen scale set as the undoable step "PasteProgramData".
    return true;
}
} // namespace x58316_menu
