#pragma once

#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

#include <atomic>

#include "application/ListenerHolder.h"
#include "midi/MidiCommunicationProcess.h"
#include "midi/MidiCommunicationThreadListener.h"

namespace midi
{
// The worker thread "MidiCommunicationThread" of one foreground operation:
// runs the process once and keeps its result. Listeners are told on the
// message thread when the process has returned. Created, started and deleted
// on the message thread.
class MidiCommunicationThread : public juce::Thread,
                                public ListenerHolder<MidiCommunicationThreadListener>,
                                public juce::AsyncUpdater
{
public:
    // The process is not owned and must outlive the thread.
    explicit MidiCommunicationThread(MidiCommunicationProcess& process);
    // Asks the process to stop and blocks until the thread has ended.
    ~MidiCommunicationThread() override;

    // Both kinds of listener: the framework's thread listeners and ours.
    using juce::Thread::addListener;
    using juce::Thread::removeListener;
    using ListenerHolder<MidiCommunicationThreadListener>::addListener;
    using ListenerHolder<MidiCommunicationThreadListener>::removeListener;

    // Starts the thread; false when it cannot be started.
    bool start();

    // Blocks until the thread has ended or the time is up (-1: no limit);
    // true when it has ended (or never ran).
    bool waitForEnd(int timeoutMilliseconds);

    // The process's result, once listeners have been told.
    int getResult() const noexcept { return result.load(); }
    MidiCommunicationProcess& getProcess() const noexcept { return process; }

    void run() override;
    void handleAsyncUpdate() override;

private:
    MidiCommunicationProcess& process;
    std::atomic<int> result { 0 };
    // Signalled as the last step of run, so that waiting can block on it.
    juce::WaitableEvent runEnded { true };
};
} // namespace midi
