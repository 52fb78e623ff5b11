/*
 * Carries out request-and-reply exchanges with the instrument from a worker thread: the port's
 * input thread copies each system-exclusive message into the task's queue, and the worker sends,
 * then drains and analyses that queue until an expected reply comes or the deadline passes.
 * sendDump and requestDump build on exchange and waitForReply and turn the reply kind into a
 * result code. A process-wide flag lets every wait end early.
 */
#include "midi/MidiCommunicationTask.h"

#include <algorithm>
#include <atomic>

#include "midi/AnalyzedKind.h"
#include "midi/MessageAnalysis.h"
#include "midi/MidiCommunicationResult.h"
#include "midi/MidiDeviceManager.h"

namespace x58316_midi
{
namespace
{
// One flag for all tasks, read by every waiting worker thread, hence atomic.
std::atomic<bool> repliesAbandoned { false };
// How late an abandoned wait may notice it.
constexpr int abandonCheckMilliseconds = 20;

// Written once at start-up before any task exists; only read here.
int instrumentFamilyId()
{
    if (!midi::MidiDeviceManager::hasInstance())
        return -1;
    return midi::MidiDeviceManager::getInstance()->familyId;
}

bool carriesNumber(int kind)
{
    return kind == AnalyzedKind::ProgramDump || kind == AnalyzedKind::TuneScaleDump
           || kind == AnalyzedKind::TuneOctDump;
}
} // namespace

MidiCommunicationTask::MidiCommunicationTask(CDWXMidi* portToUse, int channelToUse)
    : channel(channelToUse), port(portToUse), familyId(instrumentFamilyId())
{
    if (port != nullptr)
        port->addListener(&portListener);
}

MidiCommunicationTask::~MidiCommunicationTask()
{
    // Under the port's listener lock: once this returns no callback can reach
    // the queue.
    if (port != nullptr)
        port->removeListener(&portListener);
}

void MidiCommunicationTask::handleShortMessage(CDWXMidi*, const CDWXMidiMessage&)
{
}

void MidiCommunicationTask::handleSysExMessage(CDWXMidi*, const CDWXMidiMessage& message)
{
    // Runs on the MIDI input thread and only appends; short messages are discarded above, so only
    // system-exclusive data ever reaches a wait.
    queue.push(message);
}

void MidiCommunicationTask::setRepliesAbandoned(bool abandoned) noexcept
{
    repliesAbandoned.store(abandoned);
}

AnalyzedInformation MidiCommunicationTask::waitForReply(const std::vector<int>& expectedKinds,
                                                        juce::uint32 timeoutMilliseconds, int expectedNumber)
{
    const juce::uint32 start = juce::Time::getMillisecondCounter();
    CDWXMidiMessage message;

    for (;;)
    {
        // Queued messages are examined before the deadline check, so a reply already waiting is
        // returned even with a zero time-out.
        while (queue.popFront(message))
        {
            auto reply = analyzeMessage(message.getBytes(), message.getLength(), familyId);
            if (isAcceptable(reply, expectedKinds, expectedNumber))
                return reply;
        }

        // Unsigned subtraction stays correct when the millisecond counter wraps around.
        const juce::uint32 elapsed = juce::Time::getMillisecondCounter() - start;
        if (elapsed >= timeoutMilliseconds || repliesAbandoned.load())
            return nothingInformation;
        // Sleeps at most 20 ms so the abandon flag is seen promptly: with a 1000 ms time-out and
        // 990 ms gone it waits 10 ms, with 100 ms gone it waits 20 ms and loops.
        queue.waitForMessage(juce::jmin((int) (timeoutMilliseconds - elapsed), abandonCheckMilliseconds));
    }
}

bool MidiCommunicationTask::isAcceptable(const AnalyzedInformation& reply, const std::vector<int>& expectedKinds,
                                         int expectedNumber) const
{
    if (std::find(expectedKinds.begin(), expectedKinds.end(), reply.kind) == expectedKinds.end())
        return false;
    // Only dumps carry a number, so a refusal or broken message is accepted whatever number was
    // asked for.
    if (expectedNumber != anyNumber && carriesNumber(reply.kind) && reply.number != expectedNumber)
        return false;
    return true;
}

AnalyzedInformation MidiCommunicationTask::exchange(const juce::MemoryBlock& message,
                                                    const std::vector<int>& expectedKinds,
                                                    int timeoutMilliseconds, int expectedNumber)
{
    queue.clear();
    if (port != nullptr)
        port->sendMessage(static_cast<const uint8_t*>(message.getData()), (int) message.getSize());
    // A negative time-out becomes 0: the queue is checked once, then nothing is returned.
    return waitForReply(expectedKinds, (juce::uint32) juce::jmax(0, timeoutMilliseconds), expectedNumber);
}

AnalyzedInformation MidiCommunicationTask::requestDump(const juce::MemoryBlock& request, int dumpKind, int number,
                                                       int timeoutMilliseconds)
{
    // Broken dumps and refusals are accepted too, so either ends the wait at once instead of
    // running into the time-out.
    return exchange(request, { AnalyzedKind::Broken, dumpKind, AnalyzedKind::DataLoadError }, timeoutMilliseconds,
                    number);
}

int MidiCommunicationTask::requestResultOf(const AnalyzedInformation& reply, int dumpKind)
{
    if (reply.kind == dumpKind)
        return MidiCommunicationResult::NoError;
    switch (reply.kind)
    {
        case AnalyzedKind::Broken:
            return MidiCommunicationResult::ErrorMessageBroken;
        case AnalyzedKind::DataLoadError:
            return MidiCommunicationResult::ErrorReceiveNakOnReceive;
        // Any other kind, including the empty reply of an expired or abandoned wait, counts as no
        // reply.
        default:
            return MidiCommunicationResult::ErrorTimeout;
    }
}

int MidiCommunicationTask::sendDump(const juce::MemoryBlock& dump, int timeoutMilliseconds)
{
    // A refusal still queued from before refuses this write without sending anything.
    if (dropQueuedNotingRefusal())
        return MidiCommunicationResult::ErrorReceiveNakOnWrite;

    // Whatever arrives until the dump has gone out answers an earlier one.
    bool refusedWhileSending = false;
    const auto dropAnswersToEarlierDumps = [this, &refusedWhileSending] {
        refusedWhileSending = dropQueuedNotingRefusal();
    };
    // Without a port nothing goes out, but the drop still runs, so a refusal queued meanwhile
    // still counts.
    if (port != nullptr)
        port->sendMessage(static_cast<const uint8_t*>(dump.getData()), (int) dump.getSize(),
                          dropAnswersToEarlierDumps);
    else
        dropAnswersToEarlierDumps();
    if (refusedWhileSending)
        return MidiCommunicationResult::ErrorReceiveNakOnWrite;

    const auto reply = waitForReply(
        { AnalyzedKind::Broken, AnalyzedKind::DataLoadCompleted, AnalyzedKind::DataLoadError },
        (juce::uint32) juce::jmax(0, timeoutMilliseconds));
    switch (reply.kind)
    {
        case AnalyzedKind::DataLoadCompleted:
            // A refusal right behind the confirmation (a duplicate of an
            // older one came first) wins.
            if (port != nullptr)
                port->waitForDeliveryInProgress();
            if (dropQueuedNotingRefusal())
                return MidiCommunicationResult::ErrorReceiveNakOnWrite;
            return MidiCommunicationResult::NoError;
        case AnalyzedKind::Broken:
            return MidiCommunicationResult::ErrorMessageBroken;
        case AnalyzedKind::DataLoadError:
            return MidiCommunicationResult::ErrorReceiveNakOnWrite;
        // An expired or abandoned wait ends here.
        default:
            return MidiCommunicationResult::ErrorTimeout;
    }
}

bool MidiCommunicationTask::dropQueuedNotingRefusal()
{
    bool refused = false;
    // Every queued message is dropped, not only refusals; the result only records whether one was
    // among them.
    for (const auto& message : queue.takeAll())
        if (analyzeMessage(message.getBytes(), message.getLength(), familyId).kind == AnalyzedKind::DataLoadError)
            refused = true;
    return refused;
}
} // namespace x58316_midi
