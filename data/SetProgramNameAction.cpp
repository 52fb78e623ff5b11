/*
 * Renames one library program. Undo copies back the whole program captured at construction, not
 * only its name.
 */
#include "data/SetProgramNameAction.h"

#include "data/DataCenter.h"

namespace x58316_action
{
SetProgramNameAction::SetProgramNameAction(int index, const x58316_data::ProgramData& program, const std::string& name)
    : programIndex(index), oldProgram(program), newName(name)
{
}

bool SetProgramNameAction::perform()
{
    x58316_data::DataCenter::getInstance()->getLibraryData().getProgramData(programIndex).setProgramName(newName);
    historyStep.performed();
    return true;
}

bool SetProgramNameAction::undo()
{
    // The copy dates from construction, so redo followed by undo also returns the program to that
    // state.
    x58316_data::DataCenter::getInstance()->getLibraryData().getProgramData(programIndex) = oldProgram;
    historyStep.undone();
    return true;
}
} // namespace x58316_action
