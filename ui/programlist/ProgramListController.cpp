/*
 * Applies the program table's selections and drops to the shared current program and the library.
 * A single selected row becomes the current library program, and any other selection clears it.
 * Each drop opens one named undo transaction and writes a SetProgramDataAction for each changed
 * row. Table sources are read from a copy of the library taken before the first write.
 */
#include "ui/programlist/ProgramListController.h"

#include "application/ApplicationUndoManager.h"
#include "data/CurrentProgramData.h"
#include "data/DataCenter.h"
#include "data/SetProgramDataAction.h"
#include "ui/PresetProgramCode.h"
#include "ui/SelectedProgramStatus.h"

namespace x58316_ui
{
namespace
{
using x58316_data::CurrentProgramData;

void setCurrentProgram(int source, int programIndex)
{
    auto* current = CurrentProgramData::getInstance();
    current->source = source;
    current->presetIndex = -1;
    current->programIndex = programIndex;
    // All three fields are set before one programChanged announces them.
    current->programChanged();
}

void putProgram(int index, const x58316_data::ProgramData& program)
{
    // Goes through the undo manager, so each write joins the transaction opened by
    // beginTransaction.
    application::ApplicationUndoManager::getInstance()->perform(new x58316_action::SetProgramDataAction(index, program));
}

void beginTransaction(const char* name)
{
    application::ApplicationUndoManager::getInstance()->beginNewTransaction(name);
}
} // namespace

ProgramListController::ProgramListController()
    : library(&x58316_data::DataCenter::getInstance()->getLibraryData()),
      presetLibrary(&x58316_data::DataCenter::getInstance()->getPresetLibrary())
{
}

void ProgramListController::selectedProgramsChanged()
{
    const auto& selection = ui::SelectedProgramStatus::getInstance()->getSelection();
    const auto* current = CurrentProgramData::getInstance();
    if (selection.size() == 1)
    {
        const int program = selection.front();
        // If it is already current, no repeated programChanged is sent.
        if (current->source == CurrentProgramData::sourceLibrary && current->programIndex == program)
            return;
        setCurrentProgram(CurrentProgramData::sourceLibrary, program);
        return;
    }
    // No selection or several selected rows: the current program is cleared, but only if it isn't
    // already.
    if (current->source != CurrentProgramData::sourceNone)
        setCurrentProgram(CurrentProgramData::sourceNone, -1);
}

void ProgramListController::refreshCurrentProgram()
{
    // Clearing first means a single selection always ends in a fresh programChanged, even for the
    // program already current.
    if (CurrentProgramData::getInstance()->source != CurrentProgramData::sourceNone)
        setCurrentProgram(CurrentProgramData::sourceNone, -1);

    const auto& selection = ui::SelectedProgramStatus::getInstance()->getSelection();
    if (selection.size() == 1)
        setCurrentProgram(CurrentProgramData::sourceLibrary, selection.front());
}

void ProgramListController::reorderPrograms(const std::vector<int>& newOrder)
{
    beginTransaction("DragInsert");
    // The copy keeps the sources as they were. In 0,2,3,1,4, row 3 still gets the old program 1,
    // although row 1 is written first.
    const x58316_data::LibraryData before(*library);
    // Positions beyond the library's program count are ignored.
    const int count = std::min((int) newOrder.size(), x58316_data::LibraryData::numPrograms);
    for (int i = 0; i < count; ++i)
    {
        const int source = newOrder[(size_t) i];
        // Rows that keep their program add no undo step.
        if (source != i)
            putProgram(i, before.getProgramData(source));
    }
}

void ProgramListController::copyPrograms(const std::map<int, int>& targetToSource)
{
    beginTransaction("DragCopy");
    const x58316_data::LibraryData before(*library);
    for (const auto& [target, source] : targetToSource)
        putProgram(target, before.getProgramData(source));
}

void ProgramListController::copyPresetPrograms(const std::map<int, int>& targetToPresetProgramCode)
{
    beginTransaction("DragCopyPreset");
    for (const auto& [target, code] : targetToPresetProgramCode)
    {
        // Each code is split into a preset index and a program index within that preset.
        const auto& preset = presetLibrary->getPresetData(ui::PresetProgramCode::presetIndexOf(code));
        putProgram(target, preset.getProgramData(ui::PresetProgramCode::programIndexOf(code)));
    }
}
} // namespace x58316_ui
