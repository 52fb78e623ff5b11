/*
 * Pastes a block of note bytes into a user octave or user scale as one undoable step. UserTuning
 * names the target, and selected() reads the editor's global selection. If the target is the
 * tuning in the editor, the notes go through its edit buffer and an edit action, then the
 * current-tuning object is told it changed. Otherwise a copy of the library tuning with the new
 * notes goes to a data action.
 */
#include "data/UserTuning.h"

#include <cstring>

#include "application/ApplicationUndoManager.h"
#include "data/CurrentTuneOctData.h"
#include "data/CurrentTuneScaleData.h"
#include "data/DataCenter.h"
#include "data/SetTuneOctDataAction.h"
#include "data/SetTuneOctEditAction.h"
#include "data/SetTuneScaleDataAction.h"
#include "data/SetTuneScaleEditAction.h"
#include "data/TuningEditState.h"

namespace x58316_data
{
namespace
{
constexpr uint8_t sevenBits = 0x7f;

// Each paste begins its own named transaction, so it undoes as one step. The JUCE undo manager
// takes ownership of the action.
bool perform(const char* transactionName, juce::UndoableAction* action)
{
    auto* undoManager = application::ApplicationUndoManager::getInstance();
    undoManager->beginNewTransaction(transactionName);
    return undoManager->perform(action);
}

// Through the edit buffer, which holds this tuning: the buffer is as it was
// when the step is refused.
template <typename EditAction, size_t bufferSize>
bool pasteThroughEditBuffer(uint8_t (&buffer)[bufferSize], const uint8_t* notes, const char* transactionName,
                            int index)
{
    // notes must hold at least bufferSize bytes. The old contents are kept so that a refused
    // action leaves the buffer as it was.
    uint8_t previous[bufferSize];
    std::memcpy(previous, buffer, bufferSize);
    std::memcpy(buffer, notes, bufferSize);
    // The action is created only after the buffer holds the new notes.
    if (perform(transactionName, new EditAction(index)))
        return true;
    std::memcpy(buffer, previous, bufferSize);
    return false;
}

// Beside the edit buffer, which holds another tuning: the library's tuning
// with the new notes replaces it whole, its texts unchanged.
template <typename DataAction, typename Tuning>
bool pasteBesideEditBuffer(const Tuning& current, const uint8_t* notes, const char* transactionName, int index)
{
    // Copying the library tuning keeps its information texts. Each pasted byte is masked to 7
    // bits, and the hash is recomputed because the notes are written directly.
    Tuning pasted = current;
    auto* bytes = pasted.getNoteBytes();
    for (int i = 0; i < Tuning::notesSize; ++i)
        bytes[i] = notes[i] & sevenBits;
    pasted.updateHash();
    return perform(transactionName, new DataAction(index, pasted));
}
} // namespace

UserTuning UserTuning::selected()
{
    if (isUserOctaveSelected())
        return { true, selectedUserOctaveIndex() };
    return { false, selectedUserScaleIndex() };
}

bool UserTuning::isSelected() const
{
    const auto now = selected();
    // Matches only when both the kind and the index agree with the editor's current selection.
    return now.isOctave == isOctave && now.index == index;
}

bool pasteUserTuningNotes(const UserTuning& tuning, const uint8_t* notes)
{
    auto& library = DataCenter::getInstance()->getLibraryData();
    if (tuning.isOctave)
    {
        if (! tuning.isSelected())
            return pasteBesideEditBuffer<x58316_action::SetTuneOctDataAction>(library.getTuneOctData(tuning.index),
                                                                             notes, "PasteTuneOct", tuning.index);
        if (! pasteThroughEditBuffer<x58316_action::SetTuneOctEditAction>(editTuneOctNotes, notes, "PasteTuneOct",
                                                                          tuning.index))
            return false;
        // The editor's current octave is notified only after the action has succeeded.
        CurrentTuneOctData::getInstance()->changed();
        return true;
    }
    if (! tuning.isSelected())
        return pasteBesideEditBuffer<x58316_action::SetTuneScaleDataAction>(library.getTuneScaleData(tuning.index),
                                                                           notes, "PasteTuneScale", tuning.index);
    if (! pasteThroughEditBuffer<x58316_action::SetTuneScaleEditAction>(editTuneScaleNotes, notes, "PasteTuneScale",
                                                                        tuning.index))
        return false;
    // The editor's current scale is notified only after the action has succeeded.
    CurrentTuneScaleData::getInstance()->changed();
    return true;
}
} // namespace x58316_data
