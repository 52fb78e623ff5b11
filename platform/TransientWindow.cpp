#include "platform/FrameworkX11Window.h"

#include "platform/TransientWindow.h"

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

// The top-level windows the user may see: the window manager's list where
// one keeps it (the windows it frames), else the root's children.
std::vector<::Window> topLevelWindows(::Display* display)
{
    const auto root = DefaultRootWindow(display);
    auto windows = itemsOf(display, root, "_NET_CLIENT_LIST", XA_WINDOW);
    if (!windows.empty())
        return { windows.begin(), windows.end() };
    ::Window rootReturn = 0, parent = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;
    std::vector<::Window> found;
    if (XQueryTree(display, root, &rootReturn, &parent, &children, &count) != 0 && children != nullptr)
        found.assign(children, children + count);
    if (children != nullptr)
        XFree(children);
    return found;
}
} // namespace

bool makeWindowOfProcessTransientFor(pid_t process, unsigned long owner)
{
    auto* display = frameworkDisplay();
    if (display == nullptr || owner == 0)
        return true;
    juce::XWindowSystemUtilities::ScopedXLock lock;
    for (const auto window : topLevelWindows(display))
    {
        XWindowAttributes attributes {};
        if (itemsOf(display, window, "_NET_WM_PID", XA_CARDINAL) != std::vector<unsigned long> { (unsigned long) process }
            || XGetWindowAttributes(display, window, &attributes) == 0 || attributes.override_redirect
            || attributes.map_state != IsViewable)
            continue;
        XSetTransientForHint(display, window, (::Window) owner);
        XFlush(display);
        return true;
    }
    return false;
}
} // namespace platform
