/*
 * Simulates a user's hands and a desktop's tools against another process's windows, from the
 * test's own Xlib connection to the display server. The constructor opens that connection, insists
 * on the XTest extension and installs an error handler that swallows every X error. The destructor
 * closes the connection and puts the old handler back. shownWindows walks the whole window tree
 * and keeps the viewable windows whose _NET_WM_PID names the process; the waiting methods poll it
 * every 20 ms through waitFor. Input goes out as XTest events; window-manager requests go out as
 * client messages. Almost every action ends with XSync, so the server has handled it before the
 * method returns.
 */
#include "support/DesktopInput.h"
#include "support/WindowProcess.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

namespace testsupport
{
// Everything Xlib needs, created by the constructor; when display is null, only isConnected,
// shownWindows and the destructor are meaningful.
struct DesktopInput::Connection
{
    ::Display* display = nullptr;
    // Whatever handler was installed before ignoreErrors; the destructor reinstalls it, and only a
    // connected instance ever replaced it.
    XErrorHandler previousErrorHandler = nullptr;
    // Interned once at construction, so each later request can reuse the atom without another
    // round trip.
    Atom processIdProperty = None, protocols = None, deleteWindow = None;
    ::Window ownWindow = 0;
};

namespace
{
// A message of the window manager's protocols (WM_PROTOCOLS) to a window,
// as a window manager sends it.
void sendProtocolMessage(::Display* display, Atom protocols, unsigned long window, Atom protocol)
{
    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(protocol);
    event.xclient.data.l[1] = CurrentTime;
    // With propagation off and an empty event mask, the server delivers the event to the client
    // that created the window, which is how a window manager's protocol message arrives.
    XSendEvent(display, window, False, NoEventMask, &event);
    // Waits until the server has handled the request, so the caller can start polling for the
    // effect at once.
    XSync(display, False);
}

// Our own property reads on another process's windows: a window may go
// between the listing and the read.
int ignoreErrors(::Display*, XErrorEvent*)
{
    // Returning 0 drops the error; because the handler is process-wide, it also covers BadWindow
    // errors from windows that vanish during shownWindows.
    return 0;
}

// The title as the framework sets it: WM_NAME in the locale's encoding,
// given back as UTF-8.
juce::String titleOf(::Display* display, ::Window window)
{
    XTextProperty property {};
    if (XGetWMName(display, window, &property) == 0 || property.value == nullptr)
        return {};
    juce::String result;
    char** list = nullptr;
    int count = 0;
    // The call returns Success, or a positive count of characters it could not convert, so a title
    // with a few unconvertible characters is still accepted; negative results are errors.
    if (Xutf8TextPropertyToTextList(display, &property, &list, &count) >= Success && list != nullptr)
    {
        if (count > 0)
            result = juce::String::fromUTF8(list[0]);
        XFreeStringList(list);
    }
    // The raw property is freed whether or not conversion worked; the converted list was already
    // freed above.
    XFree(property.value);
    return result;
}

// Every window below the root, framed or not: under a window manager the
// application's windows are children of frames.
void collectWindows(::Display* display, ::Window parent, std::vector<::Window>& found)
{
    ::Window root = 0, parentOfParent = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, parent, &root, &parentOfParent, &children, &count) == 0)
        return;
    for (unsigned int i = 0; i < count; ++i)
    {
        // Depth-first and parent before children, so a frame comes just before the client windows
        // inside it.
        found.push_back(children[i]);
        collectWindows(display, children[i], found);
    }
    if (children != nullptr)
        XFree(children);
}

// Polls condition every 20 ms until it holds or timeoutMs passes; the condition is checked at
// least once, even with a timeout of 0.
bool waitFor(const std::function<bool()>& condition, int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!condition())
    {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}
} // namespace

DesktopInput::DesktopInput() : connection(std::make_unique<Connection>())
{
    auto& c = *connection;
    c.display = XOpenDisplay(nullptr);
    if (c.display == nullptr)
        return;
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    // Without XTest no fake input is possible, so the connection is dropped and isConnected
    // reports false.
    if (!XTestQueryExtension(c.display, &eventBase, &errorBase, &major, &minor))
    {
        XCloseDisplay(c.display);
        c.display = nullptr;
        return;
    }
    // Installed only after the checks pass, which keeps it paired with the destructor's restore.
    c.previousErrorHandler = XSetErrorHandler(ignoreErrors);
    c.processIdProperty = XInternAtom(c.display, "_NET_WM_PID", False);
    c.protocols = XInternAtom(c.display, "WM_PROTOCOLS", False);
    c.deleteWindow = XInternAtom(c.display, "WM_DELETE_WINDOW", False);
}

DesktopInput::~DesktopInput()
{
    if (connection->display == nullptr)
        return;
    // Closing the connection also makes the server free this client's resources, including the
    // window focusAWindowOfItsOwn created.
    XCloseDisplay(connection->display);
    XSetErrorHandler(connection->previousErrorHandler);
}

bool DesktopInput::isConnected() const noexcept
{
    return connection->display != nullptr;
}

std::vector<DesktopInput::Window> DesktopInput::shownWindows(pid_t process)
{
    auto& c = *connection;
    std::vector<Window> shown;
    if (c.display == nullptr)
        return shown;
    std::vector<::Window> windows;
    const auto root = DefaultRootWindow(c.display);
    collectWindows(c.display, root, windows);
    for (const auto window : windows)
    {
        XWindowAttributes attributes {};
        // Unmapped windows, and windows whose attribute query fails because they are already gone,
        // are skipped.
        if (XGetWindowAttributes(c.display, window, &attributes) == 0 || attributes.map_state != IsViewable)
            continue;
        // The owner comes from processOfWindow, which is given the _NET_WM_PID atom; windows
        // without a readable owner are skipped.
        const auto owner = processOfWindow(c.display, window, c.processIdProperty);
        if (!owner || *owner != process)
            continue;
        int x = 0, y = 0;
        ::Window child = 0;
        // Translating the window's own origin to the root gives the client area's screen position,
        // even when a frame surrounds the window; width and height come from the attributes and
        // leave out the border.
        XTranslateCoordinates(c.display, window, root, 0, 0, &x, &y, &child);
        shown.push_back(
            Window { window, x, y, attributes.width, attributes.height, titleOf(c.display, window) });
    }
    return shown;
}

std::optional<DesktopInput::Window> DesktopInput::waitForWindow(pid_t process, const juce::String& title, int timeoutMs)
{
    std::optional<Window> result;
    // The first listed window with a matching title wins, and with an empty title the first shown
    // window of the process is taken; the result stays empty when time runs out.
    waitFor(
        [&] {
            for (const auto& window : shownWindows(process))
                if (title.isEmpty() || window.title == title)
                {
                    result = window;
                    return true;
                }
            return false;
        },
        timeoutMs);
    return result;
}

std::optional<DesktopInput::Window> DesktopInput::waitUntilSettled(pid_t process, const Window& window,
                                                                   int timeoutMs)
{
    // The first read only sets last, so settling takes six equal reads with five 20 ms sleeps
    // between them: at least 100 ms.
    constexpr int unchangedReads = 5;
    std::optional<Window> last;
    int unchanged = 0;
    waitFor(
        [&] {
            std::optional<Window> now;
            for (const auto& shown : shownWindows(process))
                if (shown.id == window.id)
                    now = shown;
            // A vanished window ends the wait early; unchanged is then below five, so the method
            // returns nothing.
            if (!now)
                return true;
            const bool same = last && last->x == now->x && last->y == now->y && last->width == now->width
                              && last->height == now->height;
            // Any change in position or size starts the count again from zero.
            unchanged = same ? unchanged + 1 : 0;
            last = now;
            return unchanged >= unchangedReads;
        },
        timeoutMs);
    return unchanged >= unchangedReads ? last : std::nullopt;
}

int DesktopInput::countWindows(pid_t process)
{
    // Counts every viewable window in the tree that carries the process's id, in the same way
    // shownWindows filters them.
    return static_cast<int>(shownWindows(process).size());
}

bool DesktopInput::waitUntilGone(unsigned long window, int timeoutMs)
{
    auto& c = *connection;
    return waitFor(
        [&] {
            XWindowAttributes attributes {};
            // A failed attribute query means the window was destroyed; it also counts as gone once
            // it is unmapped.
            return XGetWindowAttributes(c.display, window, &attributes) == 0 || attributes.map_state != IsViewable;
        },
        timeoutMs);
}

void DesktopInput::placePointer(int x, int y)
{
    auto& c = *connection;
    // A screen number of -1 means the screen the pointer is currently on.
    XTestFakeMotionEvent(c.display, -1, x, y, CurrentTime);
    XSync(c.display, False);
}

void DesktopInput::click()
{
    auto& c = *connection;
    // Press and release are sent back to back, so the click lands at wherever the pointer is now.
    XTestFakeButtonEvent(c.display, 1, True, CurrentTime);
    XTestFakeButtonEvent(c.display, 1, False, CurrentTime);
    XSync(c.display, False);
}

void DesktopInput::pressKey(const char* keyName, bool withControl, bool withShift)
{
    auto& c = *connection;
    const auto key = XKeysymToKeycode(c.display, XStringToKeysym(keyName));
    std::vector<KeyCode> held;
    if (withControl)
        held.push_back(XKeysymToKeycode(c.display, XStringToKeysym("Control_L")));
    if (withShift)
        held.push_back(XKeysymToKeycode(c.display, XStringToKeysym("Shift_L")));
    // Modifiers go down in order, Control then Shift, and come up in reverse order after the key,
    // as they would from a keyboard.
    for (const auto modifier : held)
        XTestFakeKeyEvent(c.display, modifier, True, CurrentTime);
    XTestFakeKeyEvent(c.display, key, True, CurrentTime);
    XTestFakeKeyEvent(c.display, key, False, CurrentTime);
    for (auto modifier = held.rbegin(); modifier != held.rend(); ++modifier)
        XTestFakeKeyEvent(c.display, *modifier, False, CurrentTime);
    XSync(c.display, False);
}

void DesktopInput::requestClose(unsigned long window)
{
    // Nothing confirms the close; callers follow it with waitUntilGone.
    sendProtocolMessage(connection->display, connection->protocols, window, connection->deleteWindow);
}

std::vector<juce::uint32> DesktopInput::grabScreen(int x, int y, int width, int height)
{
    auto& c = *connection;
    std::vector<juce::uint32> pixels;
    const auto root = DefaultRootWindow(c.display);
    XWindowAttributes screen {};
    // Empty unless the rectangle lies wholly on the root window; for example, x 1900 with width 40
    // on a screen 1920 wide gives 1940 > 1920, so nothing is captured.
    if (width <= 0 || height <= 0 || XGetWindowAttributes(c.display, root, &screen) == 0 || x < 0 || y < 0
        || x + width > screen.width || y + height > screen.height)
        return pixels;
    XImage* image = XGetImage(c.display, root, x, y, (unsigned int) width, (unsigned int) height, AllPlanes, ZPixmap);
    if (image == nullptr)
        return pixels;
    pixels.reserve((size_t) width * (size_t) height);
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
            pixels.push_back((juce::uint32) (XGetPixel(image, column, row) & 0xFFFFFF));
    XDestroyImage(image);
    return pixels;
}

void DesktopInput::drag(int fromX, int fromY, int toX, int toY)
{
    auto& c = *connection;
    constexpr int steps = 10;
    XTestFakeMotionEvent(c.display, -1, fromX, fromY, CurrentTime);
    XTestFakeButtonEvent(c.display, 1, True, CurrentTime);
    XSync(c.display, False);
    for (int step = 1; step <= steps; ++step)
    {
        // Integer steps of a tenth: going from 0 to 25, the first step lands on 2 and the tenth
        // lands exactly on 25.
        XTestFakeMotionEvent(c.display, -1, fromX + (toX - fromX) * step / steps, fromY + (toY - fromY) * step / steps,
                             CurrentTime);
        XSync(c.display, False);
    }
    XTestFakeButtonEvent(c.display, 1, False, CurrentTime);
    XSync(c.display, False);
}

void DesktopInput::askToPlace(unsigned long window, int x, int y, int width, int height)
{
    auto& c = *connection;
    // A window manager redirects the request to itself; without one the
    // server does it.
    XMoveResizeWindow(c.display, window, x, y, (unsigned int) width, (unsigned int) height);
    // The request has reached the server; the window's new place only shows after the window
    // manager has acted, so callers wait with waitUntilSettled.
    XSync(c.display, False);
}

void DesktopInput::askToMaximise(unsigned long window)
{
    auto& c = *connection;
    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(c.display, "_NET_WM_STATE", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = 1; // add
    event.xclient.data.l[1] = (long) XInternAtom(c.display, "_NET_WM_STATE_MAXIMIZED_VERT", False);
    event.xclient.data.l[2] = (long) XInternAtom(c.display, "_NET_WM_STATE_MAXIMIZED_HORZ", False);
    event.xclient.data.l[3] = 2; // on the user's behalf
    // EWMH client messages go to the root with the substructure masks, which reaches the window
    // manager that selected them.
    XSendEvent(c.display, DefaultRootWindow(c.display), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &event);
    XSync(c.display, False);
}

void DesktopInput::askToActivate(unsigned long window)
{
    auto& c = *connection;
    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(c.display, "_NET_ACTIVE_WINDOW", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = 2; // on the user's behalf
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(c.display, DefaultRootWindow(c.display), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &event);
    XSync(c.display, False);
}

bool DesktopInput::activate(unsigned long window, int timeoutMs)
{
    auto& c = *connection;
    askToActivate(window);
    return waitFor(
        [&] {
            ::Window focused = 0;
            int revertTo = 0;
            XGetInputFocus(c.display, &focused, &revertTo);
            // Succeeds only when the server's focus is this exact window, not a frame or child of
            // it.
            return focused == window;
        },
        timeoutMs);
}

unsigned long DesktopInput::focusAWindowOfItsOwn()
{
    auto& c = *connection;
    if (c.ownWindow == 0)
    {
        XSetWindowAttributes attributes {};
        // Override-redirect keeps the window manager from framing or managing the window.
        attributes.override_redirect = True;
        c.ownWindow = XCreateWindow(c.display, DefaultRootWindow(c.display), 0, 0, 1, 1, 0, CopyFromParent,
                                    InputOutput, CopyFromParent, CWOverrideRedirect, &attributes);
        XMapRaised(c.display, c.ownWindow);
    }
    // The focus is set on every call; the window is created only on the first call and reused
    // afterwards.
    XSetInputFocus(c.display, c.ownWindow, RevertToParent, CurrentTime);
    XSync(c.display, False);
    return c.ownWindow;
}

void DesktopInput::offerFocus(unsigned long window)
{
    auto& c = *connection;
    // The request carries CurrentTime as its timestamp, just as requestClose does.
    sendProtocolMessage(c.display, c.protocols, window, XInternAtom(c.display, "WM_TAKE_FOCUS", False));
}

void DesktopInput::raise(unsigned long window)
{
    auto& c = *connection;
    // Under a window manager the server redirects the request to it, as the header says.
    XRaiseWindow(c.display, (::Window) window);
    XSync(c.display, False);
}

void DesktopInput::focusDirectly(unsigned long window)
{
    auto& c = *connection;
    XSetInputFocus(c.display, (::Window) window, RevertToParent, CurrentTime);
    XSync(c.display, False);
}

void DesktopInput::focusDirectlyAndPressKey(unsigned long window, const char* keyName)
{
    auto& c = *connection;
    // One batch of requests, which the server carries out in order.
    const auto key = XKeysymToKeycode(c.display, XStringToKeysym(keyName));
    // RevertToParent: if the window goes away, the focus passes to its parent.
    XSetInputFocus(c.display, (::Window) window, RevertToParent, CurrentTime);
    XTestFakeKeyEvent(c.display, key, True, CurrentTime);
    XTestFakeKeyEvent(c.display, key, False, CurrentTime);
    XSync(c.display, False);
}
} // namespace testsupport
