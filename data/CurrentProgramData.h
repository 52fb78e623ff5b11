#pragma once

#include <juce_events/juce_events.h>

#include "application/ListenerHolder.h"
#include "application/Singleton.h"
#include "data/ProgramData.h"

namespace x58316_data
{
class CurrentProgramDataObserver
{
public:
    virtual ~CurrentProgramDataObserver() = default;
    virtual void currentProgramDataChanged() = 0;
};

// The single program the user is looking at: a library program, a program
// of a preset, or none. Callers write the three fields and then call
// programChanged(), which sends the program to the instrument in the
// background. Observers hear asynchronously after every programChanged()
// and, while a library program is current, after every change of the
// library. Message thread only; create it after the undo manager and the
// program selection.
class CurrentProgramData : public Singleton<CurrentProgramData>,
                           public ListenerHolder<CurrentProgramDataObserver>,
                           public juce::AsyncUpdater,
                           public juce::DeletedAtShutdown,
                           public juce::ChangeListener
{
public:
    static constexpr int sourceNone = 0;
    static constexpr int sourceLibrary = 1;
    static constexpr int sourcePreset = 2;

    // A library program when exactly one program is selected, otherwise none.
    CurrentProgramData();
    ~CurrentProgramData() override;

    // The current program, or the default program when there is none or an
    // index is too large. The reference stays valid until the library or
    // the preset list is replaced.
    const ProgramData& getProgram() const;

    // Hands the current program (if any) to the instrument's background
    // transmitter, unless a foreground operation has suspended it, and
    // notifies the observers.
    void programChanged();

    // After the whole library was replaced: notifies when a library program
    // is current.
    void libraryChanged();

    void changeListenerCallback(juce::ChangeBroadcaster* source) override;
    void handleAsyncUpdate() override;

    int source = sourceNone;
    int presetIndex = -1;  // source 2 only
    int programIndex = -1; // 0-99 for sources 1 and 2
};
} // namespace x58316_data
