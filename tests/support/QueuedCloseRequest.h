#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace testsupport
{
// Reads what the display server has sent the application into the client
// library's queue, as any round trip of the application's does on the way,
// until the close request for the peer's native window (WM_DELETE_WINDOW)
// is among it, and leaves everything there unhandled. The framework looks
// for events only when its connection becomes readable, which it no longer
// does for events read this way. Handles no message meanwhile. False when
// no close request came within the time.
bool readCloseRequestIntoQueue(juce::ComponentPeer& peer, int timeoutMilliseconds);
} // namespace testsupport
