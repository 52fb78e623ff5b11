/*
 * Asks the X server, through the framework's own connection and under its lock, whether a
 * top-level window is shown inside a frame and where its content's top left lies on the screen,
 * then turns that point into the framework's logical coordinates.
 */
#include "platform/FrameworkX11Window.h"

#include "platform/FramedWindowState.h"

namespace platform
{
std::optional<FramedWindowState> queryFramedWindowState(const juce::ComponentPeer& peer)
{
    const auto native = frameworkX11WindowOf(&peer);
    if (!native)
        return std::nullopt;
    auto* display = native->display;
    const auto window = native->window;

    auto* x11 = juce::X11Symbols::getInstance();
    ::Window root = 0;
    ::Window parent = 0;
    ::Window* children = nullptr;
    unsigned int numberOfChildren = 0;
    int x = 0;
    int y = 0;
    bool viewable = false;
    {
        juce::XWindowSystemUtilities::ScopedXLock lock;
        XWindowAttributes attributes {};
        if (x11->xGetWindowAttributes(display, window, &attributes) == 0)
            return std::nullopt;
        viewable = attributes.map_state == IsViewable;
        if (x11->xQueryTree(display, window, &root, &parent, &children, &numberOfChildren) == 0)
            return std::nullopt;
        // xQueryTree allocates the child list; only the parent is used, so the list is freed at
        // once.
        if (children != nullptr)
            x11->xFree(children);
        ::Window child = 0;
        // Translating the window's origin (0, 0) into root coordinates gives its screen position,
        // whatever frames lie between.
        if (x11->xTranslateCoordinates(display, window, root, 0, 0, &x, &y, &child) == 0)
            return std::nullopt;
    }
    FramedWindowState state;
    // A window the window manager gave up keeps its frame as parent for a
    // while; only a shown window in a frame has been placed.
    state.framed = viewable && parent != root;
    state.contentPosition = juce::Desktop::getInstance().getDisplays().physicalToLogical(juce::Point<int>(x, y));
    return state;
}
} // namespace platform
