/*
 * Undoable reset of one library program. perform saves the whole program, then overwrites only its
 * image and hash with the initial image and its cached hash. undo puts the saved copy back. Both
 * then report to the history step.
 */
#include "data/InitializeProgramDataAction.h"

#include <cstring>

#include "data/DataCenter.h"
#include "data/DefaultHashes.h"

namespace x58316_action
{
InitializeProgramDataAction::InitializeProgramDataAction(int index) : programIndex(index) {}

bool InitializeProgramDataAction::perform()
{
    auto& target = x58316_data::DataCenter::getInstance()->getLibraryData().getProgramData(programIndex);
    // Taken on every perform, so a redo saves the state current at that moment.
    oldProgram = target;
    std::memcpy(target.image, x58316_data::initProgramImage, x58316_data::ProgramData::imageSize);
    target.hash = x58316_data::initialProgramImageHash();
    historyStep.performed();
    return true;
}

bool InitializeProgramDataAction::undo()
{
    x58316_data::DataCenter::getInstance()->getLibraryData().getProgramData(programIndex) = oldProgram;
    historyStep.undone();
    return true;
}
} // namespace x58316_action
