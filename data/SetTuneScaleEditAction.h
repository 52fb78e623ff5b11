#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <cstdint>

#include "data/EditHistoryStep.h"
#include "data/TuneScaleData.h"

namespace x58316_action
{
// Writes the user scale edit buffer into library user scale `scaleIndex` (0 to 5).
// The buffer's 384 bytes are captured when the action is created; perform
// (and redo) copies them back into the buffer and commits it while this
// scale is the selected tuning; otherwise they go into the library's scale
// alone and the buffer, which holds the selected tuning, stays. Undo restores
// the notes and hash and leaves the buffer alone. Perform fails, changing
// nothing, for an index outside 0-5. Message thread only.
class SetTuneScaleEditAction : public juce::UndoableAction
{
public:
    static constexpr int sizeInUnits = 820;

    explicit SetTuneScaleEditAction(int scaleIndex);
    ~SetTuneScaleEditAction() override = default;

    bool perform() override;
    bool undo() override;
    int getSizeInUnits() override { return sizeInUnits; }
    juce::UndoableAction* createCoalescedAction(juce::UndoableAction*) override { return nullptr; }

private:
    const int scaleIndex;
    uint8_t capturedNotes[x58316_data::TuneScaleData::notesSize];
    uint8_t oldNotes[x58316_data::TuneScaleData::notesSize];
    juce::String oldHash;
    EditHistoryStep historyStep;
};
} // namespace x58316_action
