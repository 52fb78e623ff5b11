/*
 * Carries out the Edit menu's commands on the program list's selection, using the shared undo
 * manager and the program clipboard. Cut, Copy, Paste and Program Tuning act only on the first
 * selected program, while Clear resets each selected one. Every change to the library is an
 * undoable action inside a freshly begun transaction, so one command is one undo step. A failed
 * copy is reported through the same write-error dialog that file saving uses.
 */
#include "menu/EditCommands.h"

#include "application/ApplicationFileOperations.h"
#include "application/ApplicationUndoManager.h"
#include "data/DataCenter.h"
#include "data/InitializeProgramDataAction.h"
#include "data/SetProgramDataAction.h"
#include "menu/ApplicationMenuCommands.h"
#include "ui/CDWXClipboard.h"
#include "ui/ProgramClipboard.h"
#include "ui/SelectedProgramStatus.h"
#include "ui/programlist/ProgramTuningEditComponent.h"
#include "ui/programlist/ScaleSetItems.h"

namespace x58316_menu
{
namespace
{
// Returns a reference into the selection status. Clear copies it before performing actions; the
// other commands read it again at each use.
const std::vector<int>& selection()
{
    return ui::SelectedProgramStatus::getInstance()->getSelection();
}

// Three outcomes let Cut tell a failure that was already reported (handled) from a silent refusal
// (not handled).
enum class CopyOutcome
{
    copied,
    failureShown, // the program could not be stored; the write error's text was shown
    refused,      // no program of the library (nothing shown)
};

CopyOutcome copyShowingFailure(int program)
{
    auto error = file::WriteError::noError;
    // A false return with error still at noError is read as a refusal, because only a storing
    // failure sets the error.
    if (x58316_ui::copyProgramToClipboard(program, &error))
        return CopyOutcome::copied;
    if (error == file::WriteError::noError)
        return CopyOutcome::refused;
    x58316_application::showWriteErrorDialog(error);
    return CopyOutcome::failureShown;
}
} // namespace

bool performEditUndo(ApplicationMenuCommands&)
{
    auto* undoManager = application::ApplicationUndoManager::getInstance();
    // The history is checked before undo is tried. The result is false when there was nothing to
    // undo or the undo failed.
    return undoManager->canUndo() && undoManager->undo();
}

bool performEditRedo(ApplicationMenuCommands&)
{
    auto* undoManager = application::ApplicationUndoManager::getInstance();
    // The redo history is checked first in the same way, so the command is false when nothing can
    // be redone.
    return undoManager->canRedo() && undoManager->redo();
}

bool performEditCut(ApplicationMenuCommands&)
{
    if (selection().empty())
        return false;
    const int program = selection().front();
    // A program that did not reach the clipboard is not reset: it would be lost.
    const auto copied = copyShowingFailure(program);
    // A shown failure counts as handled. A refusal returns false, so the command counts as not
    // applicable.
    if (copied != CopyOutcome::copied)
        return copied == CopyOutcome::failureShown;

    auto* undoManager = application::ApplicationUndoManager::getInstance();
    // Only the reset is undoable, under the name CutProgramData. The clipboard copy stays even
    // after an undo.
    undoManager->beginNewTransaction("CutProgramData");
    undoManager->perform(new x58316_action::InitializeProgramDataAction(program));
    return true;
}

bool performEditCopy(ApplicationMenuCommands&)
{
    if (selection().empty())
        return false;
    // Copy counts as handled whatever the outcome. A failure has already shown its dialog.
    copyShowingFailure(selection().front());
    return true;
}

bool performEditPaste(ApplicationMenuCommands&)
{
    // Paste needs both program data on the clipboard and a selected program to receive it.
    if (!CDWXClipboard().hasProgramData() || selection().empty())
        return false;
    // Opens "PasteProgramData" only for bytes that read as a whole program;
    // anything else changes nothing.
    return x58316_ui::pasteProgramFromClipboard(selection().front());
}

bool performEditClear(ApplicationMenuCommands&)
{
    // A copy of the selection, so the loop below walks a list fixed when the command starts.
    const auto programs = selection();
    if (programs.empty())
        return false;

    auto* undoManager = application::ApplicationUndoManager::getInstance();
    undoManager->beginNewTransaction("ClearProgramData");
    // All resets go into one transaction, so a single Undo restores every cleared program.
    for (const int program : programs)
        undoManager->perform(new x58316_action::InitializeProgramDataAction(program));
    return true;
}

bool performEditProgramTuning(ApplicationMenuCommands&)
{
    if (selection().empty())
        return false;
    const int program = selection().front();
    auto& library = x58316_data::DataCenter::getInstance()->getLibraryData();

    auto dialog = std::make_unique<ProgramTuningEditComponent>();
    // The stored scale-set byte picks the preselected entry. Item ids are one-based and dialog
    // entries zero-based, so an item id of 3 preselects entry 2.
    const int shownByte = library.getProgramData(program).image[x58316_data::ProgramData::scaleSetOffset];
    dialog->chooseEntry(x58316_ui::scaleSetByteToItemId(shownByte) - 1);

    // Stays -1 unless the dialog closed with button 1.
    int chosenEntry = -1;
    const auto result = ApplicationMenuCommands::showCommandDialog(
        std::move(dialog), "ProgramTuningDialogTitle", [&](juce::Component& content, int closedWith) {
            if (closedWith == 1)
                chosenEntry = static_cast<ProgramTuningEditComponent&>(content).getResult().scaleSet;
        });
    // An empty result means the dialog was not shown at all, which counts as not handled.
    if (!result.has_value())
        return false;

    // A cancel leaves -1, which looks up item id 0. A negative byte means the program is left
    // unchanged.
    const int chosenByte = x58316_ui::scaleSetItemIdToByte(chosenEntry + 1);
    if (chosenByte < 0)
        return true; // cancelled (or no entry was chosen)

    // The edited copy gets a recomputed hash before it replaces the stored program, as one
    // undoable step.
    auto changed = library.getProgramData(program);
    changed.image[x58316_data::ProgramData::scaleSetOffset] = (uint8_t) chosenByte;
    changed.updateHash();
    auto* undoManager = application::ApplicationUndoManager::getInstance();
    undoManager->beginNewTransaction("PasteProgramData");
    undoManager->perform(new x58316_action::SetProgramDataAction(program, changed));
    return true;
}
} // namespace x58316_menu
