/*
 * Keeps the user-scale edit buffer in step with the library. loadTuneScale fills the buffer from a
 * library scale, and setTuneScaleToTuningList writes it back. pasteTuningTemplate replaces the
 * buffer with a template as an undo step. changed() queues the selected library scale while live
 * transmission is on. Observers are notified asynchronously after changed() and after each
 * undo-manager broadcast, so one callback can cover several changes.
 */
#include "data/CurrentTuneScaleData.h"

#include <cstdio>
#include <cstring>

#include "application/ApplicationUndoManager.h"
#include "data/CurrentDataHandOver.h"
#include "data/DataCenter.h"
#include "data/SetTuneScaleEditAction.h"
#include "data/TuningEditState.h"
#include "data/TuningTemplates.h"

namespace x58316_data
{
namespace
{
// Masks each note byte to 7 bits, so 0xC0 becomes 0x40.
constexpr uint8_t sevenBits = 0x7f;

bool isUserScaleIndex(int index)
{
    return index >= 0 && index < LibraryData::numTuneScales;
}
} // namespace

CurrentTuneScaleData::CurrentTuneScaleData()
{
    application::ApplicationUndoManager::getInstance()->addChangeListener(this);
}

CurrentTuneScaleData::~CurrentTuneScaleData()
{
    cancelPendingUpdate();
    if (application::ApplicationUndoManager::hasInstance())
        application::ApplicationUndoManager::getInstance()->removeChangeListener(this);
}

void CurrentTuneScaleData::changeListenerCallback(juce::ChangeBroadcaster*)
{
    triggerAsyncUpdate();
}

void CurrentTuneScaleData::handleAsyncUpdate()
{
    notifyListeners([](CurrentTuneScaleDataObserver& observer) { observer.currentTuneScaleDataChanged(); });
}

void CurrentTuneScaleData::loadTuneScale(int scaleIndex)
{
    // Any index outside the user scales falls back to scale 0.
    const auto& source = DataCenter::getInstance()->getLibraryData().getTuneScaleData(
        isUserScaleIndex(scaleIndex) ? scaleIndex : 0);

    std::memcpy(editTuneScaleData.notes, source.notes, TuneScaleData::notesSize);
    editTuneScaleData.hash = source.hash;

    const auto* bytes = source.getNoteBytes();
    // Only the working copy is masked. editTuneScaleData keeps the library bytes and hash as
    // loaded.
    for (int i = 0; i < TuneScaleData::notesSize; ++i)
        editTuneScaleNotes[i] = bytes[i] & sevenBits;

    changed();
}

void CurrentTuneScaleData::changed()
{
    if (tuningLiveTransmitEnabled != 0)
    {
        // Queues the library's committed scale, so unsaved edits in the buffer are not
        // transmitted.
        const auto& selected = DataCenter::getInstance()->getLibraryData().getTuneScaleData(selectedUserScaleIndex());
        CurrentDataHandOver::queueCurrentTuneScale(selected);
    }
    triggerAsyncUpdate();
}

bool CurrentTuneScaleData::setTuneScaleToTuningList(int scaleIndex)
{
    if (! isUserScaleIndex(scaleIndex))
    {
        std::printf("setTuneScaleToTuningList:%03d\n", scaleIndex);
        return false;
    }

    // Masking the buffer in place before copying keeps the buffer, editTuneScaleData and the
    // library entry byte-identical under one hash.
    auto* committed = editTuneScaleData.getNoteBytes();
    for (int i = 0; i < TuneScaleData::notesSize; ++i)
    {
        editTuneScaleNotes[i] &= sevenBits;
        committed[i] = editTuneScaleNotes[i];
    }
    editTuneScaleData.updateHash();

    auto& target = DataCenter::getInstance()->getLibraryData().getTuneScaleData(scaleIndex);
    std::memcpy(target.notes, editTuneScaleData.notes, TuneScaleData::notesSize);
    target.hash = editTuneScaleData.hash;

    // Queues the freshly committed data but triggers no observer update.
    if (tuningLiveTransmitEnabled != 0)
        CurrentDataHandOver::queueCurrentTuneScale(editTuneScaleData);
    return true;
}

bool CurrentTuneScaleData::writeNotesToTuningList(int scaleIndex, const uint8_t* notes)
{
    if (! isUserScaleIndex(scaleIndex))
    {
        std::printf("setTuneScaleToTuningList:%03d\n", scaleIndex);
        return false;
    }

    auto& target = DataCenter::getInstance()->getLibraryData().getTuneScaleData(scaleIndex);
    auto* bytes = target.getNoteBytes();
    // The caller's bytes are masked on the way in, and the caller's array itself is left
    // unchanged. It must hold notesSize bytes.
    for (int i = 0; i < TuneScaleData::notesSize; ++i)
        bytes[i] = notes[i] & sevenBits;
    target.updateHash();
    return true;
}

bool CurrentTuneScaleData::pasteTuningTemplate(int templateIndex)
{
    // Rejects a negative or too-large template index without touching the buffer.
    if (templateIndex < 0 || templateIndex >= numTuningTemplates)
        return false;

    std::memcpy(editTuneScaleNotes, tuningTemplates[templateIndex], TuneScaleData::notesSize);
    // No changed() call here: observers learn of the paste from the undo manager's broadcast after
    // perform.
    commitEditBufferAsUndoStep();
    return true;
}

void CurrentTuneScaleData::commitEditBufferAsUndoStep()
{
    auto* undoManager = application::ApplicationUndoManager::getInstance();
    // A fresh transaction makes each paste its own undo step. perform takes ownership of the
    // action, which is built for the scale selected now.
    undoManager->beginNewTransaction("PasteTuneScale");
    undoManager->perform(new x58316_action::SetTuneScaleEditAction(selectedUserScaleIndex()));
}
} // namespace x58316_data
