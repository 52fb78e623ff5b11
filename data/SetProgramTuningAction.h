#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <cstdint>

#include "data/EditHistoryStep.h"
#include "data/ProgramData.h"

namespace x58316_action
{
// Sets the Scale Set byte of one library program. Undo puts back the whole
// program given as the old one, so create the action from a copy of the
// library program immediately before handing it to the undo manager.
// Message thread only.
class SetProgramTuningAction : public juce::UndoableAction
{
public:
    static constexpr int sizeInUnits = 502;

    SetProgramTuningAction(int programIndex, const x58316_data::ProgramData& oldProgram, uint8_t scaleSet);
    ~SetProgramTuningAction() override = default;

    bool perform() override;
    bool undo() override;
    int getSizeInUnits() override { return sizeInUnits; }
    juce::UndoableAction* createCoalescedAction(juce::UndoableAction*) override { return nullptr; }

private:
    const int programIndex;
    const x58316_data::ProgramData oldProgram;
    const uint8_t scaleSet;
    EditHistoryStep historyStep;
};
} // namespace x58316_action
