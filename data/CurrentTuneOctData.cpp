/*
 * Keeps the user-octave edit buffer in step with the library. loadTuneOct copies a library octave
 * into the buffer, and setTuneOctToTuningList or the undo action writes it back. changed() queues
 * the selected library octave while live transmission is on and then asks observers to refresh.
 * Undo-manager broadcasts trigger the same refresh, and the async updater merges several requests
 * in one message-loop pass into one callback.
 */
#include "data/CurrentTuneOctData.h"

#include <cstdio>
#include <cstring>

#include "application/ApplicationUndoManager.h"
#include "data/CurrentDataHandOver.h"
#include "data/DataCenter.h"
#include "data/SetTuneOctEditAction.h"
#include "data/TuningEditState.h"

namespace x58316_data
{
namespace
{
// Note bytes hold 7-bit values. Masking clears bit 7, so 0x85 becomes 0x05.
constexpr uint8_t sevenBits = 0x7f;

bool isUserOctaveIndex(int index)
{
    return index >= 0 && index < LibraryData::numTuneOcts;
}
} // namespace

CurrentTuneOctData::CurrentTuneOctData()
{
    application::ApplicationUndoManager::getInstance()->addChangeListener(this);
}

CurrentTuneOctData::~CurrentTuneOctData()
{
    cancelPendingUpdate();
    if (application::ApplicationUndoManager::hasInstance())
        application::ApplicationUndoManager::getInstance()->removeChangeListener(this);
}

void CurrentTuneOctData::changeListenerCallback(juce::ChangeBroadcaster*)
{
    triggerAsyncUpdate();
}

void CurrentTuneOctData::handleAsyncUpdate()
{
    notifyListeners([](CurrentTuneOctDataObserver& observer) { observer.currentTuneOctDataChanged(); });
}

void CurrentTuneOctData::loadTuneOct(int octaveIndex)
{
    // An out-of-range index such as 6 or -1 loads user octave 0 instead of failing.
    const auto& source = DataCenter::getInstance()->getLibraryData().getTuneOctData(
        isUserOctaveIndex(octaveIndex) ? octaveIndex : 0);

    // editTuneOctData keeps the library bytes and hash unmasked. editTuneOctNotes is the masked
    // working copy.
    std::memcpy(editTuneOctData.notes, source.notes, TuneOctData::notesSize);
    editTuneOctData.hash = source.hash;

    const auto* bytes = source.getNoteBytes();
    for (int i = 0; i < TuneOctData::notesSize; ++i)
        editTuneOctNotes[i] = bytes[i] & sevenBits;

    changed();
}

void CurrentTuneOctData::changed()
{
    if (tuningLiveTransmitEnabled != 0)
    {
        // Queues the committed library octave, not the uncommitted edit buffer.
        const auto& selected = DataCenter::getInstance()->getLibraryData().getTuneOctData(selectedUserOctaveIndex());
        CurrentDataHandOver::queueCurrentTuneOct(selected);
    }
    triggerAsyncUpdate();
}

bool CurrentTuneOctData::setTuneOctToTuningList(int octaveIndex)
{
    if (! isUserOctaveIndex(octaveIndex))
    {
        std::printf("setTuneOctToTuningList:%03d\n", octaveIndex);
        return false;
    }

    // The buffer is masked in place first, so the buffer, editTuneOctData and the library entry
    // end up with identical bytes and one hash.
    auto* committed = editTuneOctData.getNoteBytes();
    for (int i = 0; i < TuneOctData::notesSize; ++i)
    {
        editTuneOctNotes[i] &= sevenBits;
        committed[i] = editTuneOctNotes[i];
    }
    editTuneOctData.updateHash();

    auto& target = DataCenter::getInstance()->getLibraryData().getTuneOctData(octaveIndex);
    std::memcpy(target.notes, editTuneOctData.notes, TuneOctData::notesSize);
    target.hash = editTuneOctData.hash;

    if (tuningLiveTransmitEnabled != 0)
        CurrentDataHandOver::queueCurrentTuneOct(editTuneOctData);
    return true;
}

bool CurrentTuneOctData::writeNotesToTuningList(int octaveIndex, const uint8_t* notes)
{
    if (! isUserOctaveIndex(octaveIndex))
    {
        std::printf("setTuneOctToTuningList:%03d\n", octaveIndex);
        return false;
    }

    // Writes straight into the library entry. Unlike setTuneOctToTuningList, it neither touches
    // the edit buffer nor queues anything. `notes` must hold notesSize bytes.
    auto& target = DataCenter::getInstance()->getLibraryData().getTuneOctData(octaveIndex);
    auto* bytes = target.getNoteBytes();
    for (int i = 0; i < TuneOctData::notesSize; ++i)
        bytes[i] = notes[i] & sevenBits;
    target.updateHash();
    return true;
}

void CurrentTuneOctData::commitEditBufferAsUndoStep()
{
    auto* undoManager = application::ApplicationUndoManager::getInstance();
    // A fresh transaction makes each paste its own undo step.
    undoManager->beginNewTransaction("PasteTuneOct");
    // The action is built with the octave selected now, and perform takes ownership of it.
    undoManager->perform(new x58316_action::SetTuneOctEditAction(selectedUserOctaveIndex()));
}

void CurrentTuneOctData::pasteDefaultTuneOct()
{
    std::memcpy(editTuneOctNotes, defaultTuneOctNotes, TuneOctData::notesSize);
    commitEditBufferAsUndoStep();
    changed();
}
} // namespace x58316_data
