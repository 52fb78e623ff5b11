/*
 * Reads, but never changes, what the display server knows about windows, through a connection the
 * object opens itself: geometry, mapped state, framing, WM_NORMAL_HINTS, the transient owner, the
 * focus, stacking order, and EWMH properties on the root and on windows. Most readers install a
 * handler that ignores errors, then call XSync before restoring the old handler. X errors arrive
 * asynchronously, so without that sync an error from a vanished window could reach the restored
 * handler instead. nativeWindowOf links a JUCE component to the X window these methods take.
 */
#include "platform/FrameworkX11Window.h"

#include "support/DisplayServerView.h"

#include <X11/Xatom.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

namespace testsupport
{
// A null display leaves every query on its empty or false answer.
struct DisplayServerView::Connection
{
    ::Display* display = nullptr;
};

DisplayServerView::DisplayServerView() : connection(std::make_unique<Connection>())
{
    // A failed open leaves display null; callers check isConnected.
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
    // Only width and height are kept, at origin 0,0, so waitForSize compares sizes alone; for
    // example, waitForSize(w, {0, 0, 400, 300}).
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
    // Forces any error from the requests above to be reported while the ignoring handler is still
    // installed.
    XSync(display, False);
    XSetErrorHandler(previous);
    if (!known)
        return std::nullopt;
    // The screen position of the client area's origin, with the size excluding the border; nothing
    // unless the window is mapped and viewable.
    return juce::Rectangle<int>(x, y, attributes.width, attributes.height);
}

bool DisplayServerView::isFramed(unsigned long window) const
{
    auto* display = connection->display;
    if (display == nullptr)
        return false;
    const auto previous = XSetErrorHandler([](::Display*, XErrorEvent*) { return 0; });
    XWindowAttributes attributes {};
    ::Window root = 0;
    ::Window parent = 0;
    ::Window* children = nullptr;
    unsigned int numberOfChildren = 0;
    const bool framed = XGetWindowAttributes(display, (::Window) window, &attributes) != 0
                        && attributes.map_state == IsViewable
                        && XQueryTree(display, (::Window) window, &root, &parent, &children, &numberOfChildren) != 0
                        && parent != root;
    if (children != nullptr)
        XFree(children);
    XSync(display, False);
    XSetErrorHandler(previous);
    return framed;
}

std::optional<DisplayServerView::SizeHints> DisplayServerView::sizeHintsOf(unsigned long window) const
{
    auto* display = connection->display;
    if (display == nullptr)
        return std::nullopt;
    const auto previous = XSetErrorHandler([](::Display*, XErrorEvent*) { return 0; });
    XSizeHints hints {};
    long supplied = 0;
    std::optional<SizeHints> read;
    // Fields not named in flags keep whatever the server supplied; supplied is read but not passed
    // on.
    if (XGetWMNormalHints(display, (::Window) window, &hints, &supplied) != 0)
        read = SizeHints { hints.flags,
                           hints.win_gravity,
                           { hints.x, hints.y, hints.width, hints.height },
                           { hints.min_width, hints.min_height },
                           { hints.max_width, hints.max_height } };
    XSync(display, False);
    XSetErrorHandler(previous);
    return read;
}

bool DisplayServerView::waitForSize(unsigned long window, juce::Rectangle<int> size, int timeoutMilliseconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMilliseconds);
    while (sizeOf(window) != size)
    {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        // Polls every 2 ms; a window that is gone reads as an empty rectangle, so a wait for an
        // empty size succeeds then.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

unsigned long DisplayServerView::transientFor(unsigned long window) const
{
    ::Window owner = 0;
    // 0 when the window has no WM_TRANSIENT_FOR property or there is no connection.
    if (connection->display == nullptr || XGetTransientForHint(connection->display, (::Window) window, &owner) == 0)
        return 0;
    return (unsigned long) owner;
}

unsigned long DisplayServerView::focusedWindow() const
{
    ::Window focused = 0;
    int revertTo = 0;
    // Stays 0 when unconnected; otherwise the server's focus value, which can also be one of X's
    // special values.
    if (connection->display != nullptr)
        XGetInputFocus(connection->display, &focused, &revertTo);
    return (unsigned long) focused;
}

namespace
{
// XQueryTree lists children from bottom to top of the stacking order, and writes the parent
// through the pointer.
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
    // Climbs one parent per pass; if a query fails, parent stays 0 and the loop ends with 0. For
    // example, client W in frame F: W's parent is F, then F's parent is the root, so F is
    // returned.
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
    // The root's children, lowest first, so a later index means higher in the stack.
    const auto stacking = childrenOf(display, DefaultRootWindow(display), &parent);
    const auto position = std::find(stacking.begin(), stacking.end(), holding);
    const auto otherPosition = std::find(stacking.begin(), stacking.end(), holdingOther);
    // False unless both windows resolve to top-level windows found in the root's list.
    return holding != 0 && holdingOther != 0 && position != stacking.end() && otherPosition != stacking.end()
           && position > otherPosition;
}

std::optional<juce::Rectangle<int>> DisplayServerView::outerBoundsOf(unsigned long window) const
{
    auto* display = connection->display;
    if (display == nullptr)
        return std::nullopt;
    const auto previous = XSetErrorHandler([](::Display*, XErrorEvent*) { return 0; });
    const auto root = DefaultRootWindow(display);
    auto outer = (::Window) window;
    bool known = true;
    for (;;)
    {
        ::Window rootOfTree = 0;
        ::Window parent = 0;
        ::Window* children = nullptr;
        unsigned int numberOfChildren = 0;
        known = XQueryTree(display, outer, &rootOfTree, &parent, &children, &numberOfChildren) != 0;
        if (children != nullptr)
            XFree(children);
        // Stops at the top-level window, which is the frame when there is one.
        if (!known || parent == root)
            break;
        outer = parent;
    }
    XWindowAttributes attributes {};
    known = known && XGetWindowAttributes(display, outer, &attributes) != 0;
    XSync(display, False);
    XSetErrorHandler(previous);
    if (!known)
        return std::nullopt;
    // X positions a window at the outer corner of its border, so the border counts twice: a frame
    // 100 wide with a 1-pixel border gives 102.
    const int border = attributes.border_width;
    return juce::Rectangle<int>(attributes.x, attributes.y, attributes.width + 2 * border,
                                attributes.height + 2 * border);
}

std::optional<juce::Rectangle<int>> DisplayServerView::workArea() const
{
    auto* display = connection->display;
    if (display == nullptr)
        return std::nullopt;
    ::Atom type = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    std::optional<juce::Rectangle<int>> area;
    // Items of format 32 come as longs.
    if (XGetWindowProperty(display, DefaultRootWindow(display), XInternAtom(display, "_NET_WORKAREA", False), 0, 4,
                           False, XA_CARDINAL, &type, &format, &items, &remaining, &data)
            == Success
        && data != nullptr && format == 32 && items == 4)
    {
        const auto* values = reinterpret_cast<const long*>(data);
        // Only the first four values are requested, which EWMH defines as the first desktop's x,
        // y, width and height; a property of any other shape gives nothing.
        area = juce::Rectangle<int>((int) values[0], (int) values[1], (int) values[2], (int) values[3]);
    }
    if (data != nullptr)
        XFree(data);
    return area;
}

bool DisplayServerView::windowManagerSupports(const char* hint) const
{
    auto* display = connection->display;
    if (display == nullptr)
        return false;
    ::Atom type = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    bool supported = false;
    const auto wanted = XInternAtom(display, hint, False);
    if (XGetWindowProperty(display, DefaultRootWindow(display), XInternAtom(display, "_NET_SUPPORTED", False), 0,
                           4096, False, XA_ATOM, &type, &format, &items, &remaining, &data)
            == Success
        && data != nullptr && format == 32)
    {
        const auto* atoms = reinterpret_cast<const ::Atom*>(data);
        // Only the first 4096 atoms are read; a hint listed after them would read as unsupported.
        supported = std::find(atoms, atoms + items, wanted) != atoms + items;
    }
    if (data != nullptr)
        XFree(data);
    return supported;
}

std::optional<long> DisplayServerView::numberOn(unsigned long window, const char* property) const
{
    auto* display = connection->display;
    if (display == nullptr)
        return std::nullopt;
    const auto previous = XSetErrorHandler([](::Display*, XErrorEvent*) { return 0; });
    ::Atom type = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    std::optional<long> number;
    // A property of another type comes back with no items, so it also gives nothing.
    if (XGetWindowProperty(display, (::Window) window, XInternAtom(display, property, False), 0, 1, False,
                           XA_CARDINAL, &type, &format, &items, &remaining, &data)
            == Success
        && data != nullptr && format == 32 && items == 1)
        number = *reinterpret_cast<const long*>(data);
    if (data != nullptr)
        XFree(data);
    XSync(display, False);
    XSetErrorHandler(previous);
    return number;
}

bool DisplayServerView::saysMaximised(unsigned long window) const
{
    auto* display = connection->display;
    if (display == nullptr)
        return false;
    const auto previous = XSetErrorHandler([](::Display*, XErrorEvent*) { return 0; });
    ::Atom type = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    bool vertically = false;
    bool horizontally = false;
    if (XGetWindowProperty(display, (::Window) window, XInternAtom(display, "_NET_WM_STATE", False), 0, 64, False,
                           XA_ATOM, &type, &format, &items, &remaining, &data)
            == Success
        && data != nullptr && format == 32)
    {
        const auto* states = reinterpret_cast<const ::Atom*>(data);
        const auto has = [&](const char* name) {
            return std::find(states, states + items, XInternAtom(display, name, False)) != states + items;
        };
        vertically = has("_NET_WM_STATE_MAXIMIZED_VERT");
        horizontally = has("_NET_WM_STATE_MAXIMIZED_HORZ");
    }
    if (data != nullptr)
        XFree(data);
    XSync(display, False);
    XSetErrorHandler(previous);
    // Both the vertical and the horizontal state must be present; only the first 64 atoms are
    // read.
    return vertically && horizontally;
}

unsigned long nativeWindowOf(juce::Component& component)
{
    // 0 when frameworkX11WindowOf gives nothing for the component's peer.
    const auto native = platform::frameworkX11WindowOf(component.getPeer());
    return native ? (unsigned long) native->window : 0;
}
} // namespace testsupport
