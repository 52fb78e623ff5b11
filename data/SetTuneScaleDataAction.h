#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include "data/EditHistoryStep.h"
#include "data/TuneScaleData.h"

namespace x58316_action
{
// Replaces one library user scale (notes, Programmer, Comment and hash) with a
// copy of the given one, as loading or receiving a tuning does. Message
// thread only.
class SetTuneScaleDataAction : public juce::UndoableAction
{
public:
    static constexpr int sizeInUnits = 868;

    SetTuneScaleDataAction(int scaleIndex, const x58316_data::TuneScaleData& newTuneScale);
    ~SetTuneScaleDataAction() override = default;

    bool perform() override;
    bool undo() override;
    int getSizeInUnits() override { return sizeInUnits; }
    juce::UndoableAction* createCoalescedAction(juce::UndoableAction*) override { return nullptr; }

private:
    const int scaleIndex;
    const x58316_data::TuneScaleData newTuneScale;
    x58316_data::TuneScaleData oldTuneScale;
    EditHistoryStep historyStep;
};
} // namespace x58316_action
