#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include "data/EditHistoryStep.h"
#include "data/TuneOctData.h"

namespace x58316_action
{
// Replaces one library user octave (notes, Programmer, Comment and hash) with a
// copy of the given one, as loading or receiving a tuning does. Message
// thread only.
class SetTuneOctDataAction : public juce::UndoableAction
{
public:
    static constexpr int sizeInUnits = 180;

    SetTuneOctDataAction(int octaveIndex, const x58316_data::TuneOctData& newTuneOct);
    ~SetTuneOctDataAction() override = default;

    bool perform() override;
    bool undo() override;
    int getSizeInUnits() override { return sizeInUnits; }
    juce::UndoableAction* createCoalescedAction(juce::UndoableAction*) override { return nullptr; }

private:
    const int octaveIndex;
    const x58316_data::TuneOctData newTuneOct;
    x58316_data::TuneOctData oldTuneOct;
    EditHistoryStep historyStep;
};
} // namespace x58316_action
