/*
 * Tests CDWXMidi, a wrapper around one MIDI input and one output, against a virtual MIDI system
 * from testsupport. The fixture builds two sources and two destinations, creates the wrapper's
 * client and registers a RecordingMidiListener, which records each callback's kind, bytes and
 * thread. Tests inject bytes on sources to check how incoming system-exclusive and short messages
 * are reassembled and delivered. They read what destinations received to check sending, and they
 * use the shared protocol time-out scale and completion delays to drive the wait that follows each
 * system-exclusive send. Failure switches on individual layer calls show which failures leave
 * ports closed.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

#include "midi/CDWXMidi.h"
#include "midi/ProtocolTimeout.h"
#include "platform/midi/MidiSystem.h"
#include "support/RecordingMidiListener.h"
#include "support/VirtualMidi.h"

using platform::midi::EndpointRef;
using platform::midi::IntegerProperty;
using platform::midi::VirtualMidiSystem;
using Kind = testsupport::RecordingMidiListener::Kind;
using Bytes = std::vector<uint8_t>;

namespace
{
// A virtual MIDI system with two sources and two destinations, and a port
// wrapper with its client.
class PortWrapper : public testing::Test
{
protected:
    // The tests rely on this order: source and destination A are index 0, and B is index 1.
    void SetUp() override
    {
        sourceA = virtualMidi->addSource("Keyboard", "Port 1");
        sourceB = virtualMidi->addSource("solvarine", "MIDI OUT");
        destinationA = virtualMidi->addDestination("Keyboard", "Port 1");
        destinationB = virtualMidi->addDestination("solvarine", "MIDI IN");
        // A client must exist before any port opens.
        ASSERT_TRUE(port->createClient("MidiDevice"));
        port->addListener(&listener);
    }

    // The time-out scale is shared by all tests, and several shrink or stretch it, so it is put
    // back to 1.0 after each one.
    void TearDown() override
    {
        port.reset();
        midi::setProtocolTimeoutScaleForTesting(1.0);
    }

    // Index 1 connects the wrapper to sourceB and destinationB.
    void openBoth()
    {
        ASSERT_TRUE(port->openInput(1));
        ASSERT_TRUE(port->openOutput(1));
    }

    testsupport::ScopedVirtualMidi virtualMidi;
    EndpointRef sourceA = 0, sourceB = 0, destinationA = 0, destinationB = 0;
    testsupport::RecordingMidiListener listener;
    // Held by pointer so a test can destroy the wrapper while a completion is still pending.
    std::unique_ptr<CDWXMidi> port = std::make_unique<CDWXMidi>();
};
} // namespace

// Names are "device - endpoint". An index past the end gives an empty string, an empty device name
// still keeps the " - ", and a failing endpoint-name call leaves only the device part.
TEST_F(PortWrapper, NamesAreDeviceDashEndpointInTheLayersOrder)
{
    EXPECT_EQ(CDWXMidi::getNumberOfSources(), 2);
    EXPECT_EQ(CDWXMidi::getNumberOfDestinations(), 2);
    EXPECT_EQ(CDWXMidi::getSourceName(0), "Keyboard - Port 1");
    EXPECT_EQ(CDWXMidi::getSourceName(1), "solvarine - MIDI OUT");
    EXPECT_EQ(CDWXMidi::getDestinationName(1), "solvarine - MIDI IN");
    EXPECT_EQ(CDWXMidi::getSourceName(2), "");

    virtualMidi->addSource("", "Loose");
    EXPECT_EQ(CDWXMidi::getSourceName(2), " - Loose");
    virtualMidi->setCallFailing(VirtualMidiSystem::Call::getEndpointName, true);
    EXPECT_EQ(CDWXMidi::getSourceName(0), "Keyboard - ");
}

// With two endpoints, -1 and 2 are out of range. A second open on an open port fails and keeps
// index 1, and closing resets the index to -1 and removes the connection.
TEST_F(PortWrapper, OpeningChecksTheIndexAndRefusesASecondOpen)
{
    EXPECT_FALSE(port->openInput(-1));
    EXPECT_FALSE(port->openInput(2));
    EXPECT_FALSE(port->openOutput(-1));
    EXPECT_FALSE(port->openOutput(2));
    EXPECT_FALSE(port->isInputOpen());
    EXPECT_FALSE(port->isOutputOpen());

    openBoth();
    EXPECT_EQ(port->getInputIndex(), 1);
    EXPECT_EQ(port->getOutputIndex(), 1);
    EXPECT_FALSE(port->openInput(0));
    EXPECT_FALSE(port->openOutput(0));
    EXPECT_EQ(virtualMidi->getNumberOfConnections(sourceB), 1);
    EXPECT_EQ(virtualMidi->getNumberOfConnections(sourceA), 0);

    port->closeInput();
    port->closeOutput();
    EXPECT_EQ(port->getInputIndex(), -1);
    EXPECT_EQ(port->getOutputIndex(), -1);
    EXPECT_EQ(virtualMidi->getNumberOfConnections(sourceB), 0);
    EXPECT_TRUE(port->openInput(0));
}

// Each failing input call leaves the input closed with no connection made. The client rules
// follow: a second create fails, dispose succeeds even with nothing to dispose, opening needs a
// client, and a null name is refused.
TEST_F(PortWrapper, LayerFailuresLeaveThePortsClosed)
{
    const std::vector<VirtualMidiSystem::Call> inputCalls { VirtualMidiSystem::Call::createInputPort,
                                                            VirtualMidiSystem::Call::connectSource };
    for (auto call : inputCalls)
    {
        virtualMidi->setCallFailing(call, true);
        EXPECT_FALSE(port->openInput(0));
        EXPECT_FALSE(port->isInputOpen());
        virtualMidi->setCallFailing(call, false);
    }
    EXPECT_EQ(virtualMidi->getNumberOfConnections(sourceA), 0);

    virtualMidi->setCallFailing(VirtualMidiSystem::Call::createOutputPort, true);
    EXPECT_FALSE(port->openOutput(0));
    EXPECT_FALSE(port->isOutputOpen());
    virtualMidi->setCallFailing(VirtualMidiSystem::Call::createOutputPort, false);

    EXPECT_FALSE(port->createClient("again")) << "a client exists already";
    EXPECT_TRUE(port->disposeClient());
    EXPECT_TRUE(port->disposeClient()) << "nothing to dispose";
    EXPECT_FALSE(port->openInput(0)) << "no client";
    EXPECT_FALSE(port->createClient(nullptr));
    virtualMidi->setCallFailing(VirtualMidiSystem::Call::createClient, true);
    EXPECT_FALSE(port->createClient("MidiDevice"));
}

// Opening an output prints the speed and embedded values it obtained, and 625000 is stored as the
// destination's maximum system-exclusive speed. When property reads fail, the printed values are 0
// and 255.
TEST_F(PortWrapper, OutputAsksForEmbeddedHandlingAndFastSysEx)
{
    testing::internal::CaptureStdout();
    ASSERT_TRUE(port->openOutput(0));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Speed: 625000\nEmbedded: 1\n");
    int32_t value = 0;
    EXPECT_EQ(virtualMidi->getIntegerProperty(destinationA, IntegerProperty::maxSysExSpeed, value), 0);
    EXPECT_EQ(value, 625000);
    port->closeOutput();

    // A destination whose properties cannot be read.
    virtualMidi->setCallFailing(VirtualMidiSystem::Call::getIntegerProperty, true);
    testing::internal::CaptureStdout();
    ASSERT_TRUE(port->openOutput(1));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Speed: 0\nEmbedded: 255\n");
}

TEST_F(PortWrapper, ReassembledMessagesArriveOnTheLayersThread)
{
    openBoth();
    // The system-exclusive message is split over two packets and ends in the next inject, whose F7
    // is followed by a note-on.
    virtualMidi->injectPackets(sourceB, { { { 0, { 0xF0, 0x42, 0x30 } }, { 0, { 0x00, 0x01, 0x44, 0x23 } } } });
    virtualMidi->inject(sourceB, { 0xF7, 0x90, 0x3C, 0x40 });
    // Bytes on sourceA are not delivered, since only sourceB is connected.
    virtualMidi->inject(sourceA, { 0x90, 0x3D, 0x40 }); // not the connected source
    ASSERT_TRUE(listener.waitFor(Kind::shortMessage, 1));
    ASSERT_TRUE(virtualMidi->waitUntilIdle());

    EXPECT_EQ(listener.getMessages(Kind::sysExMessage), (std::vector<Bytes> { { 0xF0, 0x42, 0x30, 0x00, 0x01, 0x44, 0x23, 0xF7 } }));
    EXPECT_EQ(listener.getMessages(Kind::shortMessage), (std::vector<Bytes> { { 0x90, 0x3C, 0x40 } }));
    const auto progress = listener.getMessages(Kind::sysExProgress);
    // One progress chunk is expected per piece received, and the last contains only the bytes up
    // to F7.
    ASSERT_EQ(progress.size(), 3u);
    EXPECT_EQ(progress[2], (Bytes { 0xF7 })) << "the closing chunk up to the F7";
    for (const auto& event : listener.getEvents())
        EXPECT_NE(event.thread, std::this_thread::get_id());
}

TEST_F(PortWrapper, ADumpSplitIntoSingleBytesWithRealTimeBytesArrivesWhole)
{
    openBoth();
    // A 9-byte header, 512 data bytes and F7 make 522 bytes. F8 goes in after byte 100 and FE
    // after byte 300.
    Bytes dump { 0xF0, 0x42, 0x35, 0x00, 0x01, 0x44, 0x4C, 0x07, 0x00 };
    for (int i = 0; i < 512; ++i)
        dump.push_back((uint8_t) ((i * 29 + 3) & 0x7F));
    dump.push_back(0xF7);

    Bytes stream;
    for (size_t i = 0; i < dump.size(); ++i)
    {
        stream.push_back(dump[i]);
        if (i == 100)
            stream.push_back(0xF8);
        if (i == 300)
            stream.push_back(0xFE);
    }
    virtualMidi->inject(sourceB, stream, { 1, 0, 0 });
    ASSERT_TRUE(listener.waitFor(Kind::sysExMessage, 1));
    EXPECT_EQ(listener.getMessages(Kind::sysExMessage), std::vector<Bytes> { dump });
    // The real-time bytes arrive as one-byte short messages, and the dump arrives without them.
    EXPECT_EQ(listener.getMessages(Kind::shortMessage), (std::vector<Bytes> { { 0xF8 }, { 0xFE } }));
}

// Closing the input and removing all listeners each silence delivery on their own.
TEST_F(PortWrapper, NothingArrivesAfterTheInputClosedOrTheListenersWereDropped)
{
    openBoth();
    port->closeInput();
    virtualMidi->inject(sourceB, { 0x90, 0x3C, 0x40 });
    ASSERT_TRUE(virtualMidi->waitUntilIdle());
    EXPECT_EQ(listener.count(Kind::shortMessage), 0u);

    ASSERT_TRUE(port->openInput(1));
    port->removeAllListeners();
    virtualMidi->inject(sourceB, { 0x90, 0x3C, 0x40 });
    ASSERT_TRUE(virtualMidi->waitUntilIdle());
    EXPECT_EQ(listener.count(Kind::shortMessage), 0u);
}

// The unfinished F0 42 30 is discarded on reopening, so 11 F7 is not taken as its end and only F0
// 01 F7 arrives.
TEST_F(PortWrapper, AnUnfinishedSysExDoesNotSurviveReopening)
{
    openBoth();
    virtualMidi->inject(sourceB, { 0xF0, 0x42, 0x30 });
    ASSERT_TRUE(virtualMidi->waitUntilIdle());
    port->closeInput();
    ASSERT_TRUE(port->openInput(1));
    virtualMidi->inject(sourceB, { 0x11, 0xF7, 0xF0, 0x01, 0xF7 });
    ASSERT_TRUE(listener.waitFor(Kind::sysExMessage, 1));
    ASSERT_TRUE(virtualMidi->waitUntilIdle());
    EXPECT_EQ(listener.getMessages(Kind::sysExMessage), (std::vector<Bytes> { { 0xF0, 0x01, 0xF7 } }));
}

TEST_F(PortWrapper, ListenersHearSetupChanges)
{
    virtualMidi->addSource("New", "Device");
    ASSERT_TRUE(listener.waitFor(Kind::setupChanged, 1));
}

TEST_F(PortWrapper, SendsNothingWithoutAnOutput)
{
    const Bytes sysEx { 0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7 };
    port->sendMessage(sysEx.data(), (int) sysEx.size());
    port->sendMessage(sysEx.data() + 1, 2);
    ASSERT_TRUE(virtualMidi->waitUntilIdle());
    EXPECT_TRUE(virtualMidi->getReceived(destinationA).empty());
    EXPECT_TRUE(virtualMidi->getReceived(destinationB).empty());
    EXPECT_EQ(listener.count(Kind::sysExSent), 0u);
}

// The length follows the status byte: note-on needs three bytes, so the two given are padded with
// a zero, and program change needs two, so the extra two are dropped.
TEST_F(PortWrapper, ShortMessagesTakeTheirLengthFromTheStatusByte)
{
    openBoth();
    const Bytes noteOn { 0x90, 0x3C };
    const Bytes programChange { 0xC0, 0x05, 0x07, 0x09 };
    port->sendMessage(noteOn.data(), (int) noteOn.size());
    port->sendMessage(programChange.data(), (int) programChange.size());
    ASSERT_TRUE(virtualMidi->waitUntilIdle());
    EXPECT_EQ(virtualMidi->getReceived(destinationB), (std::vector<Bytes> { { 0x90, 0x3C, 0x00 }, { 0xC0, 0x05 } }));
}

// sendMessage returns only after the completion, so the completion count can be checked right
// away. The last event records all 393 bytes.
TEST_F(PortWrapper, SysExGoesOutWholeAndReportsItsCompletion)
{
    openBoth();
    Bytes dump(393, 0x11);
    dump.front() = 0xF0;
    dump.back() = 0xF7;
    port->sendMessage(dump.data(), (int) dump.size());
    // The wait ends with the completion, which the listeners heard first.
    EXPECT_EQ(listener.count(Kind::sysExSent), 1u);
    ASSERT_TRUE(virtualMidi->waitUntilIdle());
    EXPECT_EQ(virtualMidi->getReceived(destinationB), std::vector<Bytes> { dump });
    EXPECT_EQ(listener.getEvents().back().count, 393);
}

// The first send waits only 10 ms (500 ms × 0.02) while its completion comes after 200 ms. One
// sysExSent per send right after the second call shows that the second send was not ended by the
// first send's late completion.
TEST_F(PortWrapper, ALateCompletionDoesNotEndTheNextSendsWait)
{
    openBoth();
    const Bytes first { 0xF0, 0x01, 0xF7 };
    const Bytes second { 0xF0, 0x02, 0xF7 };

    // The first completion comes after the first send stopped waiting.
    midi::setProtocolTimeoutScaleForTesting(0.02);
    virtualMidi->setSysexCompletionDelay(200);
    port->sendMessage(first.data(), 3);
    ASSERT_TRUE(listener.waitFor(Kind::sysExSent, 1));

    // With the real wait, the second send must wait for its own completion.
    midi::setProtocolTimeoutScaleForTesting(1.0);
    virtualMidi->setSysexCompletionDelay(20);
    port->sendMessage(second.data(), 3);
    EXPECT_EQ(listener.count(Kind::sysExSent), 2u);
}

// Without any completion, each send returns after its 10 ms wait. Both messages are still
// delivered, and no sysExSent is reported.
TEST_F(PortWrapper, AMissingCompletionEndsTheSendAfterItsWait)
{
    openBoth();
    midi::setProtocolTimeoutScaleForTesting(0.02);
    virtualMidi->setSysexCompletionDelay(VirtualMidiSystem::neverComplete);
    const Bytes message { 0xF0, 0x01, 0xF7 };
    port->sendMessage(message.data(), 3);
    port->sendMessage(message.data(), 3);
    ASSERT_TRUE(virtualMidi->waitUntilIdle());
    EXPECT_EQ(virtualMidi->getReceived(destinationB).size(), 2u);
    EXPECT_EQ(listener.count(Kind::sysExSent), 0u);
}

// The sender's hook marks the moment a system-exclusive message has gone
// out: at its completion, before any reply to it reaches the listeners; at
// the end of the wait when the completion does not come in time (what came
// meanwhile counts as before); at once when nothing waits. Never twice,
// never after the call.
TEST_F(PortWrapper, TheSentHookRunsOnceWhenTheMessageHasGoneOut)
{
    // A destination that answers every message at once on sourceB.
    auto* system = &*virtualMidi;
    // Every message this destination receives is injected back on sourceB, so each send is
    // followed by a reply.
    const auto echo = virtualMidi->addDestination("Echo", "In", [system, this](const Bytes& bytes) {
        system->inject(sourceB, bytes);
    });
    ASSERT_EQ(platform::midi::getDestination(2), echo);
    ASSERT_TRUE(port->openInput(1));
    ASSERT_TRUE(port->openOutput(2));

    // The send waits 500 ms times the scale. A completion meant to come in
    // time gets the whole wait, one meant to come late comes long after a
    // short wait, so that a loaded machine cannot turn one into the other.
    struct Case
    {
        const char* name;
        double waitScale;
        int completionDelay;
        Bytes message;
        bool closeOutputFirst;
        bool onLayerThread;
    };
    // Fields, in order: name, time-out scale, completion delay, message, whether to close the
    // output first, and whether the hook is expected on the layer's thread. Only the in-time case
    // gets the full 500 ms wait, and only there does the hook run on the layer's thread, before
    // the echo's reply. In every other case the hook runs on the calling thread.
    const Case cases[] = {
        { "completion in time", 1.0, 0, { 0xF0, 0x01, 0xF7 }, false, true },
        { "completion after the wait", 0.02, 1000, { 0xF0, 0x02, 0xF7 }, false, false },
        { "no completion", 0.02, VirtualMidiSystem::neverComplete, { 0xF0, 0x03, 0xF7 }, false, false },
        { "a short message", 0.02, 0, { 0x90, 0x3C, 0x40 }, false, false },
        { "no output", 0.02, 0, { 0xF0, 0x04, 0xF7 }, true, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        midi::setProtocolTimeoutScaleForTesting(c.waitScale);
        virtualMidi->setSysexCompletionDelay(c.completionDelay);
        if (c.closeOutputFirst)
            port->closeOutput();
        listener.clear();

        // Atomics, because the hook may run on the layer's thread.
        std::atomic<int> runs { 0 };
        std::atomic<bool> onLayerThread { false };
        std::atomic<size_t> repliesSeenFirst { 0 };
        port->sendMessage(c.message.data(), (int) c.message.size(), [&] {
            ++runs;
            onLayerThread = virtualMidi->isSystemThread();
            repliesSeenFirst = listener.getMessages(Kind::sysExMessage).size();
        });
        EXPECT_EQ(runs.load(), 1);
        EXPECT_EQ(onLayerThread.load(), c.onLayerThread);
        if (c.onLayerThread)
            EXPECT_EQ(repliesSeenFirst.load(), 0u) << "the completion comes before the reply";

        // Waiting until idle lets a late completion arrive, and it must not run the hook a second
        // time.
        ASSERT_TRUE(virtualMidi->waitUntilIdle());
        EXPECT_EQ(runs.load(), 1) << "a late completion runs nothing";
    }
}

// A scale of 120 makes the send wait 60 s, so it runs on another thread, and the loop waits until
// the message has reached destinationB. The test expects closing the output to end that wait well
// inside 20 s, with no sysExSent.
TEST_F(PortWrapper, ClosingTheOutputEndsAWaitingSend)
{
    openBoth();
    // The send's own wait would last a minute.
    midi::setProtocolTimeoutScaleForTesting(120.0);
    virtualMidi->setSysexCompletionDelay(VirtualMidiSystem::neverComplete);
    const Bytes message { 0xF0, 0x01, 0xF7 };
    auto sending = std::async(std::launch::async, [&] { port->sendMessage(message.data(), 3); });
    while (virtualMidi->getReceived(destinationB).empty())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));

    port->closeOutput();
    EXPECT_EQ(sending.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    EXPECT_EQ(listener.count(Kind::sysExSent), 0u);
}

// The completion comes 100 ms after a 10 ms wait has ended, by which time the wrapper is
// destroyed. The listener must hear nothing.
TEST_F(PortWrapper, ACompletionAfterTheWrapperIsGoneTouchesNothing)
{
    openBoth();
    midi::setProtocolTimeoutScaleForTesting(0.02);
    virtualMidi->setSysexCompletionDelay(100);
    const Bytes message { 0xF0, 0x01, 0xF7 };
    port->sendMessage(message.data(), 3);
    port.reset();
    ASSERT_TRUE(virtualMidi->waitUntilIdle());
    EXPECT_EQ(listener.count(Kind::sysExSent), 0u);
}

// Three threads send system-exclusive messages and notes in a loop while the main thread closes
// and reopens both ports 20 times, alternating between index 0 and index 1. The 5 ms completions
// and 25 ms waits keep sends in flight across each close. The test expects every reopen to succeed
// and every sender to end.
TEST_F(PortWrapper, ClosingWhileOtherThreadsSendIsSafe)
{
    openBoth();
    midi::setProtocolTimeoutScaleForTesting(0.05);
    virtualMidi->setSysexCompletionDelay(5);
    std::atomic<bool> stop { false };
    std::vector<std::thread> senders;
    for (int t = 0; t < 3; ++t)
        senders.emplace_back([&, t] {
            const Bytes sysEx { 0xF0, (uint8_t) t, 0xF7 };
            const Bytes note { 0x90, 0x3C, 0x40 };
            while (!stop)
            {
                port->sendMessage(sysEx.data(), 3);
                port->sendMessage(note.data(), 3);
            }
        });

    for (int round = 0; round < 20; ++round)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        port->closeOutput();
        port->closeInput();
        ASSERT_TRUE(port->openOutput(round % 2));
        ASSERT_TRUE(port->openInput(round % 2));
    }
    stop = true;
    for (auto& sender : senders)
        sender.join();
    port.reset();
    ASSERT_TRUE(virtualMidi->waitUntilIdle());
}
