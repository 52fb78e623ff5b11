/*
 * Scans the client library's event queue for a WM_DELETE_WINDOW client message aimed at the peer's
 * window, reading more from the server between scans and removing nothing. A predicate given to
 * XCheckIfEvent records a match in a Wanted record shared through its pointer argument, and it
 * always declines.
 */
#include "platform/FrameworkX11Window.h"

#include "support/QueuedCloseRequest.h"

#include <poll.h>

namespace testsupport
{
namespace
{
struct Wanted
{
    ::Window window = 0;
    Atom protocols = None;
    Atom deleteWindow = None;
    bool seen = false;
};

// Called by the client library for each event in its queue and each one it
// reads; matching none leaves them all in the queue.
Bool noteCloseRequest(::Display*, XEvent* event, XPointer argument)
{
    auto& wanted = *reinterpret_cast<Wanted*>(argument);
    // The atom is read from data.l only for format 32 messages, where that member holds the data.
    if (event->type == ClientMessage && event->xclient.window == wanted.window
        && event->xclient.message_type == wanted.protocols && event->xclient.format == 32
        && (Atom) event->xclient.data.l[0] == wanted.deleteWindow)
        wanted.seen = true;
    return False;
}
} // namespace

bool readCloseRequestIntoQueue(juce::ComponentPeer& peer, int timeoutMilliseconds)
{
    const auto native = platform::frameworkX11WindowOf(&peer);
    // A peer without a native X11 window gives false at once, without waiting.
    if (!native)
        return false;
    auto* display = native->display;
    Wanted wanted;
    wanted.window = native->window;
    {
        juce::XWindowSystemUtilities::ScopedXLock lock;
        wanted.protocols = XInternAtom(display, "WM_PROTOCOLS", False);
        wanted.deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    }
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMilliseconds;
    for (;;)
    {
        {
            juce::XWindowSystemUtilities::ScopedXLock lock;
            XEvent unused {};
            XCheckIfEvent(display, &unused, noteCloseRequest, reinterpret_cast<XPointer>(&wanted));
        }
        const auto now = juce::Time::getMillisecondCounter();
        // The flag carries over between passes, since each pass offers the whole queue to the
        // predicate again. A time-out of 0 checks the queue once.
        if (wanted.seen || now >= end)
            return wanted.seen;
        // Until more comes from the server.
        pollfd connection { ConnectionNumber(display), POLLIN, 0 };
        poll(&connection, 1, (int) (end - now));
    }
}
} // namespace testsupport
