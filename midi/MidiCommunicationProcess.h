#pragma once

#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

#include <atomic>

#include "application/ListenerHolder.h"
#include "midi/MidiCommunicationProcessObserver.h"

namespace midi
{
// One operation against the instrument, run once on a worker thread: it
// chains the exchanges, reports its progress and texts, and returns a result
// code (0 for success, see x58316_midi::MidiCommunicationResult).
//
// Observers are added and removed on the message thread while the process is
// not running; they hear about changes on the message thread, several changes
// giving one notification. A process without observers triggers no
// notification, so it may be run and deleted on any thread.
class MidiCommunicationProcess : public ListenerHolder<MidiCommunicationProcessObserver>,
                                 public juce::AsyncUpdater
{
public:
    MidiCommunicationProcess() = default;
    ~MidiCommunicationProcess() override;

    MidiCommunicationProcess(const MidiCommunicationProcess&) = delete;
    MidiCommunicationProcess& operator=(const MidiCommunicationProcess&) = delete;

    // Worker thread. Returns the result code.
    virtual int run() = 0;
    virtual bool isSuccess(int result) = 0;
    // The progress window's title.
    virtual juce::String getTitle() = 0;
    // Whether the progress window offers Cancel.
    virtual bool isCancellable() = 0;

    void handleAsyncUpdate() override;

    // 0 to 1.
    void setProgress(float value);
    float getProgress() const noexcept { return progress.load(); }

    void setStatus(const juce::String& text);
    void setDetail(const juce::String& text);
    juce::String getStatus() const;
    juce::String getDetail() const;

    // The thread that runs the process (not owned); its exit request is the
    // process's cancel request.
    void setThread(juce::Thread* runningThread) noexcept { thread.store(runningThread); }
    juce::Thread* getThread() const noexcept { return thread.load(); }
    bool isCancelRequested() const;

private:
    void stateChanged();

    std::atomic<float> progress { 0.0f };
    // Guards status and detail.
    mutable juce::CriticalSection lock;
    juce::String status;
    juce::String detail;
    std::atomic<juce::Thread*> thread { nullptr };
};
} // namespace midi
