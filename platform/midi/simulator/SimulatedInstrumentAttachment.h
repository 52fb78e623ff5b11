#pragma once

#include <juce_core/juce_core.h>

#include "platform/midi/simulator/SimulatedInstrument.h"

namespace platform::midi
{
// The environment variable that attaches a simulated instrument to the
// application: set to "1" (or any text but "0"), the application's MIDI
// layer is a virtual MIDI system holding only the simulated instrument.
// A comma-separated list of fault names turns faults on: "silent", "slow"
// (replies after 1 s), "late" (after 6 s), "duplicates", "repeated-acks"
// (every acknowledgement or refusal once more 100 ms later), "wrong-numbers",
// "nak", "format-error", "broken-dumps", "wrong-identity", "unsolicited",
// "split" (12-byte packets with real-time bytes inside).
constexpr const char* simulatedInstrumentVariable = "SZO_SIMULATED_INSTRUMENT";

// The faults a value of the variable names; unknown words are ignored.
SimulatedInstrumentFaults parseSimulatedInstrumentFaults(const juce::String& value);

// Attaches the simulated instrument when the variable says so: installs a
// virtual MIDI system as the layer's backend, with the instrument on it,
// until shut-down. Call once at start-up, before anything opens a MIDI
// client. True when the instrument was attached.
bool attachSimulatedInstrumentFromEnvironment();

// The attached instrument, or nullptr.
SimulatedInstrument* getAttachedSimulatedInstrument();

// Removes the attached instrument and puts back the backend it replaced.
void detachSimulatedInstrument();
} // namespace platform::midi
