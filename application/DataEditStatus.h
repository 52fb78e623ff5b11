#pragma once

#include <juce_events/juce_events.h>

#include <cstdint>

#include "application/ListenerHolder.h"
#include "application/Singleton.h"

namespace application
{
class DataEditStatusListener
{
public:
    virtual void dataEditStatusChanged(const bool& edited) = 0;
    virtual ~DataEditStatusListener() = default;
};

// Whether the document differs from the last saved, opened or new state.
// Listeners hear about changes asynchronously on the message thread; several
// changes before delivery give one call with the value current at delivery.
//
// The undoable edit actions report where the undo history stands as they are
// performed and undone; the document counts as unedited exactly while the
// history stands where it stood at the last markSaved(). Message thread only.
class DataEditStatus : public Singleton<DataEditStatus>,
                       public ListenerHolder<DataEditStatusListener>,
                       public juce::AsyncUpdater,
                       public juce::DeletedAtShutdown
{
public:
    // Identifies one state of the undo history: the action applied last, by
    // its unique number, or noActionApplied.
    using HistoryPosition = uint64_t;
    static constexpr HistoryPosition noActionApplied = 0;

    ~DataEditStatus() override;

    void setEdited(bool newEdited);
    bool isEdited() const noexcept { return edited; }

    // Saving, opening and New call this once the document equals its file
    // (or the new state): the mark is cleared, and it stays cleared exactly
    // while the undo history stands at the current position.
    void markSaved();

    // As markSaved, for a save of the document as it stood at an earlier
    // position of the history (where it stood when Save As was given): the
    // document counts as unedited exactly while the history stands there.
    void markSavedAt(HistoryPosition position);

    // Called by the edit actions after each perform and undo; sets the mark
    // unless the history is back at the position of the last markSaved().
    void historyMovedTo(HistoryPosition position);

    HistoryPosition getHistoryPosition() const noexcept { return historyPosition; }

    void handleAsyncUpdate() override;

private:
    bool edited = false;
    HistoryPosition historyPosition = noActionApplied;
    HistoryPosition savedPosition = noActionApplied;
};
} // namespace application
