#include "platform/FrameworkX11Window.h"

#include "platform/WindowManagerPlacement.h"

namespace platform
{
namespace
{
juce::Rectangle<int> physicalBoundsOf(const juce::ComponentPeer& peer)
{
    return juce::Desktop::getInstance().getDisplays().logicalToPhysical(peer.getBounds());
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
    // Static gravity would put the content itself there from the first
    // frame, but the framework's idea of the window's place, read while the
    // window manager frames it, then moves it away again.
    writeGravity(native, NorthWestGravity, &place);
}

bool isMapped(const FrameworkX11Window& native)
{
    XWindowAttributes attributes {};
    return XGetWindowAttributes(native.display, native.window, &attributes) != 0
           && attributes.map_state != IsUnmapped;
}
} // namespace

void holdPlaceForMapping(const juce::ComponentPeer& peer)
{
    const auto native = frameworkX11WindowOf(&peer);
    if (!native)
        return;
    juce::XWindowSystemUtilities::ScopedXLock lock;
    if (!isMapped(*native))
    {
        // Every notice of the window's earlier requests is in the queue now.
        XSync(native->display, False);
        XEvent event;
        while (XCheckIfEvent(
            native->display, &event,
            [](::Display*, XEvent* queued, XPointer window) -> Bool {
                const auto type = queued->type;
                return (type == ConfigureNotify || type == GravityNotify) && queued->xany.window == (::Window) window;
            },
            reinterpret_cast<XPointer>(native->window)))
        {
        }
    }
    writePlace(peer, *native);
    const auto place = physicalBoundsOf(peer);
    XMoveResizeWindow(native->display, native->window, place.getX(), place.getY(), (unsigned int) place.getWidth(),
                      (unsigned int) place.getHeight());
}

void renewPlaceForMapping(const juce::ComponentPeer& peer)
{
    if (const auto native = frameworkX11WindowOf(&peer))
    {
        juce::XWindowSystemUtilities::ScopedXLock lock;
        writePlace(peer, *native);
    }
}

bool isMapped(const juce::ComponentPeer& peer)
{
    const auto native = frameworkX11WindowOf(&peer);
    if (!native)
        return false;
    juce::XWindowSystemUtilities::ScopedXLock lock;
    return isMapped(*native);
}

void placeByFrameFromNowOn(const juce::ComponentPeer& peer)
{
    if (const auto native = frameworkX11WindowOf(&peer))
    {
        juce::XWindowSystemUtilities::ScopedXLock lock;
        writeGravity(*native, NorthWestGravity, nullptr);
        XFlush(native->display);
    }
}
} // namespace platform
