#pragma once

#include <memory>

#include "platform/midi/simulator/SimulatedInstrument.h"
#include "platform/midi/virtual/VirtualMidiSystem.h"

namespace benchinstrument
{
// The simulated instrument alone on a virtual MIDI system, with the device
// manager's ports open to it: as the application runs against it, keeping
// no log of what it receives.
class AttachedInstrument
{
public:
    explicit AttachedInstrument(const platform::midi::SimulatedInstrumentFaults& faults);
    ~AttachedInstrument();

    AttachedInstrument(const AttachedInstrument&) = delete;
    AttachedInstrument& operator=(const AttachedInstrument&) = delete;

    bool opened = false;

private:
    std::shared_ptr<platform::midi::VirtualMidiSystem> system;
    std::shared_ptr<platform::midi::MidiBackend> previous;
    std::unique_ptr<platform::midi::SimulatedInstrument> instrument;
};
} // namespace benchinstrument
