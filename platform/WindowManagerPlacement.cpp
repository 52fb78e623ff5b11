#include "platform/FrameworkX11Window.h"

#include "platform/ContentGravity.h"
#include "platform/WindowManagerPlacement.h"

namespace platform
{
namespace
{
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
} // namespace

void handOverPlaceForMapping(const juce::ComponentPeer& peer)
{
    const auto native = frameworkX11WindowOf(&peer);
    if (!native)
        return;
    placeByContent(peer);
    juce::XWindowSystemUtilities::ScopedXLock lock;
    // The framework writes the size limits, and the place with them now.
    juce::XWindowSystem::getInstance()->updateConstraints(native->window);
    // Where the framework put the window last, but its first paint may have
    // asked for the bounds again since.
    const auto place = juce::Desktop::getInstance().getDisplays().logicalToPhysical(peer.getBounds());
    XMoveResizeWindow(native->display, native->window, place.getX(), place.getY(), (unsigned int) place.getWidth(),
                      (unsigned int) place.getHeight());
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
    // A move asked for since the window was handed over is on its way, and the
    // window manager tells where it put the window: the server's answer now
    // would be of the place before.
    if (contentPlaceTaken(peer))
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
} // namespace platform
