// The X headers and the framework's X11 declarations are needed here only.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>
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
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    if (windowSystem == nullptr)
        return;
    auto* display = windowSystem->getDisplay();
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
