#include "platform/FrameworkX11Window.h"

#include "platform/TransientWindow.h"

#include <X11/extensions/XRes.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace platform
{
void makeTransientFor(juce::ComponentPeer& window, juce::ComponentPeer& owner)
{
    const auto shown = frameworkX11WindowOf(&window);
    const auto owning = frameworkX11WindowOf(&owner);
    if (!shown || !owning)
        return;
    auto* display = shown->display;
    juce::XWindowSystemUtilities::ScopedXLock lock;
    XSetTransientForHint(display, shown->window, owning->window);
    // The framework says "normal" for every window; a window manager that
    // goes by the type alone (EWMH takes a transient window without one as a
    // dialog) would then treat it as a window of its own.
    const Atom type = XInternAtom(display, "_NET_WM_WINDOW_TYPE", False);
    const Atom types[] = { XInternAtom(display, "_NET_WM_WINDOW_TYPE_DIALOG", False),
                           XInternAtom(display, "_NET_WM_WINDOW_TYPE_NORMAL", False) };
    XChangeProperty(display, shown->window, type, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(types), 2);
    XFlush(display);
}

namespace
{
// The values of a property of 32-bit items; empty when it is not there.
std::vector<unsigned long> itemsOf(::Display* display, ::Window window, const char* name, Atom type)
{
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> items;
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 4096, False, type, &actualType,
                           &format, &count, &remaining, &data)
            == Success
        && data != nullptr && format == 32)
        items.assign(reinterpret_cast<unsigned long*>(data), reinterpret_cast<unsigned long*>(data) + count);
    if (data != nullptr)
        XFree(data);
    return items;
}

std::vector<::Window> childrenOf(::Display* display, ::Window window)
{
    ::Window rootReturn = 0, parent = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;
    std::vector<::Window> found;
    if (XQueryTree(display, window, &rootReturn, &parent, &children, &count) != 0 && children != nullptr)
        found.assign(children, children + count);
    if (children != nullptr)
        XFree(children);
    return found;
}

// The top-level windows the user may see: the window manager's list where
// one keeps it (the windows it frames), else the root's children and
// theirs.
std::vector<::Window> topLevelWindows(::Display* display)
{
    const auto root = DefaultRootWindow(display);
    auto windows = itemsOf(display, root, "_NET_CLIENT_LIST", XA_WINDOW);
    if (!windows.empty())
        return { windows.begin(), windows.end() };
    // A window manager's frames hold the windows it manages: their
    // children count too.
    std::vector<::Window> found;
    for (const auto child : childrenOf(display, root))
    {
        found.push_back(child);
        for (const auto framed : childrenOf(display, child))
            found.push_back(framed);
    }
    return found;
}
} // namespace

namespace
{
// Which process made the window, as the X server knows its client: none
// when the server cannot say (no X-Resource extension of version 1.2, a
// client connected from another machine).
std::optional<pid_t> processOfClientThatMade(::Display* display, ::Window window)
{
    static const bool known = [display] {
        int event = 0, error = 0, major = 0, minor = 0;
        return XResQueryExtension(display, &event, &error) != 0 && XResQueryVersion(display, &major, &minor) != 0
               && (major > 1 || (major == 1 && minor >= 2));
    }();
    if (!known)
        return std::nullopt;
    XResClientIdSpec asked { window, XRES_CLIENT_ID_PID_MASK };
    long count = 0;
    XResClientIdValue* values = nullptr;
    std::optional<pid_t> process;
    if (XResQueryClientIds(display, 1, &asked, &count, &values) == Success)
        for (long index = 0; index < count; ++index)
            if (const auto number = XResGetClientPid(&values[index]); number > 0)
                process = number;
    if (values != nullptr)
        XResClientIdsDestroy(count, values);
    return process;
}

bool isShownTopLevel(::Display* display, ::Window window)
{
    XWindowAttributes attributes {};
    return XGetWindowAttributes(display, window, &attributes) != 0 && !attributes.override_redirect
           && attributes.map_state == IsViewable;
}
} // namespace

unsigned long findShownWindowOfProcess(pid_t process)
{
    auto* display = frameworkDisplay();
    if (display == nullptr || process <= 0)
        return 0;
    juce::XWindowSystemUtilities::ScopedXLock lock;
    for (const auto window : topLevelWindows(display))
    {
        const auto maker = processOfClientThatMade(display, window);
        const bool made = maker ? *maker == process
                                : itemsOf(display, window, "_NET_WM_PID", XA_CARDINAL)
                                      == std::vector<unsigned long> { (unsigned long) process };
        if (made && isShownTopLevel(display, window))
            return window;
    }
    return 0;
}

bool isShownWindow(unsigned long window)
{
    auto* display = frameworkDisplay();
    if (display == nullptr || window == 0)
        return false;
    juce::XWindowSystemUtilities::ScopedXLock lock;
    // Looked for among the top-level windows first: asking a window that is
    // gone for its attributes is an error of the server's.
    const auto windows = topLevelWindows(display);
    return std::find(windows.begin(), windows.end(), (::Window) window) != windows.end()
           && isShownTopLevel(display, (::Window) window);
}

void makeForeignWindowTransientFor(unsigned long window, unsigned long owner)
{
    auto* display = frameworkDisplay();
    if (display == nullptr || window == 0 || owner == 0)
        return;
    juce::XWindowSystemUtilities::ScopedXLock lock;
    XSetTransientForHint(display, (::Window) window, (::Window) owner);
    XFlush(display);
}

namespace
{
// Whether a window manager runs that activates a window when asked
// (_NET_ACTIVE_WINDOW).
bool windowManagerActivates(::Display* display)
{
    const auto root = DefaultRootWindow(display);
    const auto activeWindow = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    const auto supported = itemsOf(display, root, "_NET_SUPPORTED", XA_ATOM);
    return !itemsOf(display, root, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW).empty()
           && std::find(supported.begin(), supported.end(), (unsigned long) activeWindow) != supported.end();
}

// Asks the window manager to activate the window as a task bar asks (source
// 2): a window manager that prevents focus stealing may refuse a program's
// own request, and this one answers a user's click or key.
void askToActivate(::Display* display, ::Window window)
{
    XEvent request {};
    request.xclient.type = ClientMessage;
    request.xclient.send_event = True;
    request.xclient.window = window;
    request.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    request.xclient.format = 32;
    request.xclient.data.l[0] = 2;
    request.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &request);
}
} // namespace

void bringForwardWithFocus(unsigned long window)
{
    auto* display = frameworkDisplay();
    if (display == nullptr || window == 0)
        return;
    juce::XWindowSystemUtilities::ScopedXLock lock;
    const bool activates = windowManagerActivates(display);
    // The window and the windows it is transient for, the outermost owner
    // first; a loop of owners ends.
    std::vector<::Window> chain { (::Window) window };
    while (chain.size() < 16)
    {
        ::Window owner = 0;
        if (XGetTransientForHint(display, chain.back(), &owner) == 0 || owner == 0
            || std::find(chain.begin(), chain.end(), owner) != chain.end())
            break;
        chain.push_back(owner);
    }
    std::reverse(chain.begin(), chain.end());
    // Each owner is brought forward before what it owns, for a window
    // manager that raises a window alone.
    for (const auto shown : chain)
        if (activates)
            askToActivate(display, shown);
        else
            XRaiseWindow(display, shown);
    // The framework gives the clicked window the focus itself, at the
    // server's time of its request, and a window manager sets the focus at
    // the time of the last event it read, which may be earlier: the server
    // would keep the focus where the framework put it.
    if (isShownTopLevel(display, (::Window) window))
        XSetInputFocus(display, (::Window) window, RevertToParent, CurrentTime);
    XFlush(display);
}

void takeFocusBack(unsigned long window)
{
    auto* display = frameworkDisplay();
    if (display == nullptr || window == 0)
        return;
    juce::XWindowSystemUtilities::ScopedXLock lock;
    if (!isShownTopLevel(display, (::Window) window))
        return;
    // The focus first, so that keys go there from now on, whenever the
    // window manager acts.
    XSetInputFocus(display, (::Window) window, RevertToParent, CurrentTime);
    if (windowManagerActivates(display))
        askToActivate(display, (::Window) window);
    XFlush(display);
}
} // namespace platform
