#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <string>

#include "data/EditHistoryStep.h"
#include "data/ProgramData.h"

namespace x58316_action
{
// Renames one library program. Undo puts back the whole program given as
// the old one, so create the action from a copy of the library program
// immediately before handing it to the undo manager. Message thread only.
class SetProgramNameAction : public juce::UndoableAction
{
public:
    static constexpr int sizeInUnits = 520;

    SetProgramNameAction(int programIndex, const x58316_data::ProgramData& oldProgram, const std::string& newName);
    ~SetProgramNameAction() override = default;

    bool perform() override;
    bool undo() override;
    int getSizeInUnits() override { return sizeInUnits; }
    juce::UndoableAction* createCoalescedAction(juce::UndoableAction*) override { return nullptr; }

private:
    const int programIndex;
    const x58316_data::ProgramData oldProgram;
    const std::string newName;
    EditHistoryStep historyStep;
};
} // namespace x58316_action
