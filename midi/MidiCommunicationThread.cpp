/*
 * Runs one MidiCommunicationProcess on its own thread and reports its end on the message thread.
 * start resets runEnded; run stores the process's result, posts an async update, then signals
 * runEnded; handleAsyncUpdate tells the listeners, who can then read getResult.
 */
#include "midi/MidiCommunicationThread.h"

namespace midi
{
MidiCommunicationThread::MidiCommunicationThread(MidiCommunicationProcess& processToRun)
    : juce::Thread("MidiCommunicationThread"), process(processToRun)
{
    // Signalled while no run is pending, so a wait that reaches the event before any start returns
    // at once.
    runEnded.signal();
}

MidiCommunicationThread::~MidiCommunicationThread()
{
    // run uses the members of this class: end it before they go.
    signalThreadShouldExit();
    waitForEnd(-1);
    // Comes after the join, so the update that run posted cannot reach a destroyed object.
    cancelPendingUpdate();
}

bool MidiCommunicationThread::start()
{
    if (isThreadRunning())
        return false;
    runEnded.reset();
    if (startThread())
        return true;
    // startThread failed and run will never signal, so the event is signalled here to keep waiters
    // from blocking.
    runEnded.signal();
    return false;
}

bool MidiCommunicationThread::waitForEnd(int timeoutMilliseconds)
{
    if (!isThreadRunning())
        return true;

    const auto start = juce::Time::getMillisecondCounter();
    if (!runEnded.wait(timeoutMilliseconds))
        return false;

    // run has returned; only the framework's last bookkeeping remains.
    if (timeoutMilliseconds < 0)
        return waitForThreadToExit(-1);
    const int elapsed = (int) (juce::Time::getMillisecondCounter() - start);
    // Only the time left goes to the join: with 1000 ms asked and the event after 300 ms, 700 ms
    // remain, and past the limit this becomes 0.
    return waitForThreadToExit(juce::jmax(0, timeoutMilliseconds - elapsed));
}

void MidiCommunicationThread::run()
{
    process.setThread(this);
    // Stored before the update is posted, so a listener reading getResult sees this value.
    result.store(process.run());
    triggerAsyncUpdate();
    runEnded.signal();
}

void MidiCommunicationThread::handleAsyncUpdate()
{
    notifyListeners([](MidiCommunicationThreadListener& listener) { listener.communicationThreadFinished(); });
}
} // namespace midi
