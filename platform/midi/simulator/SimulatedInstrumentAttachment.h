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

// The words the variable understands: "1" (no fault) and the fault names.
juce::StringArray simulatedInstrumentWords();

// The faults a value of the variable names (words compared ignoring case and
// surrounding blanks). Words it does not know turn nothing on; they are added
// to unknownWords when one is given.
SimulatedInstrumentFaults parseSimulatedInstrumentFaults(const juce::String& value,
                                                         juce::StringArray* unknownWords = nullptr);

// Attaches the simulated instrument when the variable says so: installs a
// virtual MIDI system as the layer's backend, with the instrument on it,
// until shut-down. Words of the variable it does not understand are named on
// standard error together with the words there are; the instrument is
// attached all the same. Call once at start-up, before anything opens a MIDI
// client. True when the instrument was attached.
bool attachSimulatedInstrumentFromEnvironment();

// The attached instrument, or nullptr.
SimulatedInstrument* getAttachedSimulatedInstrument();

// Removes the attached instrument and puts back the backend it replaced.
void detachSimulatedInstrument();
} // namespace platform::midi
