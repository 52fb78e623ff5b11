#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "midi/AnalyzedKind.h"
#include "midi/MidiDeviceManager.h"
#include "midi/ProgramDataReceiver.h"
#include "midi/ProtocolTimeout.h"
#include "support/VirtualMidi.h"

using x58316_midi::AnalyzedKind;
using x58316_midi::MidiCommunicationTask;
using x58316_midi::ProgramDataReceiver;
using Bytes = std::vector<uint8_t>;

namespace
{
// Instrument messages on channel 0, family 0x0144.
Bytes instrumentMessage(uint8_t function, Bytes rest = {}, uint8_t family = 0x44)
{
    Bytes bytes { 0xF0, 0x42, 0x30, 0x00, 0x01, family, function };
    for (const uint8_t byte : rest)
        bytes.push_back(byte);
    bytes.push_back(0xF7);
    return bytes;
}

Bytes programDump(int number)
{
    Bytes rest { (uint8_t) (number & 0x7F), (uint8_t) ((number >> 7) & 0x7F) };
    rest.resize(2 + 512, 0x00);
    return instrumentMessage(0x4C, rest);
}

void deliver(MidiCommunicationTask& task, const Bytes& bytes)
{
    task.handleSysExMessage(nullptr, CDWXMidiMessage(bytes.data(), (uint32_t) bytes.size()));
}

// The task reads the family code from the device manager, as in the
// application; there is no port, so nothing is sent and the tests feed the
// task's queue themselves.
class TaskWait : public testing::Test
{
protected:
    void SetUp() override
    {
        midi::MidiDeviceManager::getInstance()->familyId = 0x0144;
        receiver = std::make_unique<ProgramDataReceiver>(nullptr, 0);
    }

    void TearDown() override
    {
        receiver.reset();
        delete midi::MidiDeviceManager::getInstance();
    }

    testsupport::ScopedVirtualMidi virtualMidi;
    std::unique_ptr<ProgramDataReceiver> receiver;
    ProgramDataReceiver& task() { return *receiver; }
};
} // namespace

TEST_F(TaskWait, FirstExpectedKindWinsAndOthersAreDroppedForGood)
{
    deliver(task(), instrumentMessage(0x23, {}, 0x45));  // another family
    deliver(task(), instrumentMessage(0x26));             // a format error: never awaited
    deliver(task(), instrumentMessage(0x24));             // load error: not expected in this wait
    deliver(task(), instrumentMessage(0x23));             // load completed
    deliver(task(), instrumentMessage(0x24));

    const auto reply = task().waitForReply({ AnalyzedKind::DataLoadCompleted }, 1000);
    EXPECT_EQ(reply.kind, AnalyzedKind::DataLoadCompleted);

    // The first load error was dropped; the second is still queued.
    EXPECT_EQ(task().waitForReply({ AnalyzedKind::DataLoadError }, 0).kind, AnalyzedKind::DataLoadError);
    EXPECT_EQ(task().waitForReply({ AnalyzedKind::DataLoadError }, 0).kind, AnalyzedKind::Nothing);
}

TEST_F(TaskWait, ADumpOfAnotherNumberIsNotTheAwaitedOne)
{
    deliver(task(), programDump(4));
    deliver(task(), programDump(5));
    const auto reply = task().waitForReply({ AnalyzedKind::ProgramDump }, 1000, 5);
    EXPECT_EQ(reply.kind, AnalyzedKind::ProgramDump);
    EXPECT_EQ(reply.number, 5);

    deliver(task(), programDump(4));
    EXPECT_EQ(task().waitForReply({ AnalyzedKind::ProgramDump }, 20, 5).kind, AnalyzedKind::Nothing);

    deliver(task(), programDump(4));
    EXPECT_EQ(task().waitForReply({ AnalyzedKind::ProgramDump }, 20).number, 4);
}

TEST_F(TaskWait, TimeOutGivesNothingWhateverArrivedMeanwhile)
{
    deliver(task(), instrumentMessage(0x23));
    deliver(task(), Bytes { 0xF0, 0x43, 0x10, 0x00, 0xF7 });
    const auto reply = task().waitForReply({ AnalyzedKind::ProgramDump }, 30);
    EXPECT_EQ(reply.kind, AnalyzedKind::Nothing);
    EXPECT_EQ(reply.number, 0);
    EXPECT_EQ(reply.data.getSize(), 0u);
}

// The wait sleeps on the queue and wakes when a message arrives from
// another thread, well inside its long time-out.
TEST_F(TaskWait, AMessageArrivingDuringTheWaitEndsIt)
{
    std::thread midiThread([&] {
        juce::Thread::sleep(30);
        deliver(task(), instrumentMessage(0x24));
        juce::Thread::sleep(30);
        deliver(task(), instrumentMessage(0x23));
    });
    const auto reply = task().waitForReply({ AnalyzedKind::DataLoadCompleted }, 60000);
    midiThread.join();
    EXPECT_EQ(reply.kind, AnalyzedKind::DataLoadCompleted);
}

// An exchange starts with an empty queue: a dump left over from before is
// not taken for the reply. Without a port nothing goes out and the request
// runs out of time.
TEST_F(TaskWait, LeftoverRepliesAreClearedAndNoPortMeansTimeOut)
{
    midi::setProtocolTimeoutScaleForTesting(0.01);
    deliver(task(), programDump(3));
    EXPECT_EQ(task().requestProgramData(3), 3);
    midi::setProtocolTimeoutScaleForTesting(1.0);
}
