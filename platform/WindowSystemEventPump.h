#pragma once

#include <juce_events/juce_events.h>

namespace platform
{
// Keeps the screen and the event handling in step with the X server without
// waiting for input. The framework reads X events only when the connection
// becomes readable, but many of its own calls (waiting for a round trip,
// looking for a shared-memory image's completion before the next paint) read
// events into the client library's queue on the way; those then wait there,
// unhandled, until the next event arrives from the server, which is often the
// next mouse move. Its requests (a window's picture, a closed menu's window)
// may likewise stay in the output buffer. While one of these pumps exists it
// sends the output buffer, and hands events already queued to the framework's
// own handler, a frame's time at most after they were read.
class WindowSystemEventPump : private juce::Timer
{
public:
    WindowSystemEventPump();
    ~WindowSystemEventPump() override;

    // Sends what waits to be sent and handles what waits to be handled, now.
    static void pump();

private:
    void timerCallback() override;

    JUCE_DECLARE_NON_COPYABLE(WindowSystemEventPump)
};
} // namespace platform
