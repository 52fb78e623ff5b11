#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include "data/EditHistoryStep.h"
#include "data/ProgramData.h"

namespace x58316_action
{
// Resets the image of one library program to the initial program; its
// Programmer and Comment stay. Message thread only.
class InitializeProgramDataAction : public juce::UndoableAction
{
public:
    static constexpr int sizeInUnits = 500;

    explicit InitializeProgramDataAction(int programIndex);
    ~InitializeProgramDataAction() override = default;

    bool perform() override;
    bool undo() override;
    int getSizeInUnits() override { return sizeInUnits; }
    juce::UndoableAction* createCoalescedAction(juce::UndoableAction*) override { return nullptr; }

private:
    const int programIndex;
    x58316_data::ProgramData oldProgram;
    EditHistoryStep historyStep;
};
} // namespace x58316_action
