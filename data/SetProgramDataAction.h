#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include "data/EditHistoryStep.h"
#include "data/ProgramData.h"

namespace x58316_action
{
// Replaces one library program (image, texts and hash) with a copy of the
// given one. Hand it to the application undo manager inside a named
// transaction; the undo manager owns it from then on. Message thread only.
class SetProgramDataAction : public juce::UndoableAction
{
public:
    static constexpr int sizeInUnits = 996;

    SetProgramDataAction(int programIndex, const x58316_data::ProgramData& newProgram);
    ~SetProgramDataAction() override = default;

    bool perform() override;
    bool undo() override;
    int getSizeInUnits() override { return sizeInUnits; }
    juce::UndoableAction* createCoalescedAction(juce::UndoableAction*) override { return nullptr; }

private:
    const int programIndex;
    const x58316_data::ProgramData newProgram;
    x58316_data::ProgramData oldProgram;
    EditHistoryStep historyStep;
};
} // namespace x58316_action
