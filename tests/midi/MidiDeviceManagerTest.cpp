/*
 * Tests MidiDeviceManager's port opening against a virtual MIDI system, in automatic and manual
 * mode. The fixture adds three sources, with "solvarine" in the middle at index 1. It sets up
 * search responders: decoys built with no reply function, and one "solvarine" responder that
 * answers with a reply naming sources[1]. In automatic mode, openPorts starts a scan and returns
 * false; once scanDone is set, it opens what the scan found. In manual mode it matches full port
 * names exactly and never scans. The last test swaps the responders for a SimulatedInstrument and
 * sends it a device inquiry.
 */
#include <gtest/gtest.h>

#include "midi/MidiDeviceManager.h"
#include "midi/ProtocolTimeout.h"
#include "platform/midi/simulator/SimulatedInstrument.h"
#include "support/FakeSearchResponder.h"
#include "support/MessageLoop.h"
#include "support/RecordingMidiListener.h"
#include "support/VirtualMidi.h"

using midi::MidiDeviceManager;
using platform::midi::EndpointRef;
using platform::midi::VirtualMidiSystem;
using testsupport::FakeSearchResponder;
using Kind = testsupport::RecordingMidiListener::Kind;

namespace
{
// Counts deviceScanFinished calls, so a test can confirm that one scan reports its end exactly
// once.
struct ScanFinishedCounter : midi::MidiDeviceManagerListener
{
    int calls = 0;
    void deviceScanFinished() override { ++calls; }
};

// The instrument answers on input 1 of 3 and listens on output 2 of 4.
class DeviceManager : public testing::Test
{
protected:
    void SetUp() override
    {
        // Scaling time-outs by 0.2 shortens the waits on decoys that send no reply; TearDown
        // restores the scale to 1.0.
        midi::setProtocolTimeoutScaleForTesting(0.2);
        sources = { virtualMidi->addSource("Decoy A", "Out"), virtualMidi->addSource("solvarine", "MIDI OUT"),
                    virtualMidi->addSource("Decoy B", "Out") };
        decoys.push_back(std::make_unique<FakeSearchResponder>(*virtualMidi, "Decoy A", 0, nullptr));
        decoys.push_back(std::make_unique<FakeSearchResponder>(*virtualMidi, "Decoy B", 0, nullptr));
        // This responder is created after Decoy A and Decoy B and before Decoy C, matching the
        // output index 2 that the tests expect. It is the only one given a reply function.
        instrument = std::make_unique<FakeSearchResponder>(*virtualMidi, "solvarine", sources[1], [](uint8_t e) {
            return testsupport::makeSearchReply(e);
        });
        decoys.push_back(std::make_unique<FakeSearchResponder>(*virtualMidi, "Decoy C", 0, nullptr));

        manager = MidiDeviceManager::getInstance();
        manager->familyId = 0x0144;
        manager->addListener(&finished);
    }

    void TearDown() override
    {
        // Deleting the singleton first means the next test's getInstance builds a fresh manager
        // with default settings. The responders are reset only after that.
        delete MidiDeviceManager::getInstance();
        instrument.reset();
        decoys.clear();
        midi::setProtocolTimeoutScaleForTesting(1.0);
    }

    void waitForScan()
    {
        // Polls scanDone while pumping the message loop for up to 20000 ms, because the scan's
        // progress reaches the manager through that loop.
        ASSERT_TRUE(testsupport::pumpMessagesUntil([&] { return manager->scanDone; }, 20000));
    }

    // Sums the open connections on all three sources; 0 shows that nothing opened earlier is still
    // open.
    int connections() const
    {
        int total = 0;
        for (auto source : sources)
            total += virtualMidi->getNumberOfConnections(source);
        return total;
    }

    testsupport::ScopedVirtualMidi virtualMidi;
    std::vector<EndpointRef> sources;
    std::vector<std::unique_ptr<FakeSearchResponder>> decoys;
    std::unique_ptr<FakeSearchResponder> instrument;
    ScanFinishedCounter finished;
    MidiDeviceManager* manager = nullptr;
};
} // namespace

TEST_F(DeviceManager, AutomaticModeScansFirstThenOpensWhatTheScanFound)
{
    EXPECT_FALSE(manager->openPorts()) << "no scan has ended yet";
    EXPECT_TRUE(manager->scanner.isScanning());
    // A second call during the scan also returns false. The search count of 1 below shows that it
    // did not start another scan.
    EXPECT_FALSE(manager->openPorts()) << "the running scan is not started again";
    waitForScan();
    EXPECT_EQ(finished.calls, 1);
    EXPECT_EQ(instrument->requests, 1);
    EXPECT_EQ(connections(), 0) << "the scan closed what it opened";

    ASSERT_TRUE(manager->openPorts());
    EXPECT_TRUE(manager->arePortsOpen());
    EXPECT_EQ(manager->port.getInputIndex(), 1);
    EXPECT_EQ(manager->port.getOutputIndex(), 2);

    // Open ports stay open, whatever the settings say meanwhile.
    manager->autoScan = false;
    manager->inPortName = "nothing";
    // Once the ports are open, openPorts returns true without reading autoScan or the port names,
    // and it sends no new search.
    EXPECT_TRUE(manager->openPorts());
    EXPECT_EQ(manager->port.getInputIndex(), 1);
    EXPECT_EQ(instrument->requests, 1);
}

TEST_F(DeviceManager, AfterAScanThatFoundNothingOpenPortsStartsNoNewScan)
{
    // With the answering responder gone, only the decoys remain, so the scan ends without finding
    // a device.
    instrument.reset();
    EXPECT_FALSE(manager->openPorts());
    waitForScan();
    // The decoy's request count is saved now, so later openPorts calls can be shown to send no new
    // search.
    const int requests = decoys[0]->requests;
    EXPECT_FALSE(manager->openPorts());
    EXPECT_FALSE(manager->scanner.isScanning());
    testsupport::pumpMessages(20);
    EXPECT_EQ(decoys[0]->requests, requests);
    EXPECT_FALSE(manager->port.isInputOpen());
}

TEST_F(DeviceManager, ManualModeOpensThePortsByTheirExactNames)
{
    // The same full name now belongs to inputs 1 and 3; the first case still expects 1, so the
    // lowest matching index wins.
    virtualMidi->addSource("solvarine", "MIDI OUT"); // the same name again, as input 3
    struct Case
    {
        const char* in;
        const char* out;
        int expectedIn; // -1: not opened
        int expectedOut;
    };
    // The rows cover an exact pair, a decoy pair, a lowercase port part, a capitalised device
    // name, a device name without its port part, and empty names. Only exact full names open.
    const std::vector<Case> cases {
        { "solvarine - MIDI OUT", "solvarine - MIDI IN", 1, 2 },
        { "Decoy B - Out", "Decoy C - MIDI IN", 2, 3 },
        { "solvarine - midi out", "solvarine - MIDI IN", -1, -1 },
        { "solvarine - MIDI OUT", "Solvarine - MIDI IN", -1, -1 },
        { "solvarine", "solvarine - MIDI IN", -1, -1 },
        { "", "", -1, -1 },
    };
    manager->autoScan = false;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.in) + " / " + c.out);
        manager->inPortName = c.in;
        manager->outPortName = c.out;
        EXPECT_EQ(manager->openPorts(), c.expectedIn != -1);
        EXPECT_EQ(manager->port.getInputIndex(), c.expectedIn);
        EXPECT_EQ(manager->port.getOutputIndex(), c.expectedOut);
        // Closing after every row means each case starts with nothing open, which the connection
        // check confirms.
        manager->closePorts();
        EXPECT_EQ(connections(), 0);
    }
    EXPECT_EQ(instrument->requests, 0) << "manual mode never scans";
}

TEST_F(DeviceManager, ManualModeClosesTheInputAgainWhenTheOutputFails)
{
    manager->autoScan = false;
    manager->inPortName = "solvarine - MIDI OUT";
    manager->outPortName = "solvarine - MIDI IN";
    // With output creation failing, the input is opened first and must be closed again, so no
    // connection stays open.
    virtualMidi->setCallFailing(VirtualMidiSystem::Call::createOutputPort, true);
    EXPECT_FALSE(manager->openPorts());
    EXPECT_FALSE(manager->port.isInputOpen());
    EXPECT_EQ(connections(), 0);

    virtualMidi->setCallFailing(VirtualMidiSystem::Call::createOutputPort, false);
    EXPECT_TRUE(manager->openPorts());
}

TEST_F(DeviceManager, ClosingThePortsDropsEveryListener)
{
    manager->autoScan = false;
    manager->inPortName = "solvarine - MIDI OUT";
    manager->outPortName = "solvarine - MIDI IN";
    ASSERT_TRUE(manager->openPorts());
    testsupport::RecordingMidiListener listener;
    manager->port.addListener(&listener);
    // A three-byte note-on (status 0x90) reaches the listener as one short message.
    virtualMidi->inject(sources[1], { 0x90, 0x3C, 0x40 });
    ASSERT_TRUE(listener.waitFor(Kind::shortMessage, 1));

    manager->closePorts();
    EXPECT_FALSE(manager->arePortsOpen());
    EXPECT_FALSE(manager->port.isInputOpen());
    EXPECT_FALSE(manager->port.isOutputOpen());

    // Opened again, the port does not reach the dropped listener.
    ASSERT_TRUE(manager->openPorts());
    virtualMidi->inject(sources[1], { 0x90, 0x3C, 0x40 });
    // Waiting until the virtual system is idle makes sure any delivery would already have happened
    // before the count is checked.
    ASSERT_TRUE(virtualMidi->waitUntilIdle());
    EXPECT_EQ(listener.count(Kind::shortMessage), 1u);
    manager->port.removeListener(&listener);
}

TEST(DeviceManagerWithSimulator, FindsTheSimulatedInstrumentAmongDecoysAndTalksToIt)
{
    midi::setProtocolTimeoutScaleForTesting(0.2);
    testsupport::ScopedVirtualMidi virtualMidi;
    virtualMidi->addSource("Decoy A", "Out");
    virtualMidi->addDestination("Decoy A", "In");
    virtualMidi->addDestination("Decoy B", "In");
    // Created between the decoys, so its source is input 1 after Decoy A and its destination is
    // output 2 after the two decoy inputs.
    platform::midi::SimulatedInstrument instrument(virtualMidi.get()); // input 1, output 2
    virtualMidi->addSource("Decoy C", "Out");
    virtualMidi->addDestination("Decoy C", "In");

    auto* manager = MidiDeviceManager::getInstance();
    manager->familyId = 0x0144;
    // autoScan is left at its default here, and this first call starts the scan, as in the
    // automatic-mode test.
    EXPECT_FALSE(manager->openPorts());
    ASSERT_TRUE(testsupport::pumpMessagesUntil([&] { return manager->scanDone; }, 20000));
    ASSERT_TRUE(manager->openPorts());
    EXPECT_EQ(manager->port.getInputIndex(), 1);
    EXPECT_EQ(manager->port.getOutputIndex(), 2);

    testsupport::RecordingMidiListener listener;
    manager->port.addListener(&listener);
    // This is the MIDI universal device inquiry: 7F addresses every channel, and 06 01 requests
    // identity.
    const uint8_t inquiry[] = { 0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7 };
    manager->port.sendMessage(inquiry, 6);
    ASSERT_TRUE(listener.waitFor(Kind::sysExMessage, 1));
    // In the identity reply, byte 2 holds the responding device's channel, which the simulator
    // sets to 5.
    EXPECT_EQ(listener.getMessages(Kind::sysExMessage)[0][2], 5) << "the instrument's channel";

    // The manager is deleted directly and the time-out scale restored, because this test has no
    // fixture TearDown.
    delete manager;
    midi::setProtocolTimeoutScaleForTesting(1.0);
}
