/*
 * Stores a process's progress and texts for the worker thread and passes each change to observers
 * on the message thread through the async updater, so a burst of changes gives one
 * processStateChanged call.
 */
#include "midi/MidiCommunicationProcess.h"

namespace midi
{
MidiCommunicationProcess::~MidiCommunicationProcess()
{
    // Drops a notification still pending, so none is delivered once the process is gone.
    cancelPendingUpdate();
}

void MidiCommunicationProcess::handleAsyncUpdate()
{
    notifyListeners([](MidiCommunicationProcessObserver& observer) { observer.processStateChanged(); });
}

void MidiCommunicationProcess::setProgress(float value)
{
    progress.store(value);
    stateChanged();
}

void MidiCommunicationProcess::setStatus(const juce::String& text)
{
    const juce::ScopedLock sl(lock);
    status = text;
    stateChanged();
}

void MidiCommunicationProcess::setDetail(const juce::String& text)
{
    const juce::ScopedLock sl(lock);
    detail = text;
    stateChanged();
}

juce::String MidiCommunicationProcess::getStatus() const
{
    const juce::ScopedLock sl(lock);
    return status;
}

juce::String MidiCommunicationProcess::getDetail() const
{
    const juce::ScopedLock sl(lock);
    return detail;
}

bool MidiCommunicationProcess::isCancelRequested() const
{
    const auto* runningThread = thread.load();
    // With no thread set, nobody can ask for a cancel, so this reads false.
    return runningThread != nullptr && runningThread->threadShouldExit();
}

void MidiCommunicationProcess::stateChanged()
{
    // Observers change only while the process is not running, so reading
    // their number here needs no lock.
    if (getNumListeners() > 0)
        triggerAsyncUpdate();
}
} // namespace midi
