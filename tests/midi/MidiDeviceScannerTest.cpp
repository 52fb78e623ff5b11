/*
 * Tests the MIDI device scanner against a virtual MIDI system. Each fake responder listens on one
 * output, answers a search request through a source, and counts the requests it gets. A test adds
 * sources and responders, starts a scan and pumps the message loop until the listener reports the
 * end. It then checks the found input and output indices, the bytes each output received, and that
 * no input is left connected. The fixture shortens every protocol wait to a fifth. Tests about the
 * scan's stages switch back to the full waits so each step lasts long enough to be observed.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "midi/MidiDeviceScanner.h"
#include "midi/ProtocolTimeout.h"
#include "support/FakeSearchResponder.h"
#include "support/MessageLoop.h"
#include "support/VirtualMidi.h"

using platform::midi::EndpointRef;
using platform::midi::VirtualMidiSystem;
using testsupport::FakeSearchResponder;
using testsupport::makeSearchReply;
using Bytes = std::vector<uint8_t>;

namespace
{
// Family code passed to every scan; the stage test adds one to it to start a scan for a different
// family.
constexpr int family = 0x0144;

// Counts scanFinished calls so a test can wait for one scan to end and check that no extra end is
// reported.
struct FinishCounter : midi::MidiDeviceScannerListener
{
    int calls = 0;
    void scanFinished() override { ++calls; }
};

class Scanner : public testing::Test
{
protected:
    void SetUp() override
    {
        // Scales every protocol wait to 0.2 so that failing and silent cases end quickly; tests
        // that need the real timing set it back to 1.0 themselves.
        midi::setProtocolTimeoutScaleForTesting(0.2);
        scanner->addListener(&finished);
    }

    void TearDown() override
    {
        // The scanner is destroyed before the responders it may still be talking to, and the wait
        // scale is restored only afterwards so it does not carry over into other tests.
        scanner.reset();
        responders.clear();
        midi::setProtocolTimeoutScaleForTesting(1.0);
    }

    // Responders are kept alive until cleared, and their destinations become outputs in the order
    // they are added. In the first test the four responders take output indices 0 to 3. A null
    // reply maker makes a responder that never answers.
    FakeSearchResponder& addResponder(const juce::String& name, EndpointRef source, FakeSearchResponder::ReplyMaker reply,
                                      platform::midi::InjectionChunking chunking = {})
    {
        responders.push_back(std::make_unique<FakeSearchResponder>(*virtualMidi, name, source, std::move(reply), chunking));
        return *responders.back();
    }

    // Runs one scan to its end.
    void scan(int member = -1)
    {
        // The count taken before starting lets repeated scans in one test each wait for their own
        // end. ASSERT_TRUE inside this helper leaves only the helper, not the calling test.
        const int before = finished.calls;
        scanner->startScan(family, member);
        ASSERT_TRUE(testsupport::pumpMessagesUntil([&] { return finished.calls > before; }, 20000));
        EXPECT_FALSE(scanner->isScanning());
    }

    void expectEverythingClosed()
    {
        // Zero connections on every source means the scan closed all the inputs it opened,
        // including after failures or early ends.
        EXPECT_EQ(connections(), 0);
    }

    // How many inputs are connected to sources now (the scan's, in these tests).
    int connections() const
    {
        int total = 0;
        // Sums over every source, so a connection left on any one of them is counted.
        for (int i = 0; i < virtualMidi->getNumberOfSources(); ++i)
            total += virtualMidi->getNumberOfConnections(virtualMidi->getSource(i));
        return total;
    }

    testsupport::ScopedVirtualMidi virtualMidi;
    std::vector<std::unique_ptr<FakeSearchResponder>> responders;
    FinishCounter finished;
    std::unique_ptr<midi::MidiDeviceScanner> scanner = std::make_unique<midi::MidiDeviceScanner>();
};

Bytes echo(uint8_t echoed)
{
    // A well-formed reply carrying the echoed output index, which is what the scanner matches a
    // reply against.
    return makeSearchReply(echoed);
}
} // namespace

TEST_F(Scanner, FindsTheInstrumentOnItsOutputAndInputAmongDecoys)
{
    const auto s0 = virtualMidi->addSource("Decoy A", "Out");
    const auto s1 = virtualMidi->addSource("solvarine", "MIDI OUT");
    const auto s2 = virtualMidi->addSource("Decoy B", "Out");
    auto& silent = addResponder("Silent", 0, nullptr);
    auto& otherFamily = addResponder("Other family", s0, [](uint8_t e) { return makeSearchReply(e, 0x45, 0x01); });
    auto& instrument = addResponder("solvarine", s1, echo);
    auto& tooLong = addResponder("Too long", s2, [](uint8_t e) {
        auto reply = makeSearchReply(e);
        // Inserting one byte before the last makes the reply one byte too long, so this decoy must
        // be rejected.
        reply.insert(reply.end() - 1, 0x00);
        return reply;
    });

    scan();
    EXPECT_TRUE(scanner->hasFound());
    // The instrument's responder was added third, so it is output 2. Its source was added second
    // among three, so it is input 1.
    EXPECT_EQ(scanner->getFoundOutputIndex(), 2);
    EXPECT_EQ(scanner->getFoundInputIndex(), 1);

    // Every output got the search request with its own index.
    const std::vector<std::pair<FakeSearchResponder*, uint8_t>> outputs {
        { &silent, 0 }, { &otherFamily, 1 }, { &instrument, 2 }, { &tooLong, 3 } };
    // Each output is expected to have received exactly one request, built by makeSearchRequest
    // with that output's index.
    for (const auto& [responder, index] : outputs)
        EXPECT_EQ(virtualMidi->getReceived(responder->destination), std::vector<Bytes> { midi::MidiDeviceScanner::makeSearchRequest(index) });
    expectEverythingClosed();
}

TEST_F(Scanner, IgnoresRepliesThatDoNotNameTheInstrument)
{
    struct Case
    {
        const char* name;
        std::function<Bytes(uint8_t)> reply;
        int member;
        bool matches;
    };
    // Erasing or inserting one byte gives 14 and 16 bytes, so a valid reply is 15 bytes long. A
    // member of -1 accepts any member; the "other member" case asks for member 3, which the reply
    // does not name.
    const std::vector<Case> cases {
        { "14 bytes", [](uint8_t e) { auto r = makeSearchReply(e); r.erase(r.begin() + 10); return r; }, -1, false },
        { "16 bytes", [](uint8_t e) { auto r = makeSearchReply(e); r.insert(r.begin() + 10, 0); return r; }, -1, false },
        { "family 0x0145", [](uint8_t e) { return makeSearchReply(e, 0x45, 0x01); }, -1, false },
        { "not a search reply", [](uint8_t e) { auto r = makeSearchReply(e); r[3] = 0x02; return r; }, -1, false },
        { "other manufacturer", [](uint8_t e) { auto r = makeSearchReply(e); r[1] = 0x43; return r; }, -1, false },
        { "echo of no scanned output", [](uint8_t) { return makeSearchReply(9); }, -1, false },
        { "other member", [](uint8_t e) { return makeSearchReply(e, 0x44, 0x01, 0x02, 0x00); }, 3, false },
        { "any member", [](uint8_t e) { return makeSearchReply(e, 0x44, 0x01, 0x05, 0x01); }, -1, true },
        { "the member asked for", [](uint8_t e) { return makeSearchReply(e, 0x44, 0x01, 0x05, 0x01); }, 0x0105, true },
    };

    const auto source = virtualMidi->addSource("Device", "Out");
    // The same source is reused, and the responders are cleared after each case so that only one
    // responder answers per scan.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        addResponder("Device", source, c.reply);
        scan(c.member);
        EXPECT_EQ(scanner->hasFound(), c.matches);
        // With no match the found indices stay at -1 rather than keeping values from an earlier
        // case.
        EXPECT_EQ(scanner->getFoundInputIndex(), c.matches ? 0 : -1);
        EXPECT_EQ(scanner->getFoundOutputIndex(), c.matches ? 0 : -1);
        responders.clear();
        expectEverythingClosed();
    }
}

TEST_F(Scanner, TheFirstMatchingReplyStands)
{
    const auto s0 = virtualMidi->addSource("First", "Out");
    const auto s1 = virtualMidi->addSource("Second", "Out");
    addResponder("First", s0, echo);
    // Both responders answer correctly; the second one injects its reply with different chunking
    // settings.
    auto& second = addResponder("Second", s1, echo, { 0, 0, 20 });
    scan();
    // The earlier matching reply is the one that counts, so both indices stay 0 even though the
    // second responder also answers.
    EXPECT_EQ(scanner->getFoundInputIndex(), 0);
    EXPECT_EQ(scanner->getFoundOutputIndex(), 0);
    // The second output still gets exactly one request, so finding a match does not stop requests
    // to the remaining outputs.
    EXPECT_EQ(second.requests, 1);
}

TEST_F(Scanner, AReplySplitWithRealTimeBytesIsReassembled)
{
    const auto source = virtualMidi->addSource("Device", "Out");
    addResponder("Device", source, [](uint8_t e) {
        auto reply = makeSearchReply(e);
        // The clock and active-sensing bytes are placed inside the reply. Together with the
        // chunked injection, this requires the scanner to drop real-time bytes and join the pieces
        // before matching.
        reply.insert(reply.begin() + 3, 0xF8);
        reply.insert(reply.begin() + 9, 0xFE);
        return reply;
    }, { 2, 1, 0 });
    scan();
    EXPECT_TRUE(scanner->hasFound());
}

TEST_F(Scanner, WithoutInputsOrOutputsTheScanEndsAtOnce)
{
    // Source 0 is passed and no source has been added, so the scan has no input at all.
    auto& alone = addResponder("Alone", 0, nullptr);
    scan();
    EXPECT_FALSE(scanner->hasFound());
    EXPECT_EQ(scanner->getFoundOutputIndex(), -1);
    // With no input to hear a reply, the scanner does not send any request.
    EXPECT_EQ(alone.requests, 0) << "nothing is sent when there is no input";

    responders.clear();
    // Now there is an input but no responder, so there is no output; the scan must still end and
    // close that input.
    virtualMidi->addSource("Device", "Out");
    scan();
    EXPECT_FALSE(scanner->hasFound());
    expectEverythingClosed();
}

TEST_F(Scanner, ClosesTheInputsWhenNoOutputOpened)
{
    const auto source = virtualMidi->addSource("Device", "Out");
    auto& device = addResponder("Device", source, echo);
    // Every attempt to create an output port fails, so the scan has inputs but no output.
    virtualMidi->setCallFailing(VirtualMidiSystem::Call::createOutputPort, true);
    scan();
    EXPECT_FALSE(scanner->hasFound());
    // No request can go out without an output port, and the already-opened inputs must still be
    // closed.
    EXPECT_EQ(device.requests, 0);
    expectEverythingClosed();

    // Clearing the failure shows that the failed scan left nothing behind that blocks a later
    // scan.
    virtualMidi->setCallFailing(VirtualMidiSystem::Call::createOutputPort, false);
    scan();
    EXPECT_TRUE(scanner->hasFound());
    expectEverythingClosed();
}

TEST_F(Scanner, AnInputThatCannotBeOpenedIsSkipped)
{
    virtualMidi->addSource("Broken", "Out");
    const auto source = virtualMidi->addSource("Device", "Out");
    addResponder("Device", source, echo);
    // The first connection fails, the second one works.
    virtualMidi->failNextCalls(VirtualMidiSystem::Call::connectSource, 1);
    scan();
    // The index counts every source, including the one that could not be opened, so the device is
    // input 1.
    EXPECT_EQ(scanner->getFoundInputIndex(), 1);
}

// The steps of a scan, as a test sees them from the message thread.
struct ScanStage
{
    const char* name;
    // Judged on the total connection count and the responder's request count, polled from the
    // message thread.
    std::function<bool(int connections, int requests)> reached;
    bool searching; // reached only while the scan waits for a reply that never comes
};

// The first stage is reached at once. The second is reached when any input is connected, the third
// when a request has arrived.
const std::vector<ScanStage> scanStages {
    { "waiting before listing the ports", [](int, int) { return true; }, false },
    { "ports open", [](int connections, int) { return connections > 0; }, false },
    { "searching", [](int, int requests) { return requests > 0; }, true },
};

TEST_F(Scanner, AScanAlreadyRunningIsNotStartedAgainButTakesTheNewCodes)
{
    // The real waits: each step lasts long enough to be caught.
    midi::setProtocolTimeoutScaleForTesting(1.0);
    const auto source = virtualMidi->addSource("Device", "Out");
    for (const auto& stage : scanStages)
    {
        SCOPED_TRACE(stage.name);
        // In the searching stage the responder never answers, so the scan can only end without a
        // match.
        const bool searching = stage.searching;
        auto& device = addResponder("Device", source, searching ? FakeSearchResponder::ReplyMaker() : echo);
        const int before = finished.calls;
        // Started for another family and asked at once for the instrument's:
        // the reply is judged by the codes asked last.
        const bool atOnce = &stage == &scanStages.front();
        // Only the first stage starts for the wrong family and restarts immediately. The later
        // stages use the right family for both calls, checking that a restart mid-scan is not run
        // as a second scan.
        scanner->startScan(atOnce ? family + 1 : family, -1);
        ASSERT_TRUE(testsupport::pumpMessagesUntil([&] { return stage.reached(connections(), device.requests); }, 20000));
        scanner->startScan(family, -1);
        EXPECT_TRUE(scanner->isScanning());
        // Waits for the single end of the running scan.
        ASSERT_TRUE(testsupport::pumpMessagesUntil([&] { return finished.calls > before; }, 20000));
        // The extra pumping gives a second scan time to report an end or send a request, which the
        // next checks rule out.
        testsupport::pumpMessages(100);
        EXPECT_EQ(finished.calls, before + 1);
        EXPECT_EQ(device.requests, 1);
        EXPECT_EQ(scanner->hasFound(), !searching);
        expectEverythingClosed();
        responders.clear();
    }
}

TEST_F(Scanner, DestroyingTheScannerDuringAScanStopsIt)
{
    // The real waits: each step lasts long enough to be caught.
    midi::setProtocolTimeoutScaleForTesting(1.0);
    const auto source = virtualMidi->addSource("Device", "Out");
    for (const auto& stage : scanStages)
    {
        SCOPED_TRACE(stage.name);
        auto& device = addResponder("Device", source, nullptr);
        // A fresh scanner for each stage; because each one is destroyed before it ends,
        // finished.calls stays 0 across all stages.
        scanner = std::make_unique<midi::MidiDeviceScanner>();
        scanner->addListener(&finished);
        scanner->startScan(family, -1);
        ASSERT_TRUE(testsupport::pumpMessagesUntil([&] { return stage.reached(connections(), device.requests); }, 20000));
        const int requests = device.requests;
        scanner.reset();
        // Longer than any wait of the scan left over.
        testsupport::pumpMessages(300);
        EXPECT_EQ(finished.calls, 0);
        EXPECT_EQ(device.requests, requests) << "nothing is sent after the scanner is gone";
        expectEverythingClosed();
        responders.clear();
    }
}

TEST_F(Scanner, TheMessageThreadStaysFreeWhileAScanWaits)
{
    midi::setProtocolTimeoutScaleForTesting(1.0);
    const auto source = virtualMidi->addSource("solvarine", "MIDI OUT");
    auto& instrument = addResponder("solvarine", source, echo);

    // Posted right after the start: it is delivered during the scan's first
    // wait, before any port is opened or any request is sent.
    struct Seen
    {
        bool delivered = false;
        bool scanning = false;
        int connections = -1;
        int requests = -1;
        bool threadRunning = true;
    };
    // Shared so the posted lambda owns the record it writes, independent of when it runs.
    auto seen = std::make_shared<Seen>();
    scanner->startScan(family, -1);
    // Posted right after startScan, so it runs at the first point where the message loop turns,
    // which must be the scan's initial wait.
    juce::MessageManager::callAsync([this, seen, &instrument] {
        seen->delivered = true;
        seen->scanning = scanner->isScanning();
        seen->connections = connections();
        seen->requests = instrument.requests;
        // Expected false: at that point the scan's worker thread is not yet running.
        seen->threadRunning = scanner->isThreadRunning();
    });
    ASSERT_TRUE(testsupport::pumpMessagesUntil([&] { return finished.calls > 0; }, 20000));
    ASSERT_TRUE(seen->delivered);
    EXPECT_TRUE(seen->scanning);
    EXPECT_EQ(seen->connections, 0) << "the ports were opened before the message loop ran";
    EXPECT_EQ(seen->requests, 0);
    EXPECT_FALSE(seen->threadRunning);

    EXPECT_TRUE(scanner->hasFound());
    EXPECT_EQ(instrument.requests, 1);
    expectEverythingClosed();
}

TEST_F(Scanner, FindsTheInstrumentWithTheRealWaits)
{
    midi::setProtocolTimeoutScaleForTesting(1.0);
    virtualMidi->addSource("Decoy", "Out");
    const auto source = virtualMidi->addSource("solvarine", "MIDI OUT");
    // The silent decoy is output 0, so the instrument is output 1. With the full waits this checks
    // that waiting out a silent output does not cut off the real reply.
    addResponder("Decoy", 0, nullptr);
    addResponder("solvarine", source, echo);
    scan();
    EXPECT_EQ(scanner->getFoundInputIndex(), 1);
    EXPECT_EQ(scanner->getFoundOutputIndex(), 1);
}
