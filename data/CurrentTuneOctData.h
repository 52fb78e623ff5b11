#pragma once

#include <juce_events/juce_events.h>

#include "application/ListenerHolder.h"
#include "application/Singleton.h"
#include "data/TuneOctData.h"

namespace x58316_data
{
class CurrentTuneOctDataObserver
{
public:
    virtual ~CurrentTuneOctDataObserver() = default;
    virtual void currentTuneOctDataChanged() = 0;
};

// Loads, commits and announces the user-octave edit buffer
// (editTuneOctNotes, TuningEditState.h). Observers hear asynchronously
// after every change and after every perform, undo and redo of the
// application undo manager. The inherited tuning value is not used by the
// edit flow. Message thread only; create it after the undo manager.
class CurrentTuneOctData : public Singleton<CurrentTuneOctData>,
                           public ListenerHolder<CurrentTuneOctDataObserver>,
                           public juce::AsyncUpdater,
                           public juce::DeletedAtShutdown,
                           public juce::ChangeListener,
                           public TuneOctData
{
public:
    CurrentTuneOctData();
    ~CurrentTuneOctData() override;

    void changeListenerCallback(juce::ChangeBroadcaster* source) override;
    void handleAsyncUpdate() override;

    // Library user octave `octaveIndex` (any index outside 0-5 means 0) into
    // the edit buffer, bit 7 of every byte cleared; then changed().
    void loadTuneOct(int octaveIndex);

    // Queues the library's selected user octave to the instrument when live
    // transmission is on, and notifies.
    void changed();

    // Writes the edit buffer (bit 7 cleared) into library user octave
    // `octaveIndex` and rehashes it; its texts stay. Queues the committed
    // notes when live transmission is on. Does not notify. An index outside
    // 0-5 prints a diagnostic and changes nothing (false).
    static bool setTuneOctToTuningList(int octaveIndex);

    // Writes `notes` (36 bytes, bit 7 cleared) into library user octave
    // `octaveIndex` and rehashes it; its texts stay. For a octave other than the
    // selected one: the edit buffer, which holds the selected tuning, is left
    // alone, and nothing is queued or announced. An index outside 0-5 prints
    // a diagnostic and changes nothing (false).
    static bool writeNotesToTuningList(int octaveIndex, const uint8_t* notes);

    // Commits the edit buffer to the selected user octave as the undo
    // transaction "PasteTuneOct". Does not notify.
    static void commitEditBufferAsUndoStep();

    // Edit buffer = the equal-tempered octave, committed to the selected
    // user octave as the undo transaction "PasteTuneOct"; then changed().
    void pasteDefaultTuneOct();
};
} // namespace x58316_data
