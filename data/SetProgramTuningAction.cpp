/*
 * Writes one program's Scale Set byte into its image. Undo puts back the whole program copy taken
 * at construction, hash included.
 */
#include "data/SetProgramTuningAction.h"

#include "data/DataCenter.h"

namespace x58316_action
{
SetProgramTuningAction::SetProgramTuningAction(int index, const x58316_data::ProgramData& program, uint8_t value)
    : programIndex(index), oldProgram(program), scaleSet(value)
{
}

bool SetProgramTuningAction::perform()
{
    auto& target = x58316_data::DataCenter::getInstance()->getLibraryData().getProgramData(programIndex);
    target.image[x58316_data::ProgramData::scaleSetOffset] = scaleSet;
    // Called after the byte is written, so the stored hash follows the changed image.
    target.updateHash();
    historyStep.performed();
    return true;
}

bool SetProgramTuningAction::undo()
{
    x58316_data::DataCenter::getInstance()->getLibraryData().getProgramData(programIndex) = oldProgram;
    historyStep.undone();
    return true;
}
} // namespace x58316_action
