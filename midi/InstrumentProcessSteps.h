#pragma once

#include <juce_core/juce_core.h>

#include <functional>

#include "midi/CDWXMidi.h"
#include "midi/MidiCommunicationProcess.h"

namespace x58316_midi
{
// The steps every instrument operation shares. Worker thread.

// The port every task of an operation uses: the device manager's, or null
// when there is none (nothing is sent then, and every exchange times out).
CDWXMidi* getInstrumentPort();

// The common start: progress 0, the status text of the key, no detail; then
// the device inquiry. Returns 0 with the instrument's channel, or takes the
// failure step.
int startOperation(midi::MidiCommunicationProcess& process, const juce::String& statusKey, int& channel);

// The failure step: the status and detail texts of the result code; returns
// the code.
int failOperation(midi::MidiCommunicationProcess& process, int result);

// Transfers the elements 0 to count - 1 one after another: transfer (k)
// returns the result of element k's exchange and keeps what it received.
// Each element gets up to 1 + retries attempts, one right after the other;
// after element k the progress is k / count. A cancel request ends the loop
// before the next attempt. Returns 0 when the loop has ended (the caller
// looks for a cancel request), or the failing code after the failure step.
int transferElements(midi::MidiCommunicationProcess& process, int count, int retries,
                     const std::function<int(int)>& transfer);

// The cancel step: the status text of the cancel code (the detail stays);
// returns 1.
int cancelOperation(midi::MidiCommunicationProcess& process);
} // namespace x58316_midi
