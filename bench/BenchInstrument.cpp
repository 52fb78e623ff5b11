/*
 * Builds a benchmark fixture. A fresh virtual MIDI system becomes the active backend and a
 * simulated instrument joins it. The device manager is then put in manual mode on the last listed
 * source and destination, and its ports are opened. The destructor undoes these steps in reverse.
 */
#include "BenchInstrument.h"

#include "midi/CDWXMidi.h"
#include "midi/MidiDeviceManager.h"
#include "platform/midi/MidiSystem.h"

namespace benchinstrument
{
namespace
{
platform::midi::SimulatedInstrument::Settings withoutRequestLog()
{
    platform::midi::SimulatedInstrument::Settings settings;
    settings.requestLogLimit = 0;
    return settings;
}
} // namespace

AttachedInstrument::AttachedInstrument(const platform::midi::SimulatedInstrumentFaults& faults)
    : system(std::make_shared<platform::midi::VirtualMidiSystem>()),
      previous(platform::midi::installBackend(system)),
      instrument(std::make_unique<platform::midi::SimulatedInstrument>(system, withoutRequestLog()))
{
    instrument->setFaults(faults);
    auto* manager = midi::MidiDeviceManager::getInstance();
    manager->familyId = 0x0144;
    manager->autoScan = false;
    manager->inPortName = CDWXMidi::getSourceName(CDWXMidi::getNumberOfSources() - 1);
    manager->outPortName = CDWXMidi::getDestinationName(CDWXMidi::getNumberOfDestinations() - 1);
    opened = manager->openPorts();
}

AttachedInstrument::~AttachedInstrument()
{
    // Deleting the manager clears its singleton pointer, so the next getInstance creates a fresh
    // one. The manager goes before the instrument, and the previous backend is restored last.
    delete midi::MidiDeviceManager::getInstance();
    instrument.reset();
    platform::midi::installBackend(previous);
}
} // namespace benchinstrument
