#pragma once

#include <juce_core/juce_core.h>

#include <vector>

#include "midi/AnalyzedInformation.h"
#include "midi/CDWXMidi.h"
#include "midi/MidiMessageQueue.h"

namespace x58316_midi
{
// One kind of exchange with the instrument: send a message, wait for one of a
// fixed set of replies within a fixed time, turn the outcome into a
// MidiCommunicationResult.
//
// A task is a stack object of the worker thread that uses it. From
// construction to destruction it listens to `port` and keeps a copy of every
// complete system-exclusive message in its own queue (the MIDI input thread
// appends, the worker thread takes). Each exchange empties the queue before
// it sends, so replies left over from an earlier exchange of the same task
// are never taken for the new one.
class MidiCommunicationTask : public CDWXMidiListener
{
public:
    // Passed as the expected number when any program number or slot will do.
    static constexpr int anyNumber = -1;

    // Listens to `port` (the device manager's) from here on. `port` may be
    // null: nothing is sent then and every exchange times out. `channel` is
    // the instrument's MIDI channel (0-15). The family code is read from the
    // device manager now, so it must be set before tasks are built.
    MidiCommunicationTask(CDWXMidi* port, int channel);
    ~MidiCommunicationTask() override;

    MidiCommunicationTask(const MidiCommunicationTask&) = delete;
    MidiCommunicationTask& operator=(const MidiCommunicationTask&) = delete;

    void handleShortMessage(CDWXMidi* source, const CDWXMidiMessage& message) override;
    void handleSysExMessage(CDWXMidi* source, const CDWXMidiMessage& message) override;

    // The first queued or arriving message whose kind is one of
    // `expectedKinds`, or nothingInformation once `timeoutMilliseconds` have
    // passed. Messages of other kinds are dropped for good. With an
    // `expectedNumber`, a program, user scale or user octave dump carrying
    // another number or slot is dropped too. Sleeps while the queue is
    // empty; worker thread only.
    AnalyzedInformation waitForReply(const std::vector<int>& expectedKinds, juce::uint32 timeoutMilliseconds,
                                     int expectedNumber = anyNumber);

    // While set, every wait for a reply, on any thread, ends at once with
    // nothing, as if its time had run out. The communication manager sets it
    // while it goes as the program ends, so that a background transmission
    // to an instrument that does not answer gives up instead of holding the
    // end of the program back until its time-out.
    static void setRepliesAbandoned(bool abandoned) noexcept;

    // The instrument's MIDI channel; a DeviceInquiry learns it.
    int channel;

protected:
    // Empties the queue, sends `message` whole through the port and waits as
    // waitForReply.
    AnalyzedInformation exchange(const juce::MemoryBlock& message, const std::vector<int>& expectedKinds,
                                 int timeoutMilliseconds, int expectedNumber = anyNumber);

    // Sends a dump request and waits for the dump of kind `dumpKind` carrying
    // `number`, a broken dump or a refusal.
    AnalyzedInformation requestDump(const juce::MemoryBlock& request, int dumpKind, int number,
                                    int timeoutMilliseconds);

    // The result of a dump request: 0 for the awaited dump, else 3 (no
    // reply), 5 (the instrument refused) or 8 (broken dump).
    static int requestResultOf(const AnalyzedInformation& reply, int dumpKind);

    // Sends a dump and waits for the instrument's verdict: 0 when it confirmed
    // the dump, else 3 (no reply), 6 (it refused) or 8 (broken dump).
    //
    // Acknowledgements carry no number, so only their timing tells which dump
    // they answer. One that arrives before this dump has finished going out
    // (a late or repeated answer to an earlier dump) does not answer it. A
    // refusal, though, refuses the write whichever dump it answers: one
    // queued since the task was built or its previous exchange ended keeps
    // this dump from being sent, and one that arrives while it goes out or
    // together with its confirmation wins over the confirmation.
    int sendDump(const juce::MemoryBlock& dump, int timeoutMilliseconds);

    // The instrument family code put into and looked for in every message.
    int getFamilyId() const noexcept { return familyId; }

    midi::MidiMessageQueue queue;
    CDWXMidi* const port;

private:
    // What the port calls in place of the task itself: it is complete from
    // before it is registered until after it is unregistered, so no callback
    // meets the task while a subclass part of it is being built or torn down
    // (the task's own type changes then). Passes messages to the task.
    class PortListener final : public CDWXMidiListener
    {
    public:
        explicit PortListener(MidiCommunicationTask& owner) : task(owner) {}
        void handleSysExMessage(CDWXMidi* source, const CDWXMidiMessage& message) override
        {
            task.MidiCommunicationTask::handleSysExMessage(source, message);
        }

    private:
        MidiCommunicationTask& task;
    };

    bool isAcceptable(const AnalyzedInformation& reply, const std::vector<int>& expectedKinds,
                      int expectedNumber) const;
    // Empties the queue; true when it held a refusal (a data load error).
    bool dropQueuedNotingRefusal();

    const int familyId;
    PortListener portListener { *this };
};
} // namespace x58316_midi
