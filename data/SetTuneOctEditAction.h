#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <cstdint>

#include "data/EditHistoryStep.h"
#include "data/TuneOctData.h"

namespace x58316_action
{
// Writes the user octave edit buffer into library user octave `octaveIndex` (0 to 5).
// The buffer's 36 bytes are captured when the action is created; perform
// (and redo) copies them back into the buffer and commits it while this
// octave is the selected tuning; otherwise they go into the library's octave
// alone and the buffer, which holds the selected tuning, stays. Undo restores
// the notes and hash and leaves the buffer alone. Perform fails, changing
// nothing, for an index outside 0-5. Message thread only.
class SetTuneOctEditAction : public juce::UndoableAction
{
public:
    static constexpr int sizeInUnits = 128;

    explicit SetTuneOctEditAction(int octaveIndex);
    ~SetTuneOctEditAction() override = default;

    bool perform() override;
    bool undo() override;
    int getSizeInUnits() override { return sizeInUnits; }
    juce::UndoableAction* createCoalescedAction(juce::UndoableAction*) override { return nullptr; }

private:
    const int octaveIndex;
    uint8_t capturedNotes[x58316_data::TuneOctData::notesSize];
    uint8_t oldNotes[x58316_data::TuneOctData::notesSize];
    juce::String oldHash;
    EditHistoryStep historyStep;
};
} // namespace x58316_action
