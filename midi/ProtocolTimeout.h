#pragma once

namespace midi
{
// Every wait of the MIDI code goes through this: the instrument's protocol
// defines the waits (500 ms for a send to complete, 1500 ms for the search
// reply, 3000 and 5000 ms for replies, 500 ms for a write's last confirmation
// to stand), and callers pass those numbers.
// Tests may shorten all of them at once; the application never does.
int protocolTimeout(int milliseconds);

// Scales every protocol wait by the factor (1.0 restores the real values).
// The result of a scaled wait is never below 1 ms.
void setProtocolTimeoutScaleForTesting(double factor);
} // namespace midi
