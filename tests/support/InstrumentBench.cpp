/*
 * Sets up one simulated instrument on a private virtual MIDI system and points the application's
 * MIDI device manager at it. The instrument is made first, because the relay needs its
 * destination; the device manager then reads from the instrument's source and sends to the relay's
 * destination, so every request passes the relay's filter.
 */
#include "support/InstrumentBench.h"

#include "midi/CDWXMidi.h"
#include "midi/MidiCommunicationManager.h"
#include "midi/MidiDeviceManager.h"
#include "midi/ProtocolTimeout.h"

namespace testsupport
{
namespace
{
// Turns an endpoint into the port name the device manager opens by, by finding its index among
// sources or destinations; empty when it is not listed.
juce::String nameOf(platform::midi::EndpointRef endpoint, bool source)
{
    const int count = source ? CDWXMidi::getNumberOfSources() : CDWXMidi::getNumberOfDestinations();
    for (int i = 0; i < count; ++i)
        if ((source ? platform::midi::getSource(i) : platform::midi::getDestination(i)) == endpoint)
            return source ? CDWXMidi::getSourceName(i) : CDWXMidi::getDestinationName(i);
    return {};
}
} // namespace

InstrumentBench::InstrumentBench(size_t requestLogLimit)
{
    platform::midi::SimulatedInstrument::Settings settings;
    settings.channel = instrumentChannel;
    settings.requestLogLimit = requestLogLimit;
    instrument = std::make_unique<platform::midi::SimulatedInstrument>(virtualMidi.get(), settings);
    relay = std::make_unique<InstrumentRelay>(*virtualMidi, instrument->getDestination());

    // A device manager that an earlier test left behind has its client on
    // another MIDI system: the bench's own is made on the bench's.
    if (midi::MidiDeviceManager::hasInstance())
        delete midi::MidiDeviceManager::getInstance();
    auto* deviceManager = midi::MidiDeviceManager::getInstance();
    deviceManager->familyId = 0x0144;
    deviceManager->autoScan = false;
    deviceManager->inPortName = nameOf(instrument->getSource(), true);
    deviceManager->outPortName = nameOf(relay->getDestination(), false);
    deviceManager->openPorts();
}

// The managers go first, while the endpoints their ports refer to still exist; the relay, which
// sends to the instrument, goes before it. A test's changed protocol timeout scale is reset so
// later tests use the normal one.
InstrumentBench::~InstrumentBench()
{
    if (x58316_midi::MidiCommunicationManager::hasInstance())
        delete x58316_midi::MidiCommunicationManager::getInstance();
    delete midi::MidiDeviceManager::getInstance();
    relay.reset();
    instrument.reset();
    midi::setProtocolTimeoutScaleForTesting(1.0);
}

bool InstrumentBench::portsAreOpen() const
{
    return midi::MidiDeviceManager::getInstance()->arePortsOpen();
}
} // namespace testsupport
