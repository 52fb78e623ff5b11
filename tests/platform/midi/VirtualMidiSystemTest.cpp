/*
 * Exercises a simulated MIDI system in which endpoints are added directly, clients open input
 * ports connected to sources, and bytes injected at a source are handed to the ports' read
 * callbacks on a thread other than the test's. Every test calls waitUntilIdle before checking, so
 * queued deliveries, notifications and completions have run. PortRecorder gathers what one port's
 * callback receives under its own mutex, while Client opens a client whose setup-change
 * notifications it counts and disposes it on destruction. The tests cover fan-out, cutting off
 * callbacks, endpoint removal, injected faults and sysex sends with their completions.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/midi/virtual/VirtualMidiSystem.h"

using namespace platform::midi;

namespace
{
// Records the read callbacks of one input port.
struct PortRecorder
{
    // Guards the three vectors below, which the delivery thread appends to while the test reads
    // them.
    std::mutex mutex;
    // The three vectors grow together by one entry per packet, so index i in each describes the
    // same packet.
    std::vector<std::vector<uint8_t>> packets;
    std::vector<void*> contexts;
    std::vector<std::thread::id> threads;

    ReadCallback callback()
    {
        // The lambda captures this, so the recorder must outlive the port it is given to; each
        // packet of a list is recorded on its own with the context passed to connectSource.
        return [this](const PacketList& list, void* context) {
            std::lock_guard<std::mutex> lock(mutex);
            for (const auto& packet : list.packets)
            {
                packets.push_back(packet.bytes);
                contexts.push_back(context);
                threads.push_back(std::this_thread::get_id());
            }
        };
    }

    // Returns a copy taken under the lock, so comparing it cannot race a later callback.
    std::vector<std::vector<uint8_t>> get()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return packets;
    }
};

struct Client
{
    VirtualMidiSystem& system;
    ClientRef ref = 0;
    // Atomic because the notification callback increments it while the test reads it.
    std::atomic<int> setupChanges { 0 };

    explicit Client(VirtualMidiSystem& s) : system(s)
    {
        EXPECT_EQ(system.createClient("test", [this](Notification) { ++setupChanges; }, ref), noError);
    }
    // Tests declare the system before any Client, so the client is disposed before the system it
    // uses is destroyed.
    ~Client() { system.disposeClient(ref); }

    // Uses EXPECT rather than ASSERT, so a failed create or connect is reported and the test goes
    // on with whatever port number it got.
    PortRef connectedInput(EndpointRef source, PortRecorder& recorder, void* context = nullptr)
    {
        PortRef port = 0;
        EXPECT_EQ(system.createInputPort(ref, "in", recorder.callback(), port), noError);
        EXPECT_EQ(system.connectSource(port, source, context), noError);
        return port;
    }
};
} // namespace

TEST(VirtualMidiSystem, InjectedChunksArriveInOrderOnTheSystemThread)
{
    VirtualMidiSystem system;
    const auto source = system.addSource("Device", "Out");
    Client client(system);
    PortRecorder recorder;
    int context = 0;
    client.connectedInput(source, recorder, &context);

    // The five bytes reach the callback as the three packets in the expectation below, all before
    // the second injection's packet.
    system.inject(source, { 0xF0, 0x01, 0x02, 0x03, 0xF7 }, { 2, 5, 0 });
    system.inject(source, { 0x90, 0x3C, 0x40 });
    ASSERT_TRUE(system.waitUntilIdle());

    EXPECT_EQ(recorder.get(), (std::vector<std::vector<uint8_t>> { { 0xF0, 0x01 }, { 0x02, 0x03 }, { 0xF7 }, { 0x90, 0x3C, 0x40 } }));
    // The context pointer given to connectSource comes back with every packet.
    for (size_t i = 0; i < recorder.threads.size(); ++i)
    {
        EXPECT_NE(recorder.threads[i], std::this_thread::get_id());
        EXPECT_EQ(recorder.contexts[i], &context);
    }
}

TEST(VirtualMidiSystem, OneSourceFeedsEveryConnectedPort)
{
    VirtualMidiSystem system;
    const auto source = system.addSource("Device", "Out");
    const auto other = system.addSource("Device", "Other");
    Client first(system), second(system);
    PortRecorder a, b, c;
    first.connectedInput(source, a);
    second.connectedInput(source, b);
    second.connectedInput(other, c);
    // Counts the ports on this source from both clients, not the port on the other source.
    EXPECT_EQ(system.getNumberOfConnections(source), 2);

    system.inject(source, { 0xC0, 0x01 });
    ASSERT_TRUE(system.waitUntilIdle());
    EXPECT_EQ(a.get().size(), 1u);
    EXPECT_EQ(b.get().size(), 1u);
    EXPECT_TRUE(c.get().empty());
}

TEST(VirtualMidiSystem, NoCallbackReachesAPortOnceItsDisconnectOrDisposeHasReturned)
{
    VirtualMidiSystem system;
    const auto source = system.addSource("Device", "Out");
    Client client(system);

    // The first pass closes by disconnecting, the second by disposing the port.
    for (bool dispose : { false, true })
    {
        std::atomic<bool> closed { false };
        std::atomic<int> late { 0 }, calls { 0 };
        PortRef port = 0;
        ASSERT_EQ(system.createInputPort(client.ref, "in",
                                         [&](const PacketList&, void*) {
                                             ++calls;
                                             // Slows each callback so most of the 200 packets are
                                             // still queued when the port is closed.
                                             std::this_thread::sleep_for(std::chrono::milliseconds(2));
                                             if (closed)
                                                 ++late;
                                         },
                                         port),
                  noError);
        ASSERT_EQ(system.connectSource(port, source, nullptr), noError);
        for (int i = 0; i < 200; ++i)
            system.inject(source, { 0xF8 });

        // Waits until delivery is under way, so the close happens during an active stream.
        while (calls < 3)
            std::this_thread::yield();
        EXPECT_EQ(dispose ? system.disposePort(port) : system.disconnectSource(port, source), noError);
        // Set only after the close returned, so any callback that sees it ran too late.
        closed = true;
        ASSERT_TRUE(system.waitUntilIdle());
        EXPECT_EQ(late, 0);
        // Fewer than 200 calls shows the packets still queued were dropped.
        EXPECT_LT(calls, 200);
        // After a disconnect the port still exists and is disposed before the next pass.
        if (!dispose)
            system.disposePort(port);
    }
}

TEST(VirtualMidiSystem, RemovingAnEndpointShiftsTheIndicesAndTellsEveryClient)
{
    VirtualMidiSystem system;
    Client client(system);
    const auto a = system.addSource("Device", "A");
    const auto b = system.addSource("Device", "B");
    const auto c = system.addSource("", "C");
    const auto d = system.addDestination("Device", "D");
    ASSERT_TRUE(system.waitUntilIdle());
    const int changesBefore = client.setupChanges;
    // Each of the four added endpoints sent one notification.
    EXPECT_EQ(changesBefore, 4);

    PortRecorder recorder;
    client.connectedInput(b, recorder);
    EXPECT_TRUE(system.removeEndpoint(b));
    // The second removal finds nothing, so the two calls produce a single notification.
    EXPECT_FALSE(system.removeEndpoint(b));
    ASSERT_TRUE(system.waitUntilIdle());
    EXPECT_EQ(client.setupChanges, changesBefore + 1);
    EXPECT_EQ(system.getNumberOfConnections(b), 0);

    // With b removed, c moves from index 2 to 1, and index 2 is out of range like -1, giving 0.
    EXPECT_EQ(system.getNumberOfSources(), 2);
    EXPECT_EQ(system.getSource(0), a);
    EXPECT_EQ(system.getSource(1), c);
    EXPECT_EQ(system.getSource(2), 0u);
    EXPECT_EQ(system.getSource(-1), 0u);
    EXPECT_EQ(system.getDestination(0), d);

    juce::String name;
    EXPECT_EQ(system.getEndpointName(c, name), noError);
    EXPECT_EQ(name, "C");
    // c was added with an empty device name, so asking for its device name fails.
    EXPECT_NE(system.getDeviceName(c, name), noError) << "C belongs to no device";
    EXPECT_NE(system.getEndpointName(b, name), noError) << "B is gone";
}

TEST(VirtualMidiSystem, InjectedFaultsMakeTheChosenCallFail)
{
    VirtualMidiSystem system;
    const auto source = system.addSource("Device", "Out");
    ClientRef client = 0;

    system.setCallFailing(VirtualMidiSystem::Call::createClient, true);
    EXPECT_EQ(system.createClient("x", nullptr, client), errorInjectedFault);
    system.setCallFailing(VirtualMidiSystem::Call::createClient, false);
    ASSERT_EQ(system.createClient("x", nullptr, client), noError);

    PortRef port = 0;
    ASSERT_EQ(system.createInputPort(client, "in", nullptr, port), noError);
    system.setCallFailing(VirtualMidiSystem::Call::connectSource, true);
    EXPECT_EQ(system.connectSource(port, source, nullptr), errorInjectedFault);
    // A failed connect leaves no connection behind.
    EXPECT_EQ(system.getNumberOfConnections(source), 0);
    system.setCallFailing(VirtualMidiSystem::Call::connectSource, false);

    // A reference of no endpoint is rejected with its own error, not the injected one.
    EXPECT_EQ(system.connectSource(port, 12345678, nullptr), errorUnknownEndpoint);
    EXPECT_EQ(system.createOutputPort(987654, "out", port), errorInvalidClient);
    EXPECT_EQ(system.disposeClient(client), noError);
}

TEST(VirtualMidiSystem, ADestinationThatKeepsNothingStillHandsEverythingOn)
{
    VirtualMidiSystem system;
    std::vector<std::vector<uint8_t>> handled;
    const auto destination = system.addDestination(
        "Device", "In", [&](const std::vector<uint8_t>& bytes) { handled.push_back(bytes); },
        VirtualMidiSystem::Recording::notKept);
    const auto recording = system.addDestination("Device", "Recording");

    for (const auto target : { destination, recording })
        ASSERT_EQ(system.sendSysex({ target, { 0xF0, 0x01, 0xF7 }, nullptr }), noError);
    ASSERT_TRUE(system.waitUntilIdle());

    EXPECT_EQ(handled, (std::vector<std::vector<uint8_t>> { { 0xF0, 0x01, 0xF7 } }));
    EXPECT_TRUE(system.getReceived(destination).empty());
    EXPECT_EQ(system.getReceived(recording), (std::vector<std::vector<uint8_t>> { { 0xF0, 0x01, 0xF7 } }));
}

TEST(VirtualMidiSystem, SysexSendsReachTheDestinationAndCompleteAsConfigured)
{
    VirtualMidiSystem system;
    std::vector<std::vector<uint8_t>> handled;
    const auto destination = system.addDestination("Device", "In", [&](const std::vector<uint8_t>& bytes) {
        handled.push_back(bytes);
    });

    std::atomic<int> completions { 0 };
    std::thread::id completionThread;
    auto request = [&](std::vector<uint8_t> bytes) {
        SysexSendRequest r;
        r.destination = destination;
        r.bytes = std::move(bytes);
        r.completion = [&] {
            completionThread = std::this_thread::get_id();
            ++completions;
        };
        return r;
    };

    ASSERT_EQ(system.sendSysex(request({ 0xF0, 0x01, 0xF7 })), noError);
    ASSERT_TRUE(system.waitUntilIdle());
    EXPECT_EQ(completions, 1);
    // The completion runs on the system's thread, not the caller's.
    EXPECT_NE(completionThread, std::this_thread::get_id());

    // The bytes are still delivered and waitUntilIdle still returns, but the completion never
    // runs.
    system.setSysexCompletionDelay(VirtualMidiSystem::neverComplete);
    ASSERT_EQ(system.sendSysex(request({ 0xF0, 0x02, 0xF7 })), noError);
    ASSERT_TRUE(system.waitUntilIdle());
    EXPECT_EQ(completions, 1) << "a completion that never comes";

    // With a finite delay, waitUntilIdle also waits for the delayed completion, so the count
    // reaches 2.
    system.setSysexCompletionDelay(30);
    ASSERT_EQ(system.sendSysex(request({ 0xF0, 0x03, 0xF7 })), noError);
    ASSERT_TRUE(system.waitUntilIdle());
    EXPECT_EQ(completions, 2) << "a late completion still comes";

    SysexSendRequest nowhere = request({ 0xF0, 0xF7 });
    nowhere.destination = 4242424;
    // An unknown destination is refused at the call, so the handler's list below holds only three
    // sends.
    EXPECT_EQ(system.sendSysex(std::move(nowhere)), errorUnknownEndpoint);

    ASSERT_TRUE(system.waitUntilIdle());
    EXPECT_EQ(handled, (std::vector<std::vector<uint8_t>> { { 0xF0, 0x01, 0xF7 }, { 0xF0, 0x02, 0xF7 }, { 0xF0, 0x03, 0xF7 } }));
    // The recording destination keeps the same sends, in the same order, as its handler saw.
    EXPECT_EQ(system.getReceived(destination), handled);
}
