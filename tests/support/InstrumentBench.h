#pragma once

#include <memory>

#include "platform/midi/simulator/SimulatedInstrument.h"
#include "support/InstrumentRelay.h"
#include "support/VirtualMidi.h"

namespace testsupport
{
// A simulated instrument on its own virtual MIDI system, reached through a
// relay, with the device manager set to its ports (manual mode) and the
// ports open. The instrument answers on a channel other than 0. Tears down
// the communication manager and the device manager with it.
class InstrumentBench
{
public:
    static constexpr int instrumentChannel = 9;

    // requestLogLimit: as many requests as the instrument's log keeps.
    explicit InstrumentBench(size_t requestLogLimit = platform::midi::SimulatedInstrument::Settings {}.requestLogLimit);
    ~InstrumentBench();

    platform::midi::SimulatedInstrument& getInstrument() noexcept { return *instrument; }
    InstrumentRelay& getRelay() noexcept { return *relay; }
    platform::midi::VirtualMidiSystem& getSystem() noexcept { return *virtualMidi; }

    // Whether the device manager opened the ports.
    bool portsAreOpen() const;

private:
    ScopedVirtualMidi virtualMidi;
    std::unique_ptr<platform::midi::SimulatedInstrument> instrument;
    std::unique_ptr<InstrumentRelay> relay;
};
} // namespace testsupport
