#include "platform/FrameworkX11Window.h"

#include "support/DisplayServerView.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

namespace testsupport
{
struct DisplayServerView::Connection
{
    ::Display* display = nullptr;
};

DisplayServerView::DisplayServerView() : connection(std::make_unique<Connection>())
{
    connection->display = XOpenDisplay(nullptr);
}

DisplayServerView::~DisplayServerView()
{
    if (connection->display != nullptr)
        XCloseDisplay(connection->display);
}

bool DisplayServerView::isConnected() const noexcept
{
    return connection->display != nullptr;
}

juce::Rectangle<int> DisplayServerView::sizeOf(unsigned long window) const
{
    auto* display = connection->display;
    if (display == nullptr)
        return {};
    ::Window root = 0;
    int x = 0, y = 0;
    unsigned int width = 0, height = 0, border = 0, depth = 0;
    // A window gone meanwhile is an error the framework's handler ignores.
    const bool known = XGetGeometry(display, window, &root, &x, &y, &width, &height, &border, &depth) != 0;
    return known ? juce::Rectangle<int>((int) width, (int) height) : juce::Rectangle<int>();
}

std::optional<juce::Rectangle<int>> DisplayServerView::contentOf(unsigned long window) const
{
    auto* display = connection->display;
    if (display == nullptr)
        return std::nullopt;
    // A window gone meanwhile is an error of this connection, not the test's.
    const auto previous = XSetErrorHandler([](::Display*, XErrorEvent*) { return 0; });
    XWindowAttributes attributes {};
    int x = 0;
    int y = 0;
    ::Window child = 0;
    const bool known = XGetWindowAttributes(display, (::Window) window, &attributes) != 0
                       && attributes.map_state == IsViewable
                       && XTranslateCoordinates(display, (::Window) window, DefaultRootWindow(display), 0, 0, &x, &y,
                                                &child)
                              != 0;
    XSync(display, False);
    XSetErrorHandler(previous);
    if (!known)
        return std::nullopt;
    return juce::Rectangle<int>(x, y, attributes.width, attributes.height);
}

bool DisplayServerView::waitForSize(unsigned long window, juce::Rectangle<int> size, int timeoutMilliseconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMilliseconds);
    while (sizeOf(window) != size)
    {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

unsigned long DisplayServerView::transientFor(unsigned long window) const
{
    ::Window owner = 0;
    if (connection->display == nullptr || XGetTransientForHint(connection->display, (::Window) window, &owner) == 0)
        return 0;
    return (unsigned long) owner;
}

namespace
{
std::vector<::Window> childrenOf(::Display* display, ::Window window, ::Window* parent)
{
    ::Window root = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;
    std::vector<::Window> found;
    if (XQueryTree(display, window, &root, parent, &children, &count) != 0 && children != nullptr)
        found.assign(children, children + count);
    if (children != nullptr)
        XFree(children);
    return found;
}

// The root's child that holds the window, or 0.
::Window topLevelHolding(::Display* display, ::Window window)
{
    const auto root = DefaultRootWindow(display);
    for (::Window parent = 0; window != 0; window = parent)
    {
        parent = 0;
        childrenOf(display, window, &parent);
        if (parent == root)
            return window;
    }
    return 0;
}
} // namespace

bool DisplayServerView::isStackedAbove(unsigned long window, unsigned long other) const
{
    auto* display = connection->display;
    if (display == nullptr)
        return false;
    const auto holding = topLevelHolding(display, (::Window) window);
    const auto holdingOther = topLevelHolding(display, (::Window) other);
    ::Window parent = 0;
    const auto stacking = childrenOf(display, DefaultRootWindow(display), &parent);
    const auto position = std::find(stacking.begin(), stacking.end(), holding);
    const auto otherPosition = std::find(stacking.begin(), stacking.end(), holdingOther);
    return holding != 0 && holdingOther != 0 && position != stacking.end() && otherPosition != stacking.end()
           && position > otherPosition;
}

unsigned long nativeWindowOf(juce::Component& component)
{
    const auto native = platform::frameworkX11WindowOf(component.getPeer());
    return native ? (unsigned long) native->window : 0;
}
} // namespace testsupport
