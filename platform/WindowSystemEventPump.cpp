#include "platform/FrameworkX11Window.h"
#include <juce_events/native/juce_linux_EventLoopInternal.h>

#include "platform/WindowSystemEventPump.h"

namespace platform
{
namespace
{
// Less than a frame at 60 Hz, so a deferred picture is never seen late.
constexpr int pumpIntervalMilliseconds = 10;
} // namespace

WindowSystemEventPump::WindowSystemEventPump()
{
    startTimer(pumpIntervalMilliseconds);
}

WindowSystemEventPump::~WindowSystemEventPump()
{
    stopTimer();
}

void WindowSystemEventPump::pump()
{
    auto* display = frameworkDisplay();
    if (display == nullptr)
        return;

    auto* x11 = juce::X11Symbols::getInstance();
    int queued = 0;
    {
        juce::XWindowSystemUtilities::ScopedXLock lock;
        x11->xFlush(display);
        queued = x11->xEventsQueued(display, QueuedAlready);
    }
    // The handler registered for the connection drains the whole queue.
    if (queued > 0)
        juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd(x11->xConnectionNumber(display));
}

void WindowSystemEventPump::timerCallback()
{
    pump();
}
} // namespace platform
