/*
 * Replaces one library program with a stored copy and restores the replaced one on undo.
 */
#include "data/SetProgramDataAction.h"

#include "data/DataCenter.h"

namespace x58316_action
{
SetProgramDataAction::SetProgramDataAction(int index, const x58316_data::ProgramData& program)
    : programIndex(index), newProgram(program)
{
}

bool SetProgramDataAction::perform()
{
    auto& target = x58316_data::DataCenter::getInstance()->getLibraryData().getProgramData(programIndex);
    // Taken at perform time, not at construction, so an undo after a redo restores what the
    // program held just before.
    oldProgram = target;
    target = newProgram;
    historyStep.performed();
    return true;
}

bool SetProgramDataAction::undo()
{
    x58316_data::DataCenter::getInstance()->getLibraryData().getProgramData(programIndex) = oldProgram;
    historyStep.undone();
    return true;
}
} // namespace x58316_action
