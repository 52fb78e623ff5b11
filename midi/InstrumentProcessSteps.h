#pragma once

#include <juce_core/juce_core.h>

#include <functional>

#include "midi/CDWXMidi.h"
#include "midi/MidiCommunicationProcess.h"
#include "midi/MidiCommunicationTask.h"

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

// How long a write's last confirmation must stand before the write counts as
// done. Confirmations carry no number: the instrument's repeat of the
// confirmation before (100 ms late) can arrive once the last dump has gone
// out and pass for its answer, with the real answer, a refusal, behind it.
// 500 ms covers a refusal that comes up to 500 ms after the last dump went
// out: five times the repeat's lateness, and as long as the protocol lets a
// dump take to go out. A write without faults takes this much longer.
constexpr int writeSettleMilliseconds = 500;

// The end of a write whose last dump `lastTask` sent was confirmed: waits
// writeSettleMilliseconds (a protocol wait) for a refusal. Returns 0, or the
// refusal's code after the failure step. A write that is being cancelled
// does not wait (its caller reports the cancel).
int settleWrite(midi::MidiCommunicationProcess& process, MidiCommunicationTask& lastTask);
} // namespace x58316_midi
