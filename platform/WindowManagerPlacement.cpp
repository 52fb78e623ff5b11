#include "platform/FrameworkX11Window.h"

#include "platform/WindowManagerPlacement.h"

#include <algorithm>
#include <vector>

namespace platform
{
namespace
{
bool hasNativeTitleBar(const juce::ComponentPeer& peer)
{
    return (peer.getStyleFlags() & juce::ComponentPeer::windowHasTitleBar) != 0;
}

bool countsFrame(const juce::ComponentPeer& peer)
{
    const auto frame = peer.getFrameSizeIfPresent();
    return frame && !frame->isEmpty();
}

// The place asked of the window manager, as the framework asks for it: the
// frame's (the content's less the frame) once it counts a frame in, the
// content's until then.
juce::Rectangle<int> physicalBoundsOf(const juce::ComponentPeer& peer)
{
    auto bounds = juce::Desktop::getInstance().getDisplays().logicalToPhysical(peer.getBounds());
    if (countsFrame(peer))
    {
        const auto physicalFrame = peer.getFrameSizeIfPresent()->multipliedBy(peer.getPlatformScaleFactor());
        bounds.translate(-physicalFrame.getLeft(), -physicalFrame.getTop());
    }
    return bounds;
}

::Atom atomIfExists(::Display* display, const char* name)
{
    return XInternAtom(display, name, True);
}

// The property's 32-bit items (at most maximumItems), or none when the
// window lacks it.
std::vector<unsigned long> readCardinals(::Display* display, ::Window window, ::Atom property, ::Atom type,
                                         long maximumItems)
{
    std::vector<unsigned long> items;
    ::Atom actualType = None;
    int actualFormat = 0;
    unsigned long numberOfItems = 0;
    unsigned long bytesAfter = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, property, 0, maximumItems, False, type, &actualType, &actualFormat,
                           &numberOfItems, &bytesAfter, &data)
            == Success
        && data != nullptr && actualType == type && actualFormat == 32)
    {
        // Items of format 32 come as longs.
        const auto* values = reinterpret_cast<const unsigned long*>(data);
        items.assign(values, values + numberOfItems);
    }
    if (data != nullptr)
        XFree(data);
    return items;
}

// A window manager runs and says it tells a frame's extents before framing.
bool windowManagerTellsFrameExtents(::Display* display, ::Atom request)
{
    const auto root = DefaultRootWindow(display);
    const auto check = atomIfExists(display, "_NET_SUPPORTING_WM_CHECK");
    const auto supported = atomIfExists(display, "_NET_SUPPORTED");
    if (check == None || supported == None || readCardinals(display, root, check, XA_WINDOW, 1).empty())
        return false;
    const auto atoms = readCardinals(display, root, supported, XA_ATOM, 4096);
    return std::find(atoms.begin(), atoms.end(), (unsigned long) request) != atoms.end();
}

// Replaces the window's gravity in its size hints, keeping the rest; with a
// place, the hints say the position and size were chosen on purpose.
void writeGravity(const FrameworkX11Window& native, int gravity, const juce::Rectangle<int>* place)
{
    XSizeHints* hints = XAllocSizeHints();
    if (hints == nullptr)
        return;
    long supplied = 0;
    if (XGetWMNormalHints(native.display, native.window, hints, &supplied) == 0)
        hints->flags = 0;
    hints->flags |= PWinGravity;
    hints->win_gravity = gravity;
    if (place != nullptr)
    {
        hints->flags |= USPosition | PPosition | USSize | PSize;
        hints->x = place->getX();
        hints->y = place->getY();
        hints->width = place->getWidth();
        hints->height = place->getHeight();
    }
    XSetWMNormalHints(native.display, native.window, hints);
    XFree(hints);
}

void writePlace(const juce::ComponentPeer& peer, const FrameworkX11Window& native)
{
    // The size limits as the framework gives them (it drops them when it
    // hands over a position), then the place.
    juce::XWindowSystem::getInstance()->updateConstraints(native.window);
    const auto place = physicalBoundsOf(peer);
    writeGravity(native, hasNativeTitleBar(peer) ? NorthWestGravity : StaticGravity, &place);
}

bool isMapped(const FrameworkX11Window& native)
{
    XWindowAttributes attributes {};
    return XGetWindowAttributes(native.display, native.window, &attributes) != 0
           && attributes.map_state != IsUnmapped;
}

bool isShown(const FrameworkX11Window& native)
{
    XWindowAttributes attributes {};
    return XGetWindowAttributes(native.display, native.window, &attributes) != 0
           && attributes.map_state == IsViewable;
}

// The framework handles a notice as if the display server had sent it; its
// peers of top-level windows are its X11 peers, whose first base is the peer.
void handleAsFromServer(juce::ComponentPeer& peer, XEvent& event)
{
    juce::XWindowSystem::getInstance()->handleWindowMessage(reinterpret_cast<juce::LinuxComponentPeer*>(&peer),
                                                            event);
}

// The framework reads a window's frame extents when it hears that they
// changed: it is told so, as the display server would.
void readFrameExtents(juce::ComponentPeer& peer, const FrameworkX11Window& native, ::Atom extents)
{
    XEvent changed {};
    changed.xproperty.type = PropertyNotify;
    changed.xproperty.display = native.display;
    changed.xproperty.window = native.window;
    changed.xproperty.atom = extents;
    changed.xproperty.state = PropertyNewValue;
    handleAsFromServer(peer, changed);
}
} // namespace

bool learnFrameBeforeMapping(juce::ComponentPeer& peer)
{
    // A window manager answers within a few milliseconds; one that does not
    // answer by then is not waited for: the window is placed again once
    // framed (ui::NativeFramePlacement).
    constexpr int maximumWaitMilliseconds = 200;
    const auto native = frameworkX11WindowOf(&peer);
    if (!native || (peer.getStyleFlags() & juce::ComponentPeer::windowHasTitleBar) == 0)
        return false;
    auto* display = native->display;
    {
        juce::XWindowSystemUtilities::ScopedXLock lock;
        const auto request = atomIfExists(display, "_NET_REQUEST_FRAME_EXTENTS");
        const auto extents = atomIfExists(display, "_NET_FRAME_EXTENTS");
        if (request == None || extents == None || isMapped(*native))
            return false;
        if (readCardinals(display, native->window, extents, XA_CARDINAL, 4).size() == 4)
        {
            readFrameExtents(peer, *native, extents);
            return countsFrame(peer);
        }
        if (!windowManagerTellsFrameExtents(display, request))
            return false;
        XEvent message {};
        message.xclient.type = ClientMessage;
        message.xclient.window = native->window;
        message.xclient.message_type = request;
        message.xclient.format = 32;
        XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
                   &message);
        XFlush(display);
    }
    const auto start = juce::Time::getMillisecondCounter();
    for (;;)
    {
        {
            juce::XWindowSystemUtilities::ScopedXLock lock;
            const auto extents = atomIfExists(display, "_NET_FRAME_EXTENTS");
            if (readCardinals(display, native->window, extents, XA_CARDINAL, 4).size() == 4)
            {
                readFrameExtents(peer, *native, extents);
                return countsFrame(peer);
            }
        }
        if (juce::Time::getMillisecondCounter() - start >= (juce::uint32) maximumWaitMilliseconds)
            return false;
        juce::Thread::sleep(1);
    }
}

void holdPlaceForMapping(const juce::ComponentPeer& peer)
{
    // A window manager handles the window's moves (it is asked for them even
    // before it maps the window), and does so soon; one that does not within
    // this time is not waited for longer.
    constexpr int maximumWaitMilliseconds = 200;
    const auto native = frameworkX11WindowOf(&peer);
    if (!native)
        return;
    juce::XWindowSystemUtilities::ScopedXLock lock;
    const auto place = physicalBoundsOf(peer);
    const bool mapped = isMapped(*native);
    writePlace(peer, *native);
    XMoveResizeWindow(native->display, native->window, place.getX(), place.getY(), (unsigned int) place.getWidth(),
                      (unsigned int) place.getHeight());
    if (mapped)
        return;
    // The notices of the window's moves so far are taken out of the queue,
    // up to that of the move just asked for: the framework would otherwise
    // hear of them after the window is mapped, and replace the hints before
    // the window manager reads them. A window manager does the moves in the
    // order asked, so the last notice comes last.
    struct Wanted
    {
        ::Window window;
        juce::Rectangle<int> place;
        bool seen;
    } wanted { native->window, place, false };
    const auto start = juce::Time::getMillisecondCounter();
    for (;;)
    {
        XSync(native->display, False);
        XEvent event;
        while (XCheckIfEvent(
            native->display, &event,
            [](::Display*, XEvent* queued, XPointer argument) -> Bool {
                auto& wantedMove = *reinterpret_cast<Wanted*>(argument);
                const auto type = queued->type;
                if ((type != ConfigureNotify && type != GravityNotify) || queued->xany.window != wantedMove.window)
                    return False;
                if (type == ConfigureNotify)
                {
                    const auto& configure = queued->xconfigure;
                    wantedMove.seen = juce::Rectangle<int>(configure.x, configure.y, configure.width, configure.height)
                                      == wantedMove.place;
                }
                return True;
            },
            reinterpret_cast<XPointer>(&wanted)))
        {
        }
        if (wanted.seen || juce::Time::getMillisecondCounter() - start >= (juce::uint32) maximumWaitMilliseconds)
            return;
        juce::Thread::sleep(1);
    }
}

void renewPlaceForMapping(const juce::ComponentPeer& peer)
{
    if (const auto native = frameworkX11WindowOf(&peer))
    {
        juce::XWindowSystemUtilities::ScopedXLock lock;
        writePlace(peer, *native);
    }
}

bool isShown(const juce::ComponentPeer& peer)
{
    const auto native = frameworkX11WindowOf(&peer);
    if (!native)
        return false;
    juce::XWindowSystemUtilities::ScopedXLock lock;
    return isShown(*native);
}

void rereadPlace(juce::ComponentPeer& peer)
{
    const auto native = frameworkX11WindowOf(&peer);
    if (!native)
        return;
    // What the framework does when the display server says the window was
    // moved along with its parent: it asks the server where the window is.
    XEvent moved {};
    moved.xgravity.type = GravityNotify;
    moved.xgravity.display = native->display;
    moved.xgravity.event = native->window;
    moved.xgravity.window = native->window;
    handleAsFromServer(peer, moved);
}

void placeByFrameFromNowOn(const juce::ComponentPeer& peer)
{
    const auto native = frameworkX11WindowOf(&peer);
    if (!native || !hasNativeTitleBar(peer))
        return;
    juce::XWindowSystemUtilities::ScopedXLock lock;
    writeGravity(*native, NorthWestGravity, nullptr);
    XFlush(native->display);
}
} // namespace platform
