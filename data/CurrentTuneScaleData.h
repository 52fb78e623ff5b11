#pragma once

#include <juce_events/juce_events.h>

#include "application/ListenerHolder.h"
#include "application/Singleton.h"
#include "data/TuneScaleData.h"

namespace x58316_data
{
class CurrentTuneScaleDataObserver
{
public:
    virtual ~CurrentTuneScaleDataObserver() = default;
    virtual void currentTuneScaleDataChanged() = 0;
};

// Loads, commits and announces the user-scale edit buffer
// (editTuneScaleNotes, TuningEditState.h). Observers hear asynchronously
// after every change and after every perform, undo and redo of the
// application undo manager. The inherited tuning value is not used by the
// edit flow. Message thread only; create it after the undo manager.
class CurrentTuneScaleData : public Singleton<CurrentTuneScaleData>,
                             public ListenerHolder<CurrentTuneScaleDataObserver>,
                             public juce::AsyncUpdater,
                             public juce::DeletedAtShutdown,
                             public juce::ChangeListener,
                             public TuneScaleData
{
public:
    CurrentTuneScaleData();
    ~CurrentTuneScaleData() override;

    void changeListenerCallback(juce::ChangeBroadcaster* source) override;
    void handleAsyncUpdate() override;

    // Library user scale `scaleIndex` (any index outside 0-5 means 0) into
    // the edit buffer, bit 7 of every byte cleared; then changed().
    void loadTuneScale(int scaleIndex);

    // Queues the library's selected user scale to the instrument when live
    // transmission is on, and notifies.
    void changed();

    // Writes the edit buffer (bit 7 cleared) into library user scale
    // `scaleIndex` and rehashes it; its texts stay. Queues the committed
    // notes when live transmission is on. Does not notify. An index outside
    // 0-5 prints a diagnostic and changes nothing (false).
    static bool setTuneScaleToTuningList(int scaleIndex);

    // Writes `notes` (384 bytes, bit 7 cleared) into library user scale
    // `scaleIndex` and rehashes it; its texts stay. For a scale other than the
    // selected one: the edit buffer, which holds the selected tuning, is left
    // alone, and nothing is queued or announced. An index outside 0-5 prints
    // a diagnostic and changes nothing (false).
    static bool writeNotesToTuningList(int scaleIndex, const uint8_t* notes);

    // Edit buffer = tuning template `templateIndex` (0-22), committed to the
    // selected user scale as the undo transaction "PasteTuneScale". Does not
    // call changed(): the caller does. Any other index changes nothing
    // (false).
    bool pasteTuningTemplate(int templateIndex);

    // Commits the edit buffer to the selected user scale as the undo
    // transaction "PasteTuneScale". Does not notify.
    static void commitEditBufferAsUndoStep();
};
} // namespace x58316_data
