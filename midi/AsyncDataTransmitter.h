#pragma once

#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

#include "midi/InstrumentDataCopy.h"

namespace x58316_midi
{
// Sends one kind of data to the instrument's edit buffer in the background,
// without making anyone wait. A hand-over copies the data into the one
// pending slot (the latest data wins) and wakes the thread; the thread sends
// what is pending, one transmission at a time, and drops failures silently.
//
// The thread starts at the first hand-over and then waits for the next one
// until it is stopped, so a hand-over can never arrive while the thread is
// ending: the last data handed over is always sent.
//
// Hand-overs and stopping happen on the message thread. The class that
// implements transmit must call stopAndWait in its destructor, since the
// thread calls transmit until it has ended.
template <class DataType>
class AsyncDataTransmitter : public juce::Thread, public juce::AsyncUpdater
{
public:
    ~AsyncDataTransmitter() override
    {
        // The implementing class has stopped the thread already.
        jassert(!isThreadRunning());
        stopAndWait();
        cancelPendingUpdate();
    }

    // Copies what goes to the instrument into the pending slot, replacing
    // anything still pending, and makes sure the thread is running. Takes a
    // short lock only; never waits for the instrument.
    void handOver(const DataType& data)
    {
        {
            const juce::ScopedLock sl(dataLock);
            copyInstrumentParts(data, pendingData);
            pending = true;
        }

        if (isThreadRunning())
        {
            notify();
            return;
        }

        runEnded.reset();
        startThread();
    }

    // Drops what is pending, asks the thread to end and blocks until it has
    // ended. A transmission in progress is finished first, which can take
    // several seconds. A later hand-over starts the thread again.
    void stopAndWait()
    {
        {
            const juce::ScopedLock sl(dataLock);
            pending = false;
        }

        if (!isThreadRunning())
            return;

        signalThreadShouldExit();
        notify();
        runEnded.wait(-1);
        // run has returned; only the framework's last bookkeeping remains.
        waitForThreadToExit(-1);
    }

    bool isPending() const
    {
        const juce::ScopedLock sl(dataLock);
        return pending;
    }

    void run() override
    {
        while (!threadShouldExit())
        {
            if (!takePendingData())
            {
                wait(-1);
                continue;
            }

            if (transmit(sendingData) != 0)
                triggerAsyncUpdate();
        }
        runEnded.signal();
    }

    // A failed transmission is not reported, logged or retried.
    void handleAsyncUpdate() override {}

protected:
    explicit AsyncDataTransmitter(const juce::String& threadName) : juce::Thread(threadName) {}

    // Transmitter thread. Sends the data to the instrument's edit buffer and
    // returns the result code (0 for success).
    virtual int transmit(const DataType& data) = 0;

private:
    bool takePendingData()
    {
        const juce::ScopedLock sl(dataLock);
        if (!pending)
            return false;
        pending = false;
        copyInstrumentParts(pendingData, sendingData);
        return true;
    }

    bool pending = false;
    DataType pendingData;
    // Touched by the transmitter thread only.
    DataType sendingData;
    // Guards pending and pendingData; held only while copying.
    juce::CriticalSection dataLock;
    // Signalled as the last step of run, so that stopping can block on it.
    juce::WaitableEvent runEnded { true };
};
} // namespace x58316_midi
