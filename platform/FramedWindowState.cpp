// The X headers and the framework's X11 declarations are needed here only.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "platform/FramedWindowState.h"

namespace platform
{
std::optional<FramedWindowState> queryFramedWindowState(const juce::ComponentPeer& peer)
{
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    if (windowSystem == nullptr)
        return std::nullopt;
    auto* display = windowSystem->getDisplay();
    const auto window = (::Window) (juce::pointer_sized_uint) peer.getNativeHandle();
    if (display == nullptr || window == 0)
        return std::nullopt;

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
        if (children != nullptr)
            x11->xFree(children);
        ::Window child = 0;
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
