// A stand-in for a window manager that says it tells a window's frame
// extents before it frames the window (_NET_REQUEST_FRAME_EXTENTS among what
// it supports, and the check window a running window manager names) but never
// answers and manages nothing: windows map and move as on a bare display.
// The tests run under it to show that the program does not wait for an
// answer that never comes: it counts the requests for a window's frame
// extents it hears of on the root window (_SZO_FRAME_EXTENTS_REQUESTS), so a
// test can tell that nothing was asked. It runs until its display goes away.
//
//   szo_silent_window_manager   (the display from DISPLAY)
#include <X11/Xatom.h>
#include <X11/Xlib.h>

int main()
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return 1;
    const Window root = DefaultRootWindow(display);
    Window check = XCreateSimpleWindow(display, root, -10, -10, 1, 1, 0, 0, 0);
    const Atom checkProperty = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    const Atom supported = XInternAtom(display, "_NET_SUPPORTED", False);
    Atom supportedAtoms[] = { XInternAtom(display, "_NET_REQUEST_FRAME_EXTENTS", False),
                              XInternAtom(display, "_NET_FRAME_EXTENTS", False) };
    XChangeProperty(display, check, checkProperty, XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&check), 1);
    XChangeProperty(display, root, supported, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(supportedAtoms), 2);
    // Announced last: a window manager is running once the root names it.
    XChangeProperty(display, root, checkProperty, XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&check), 1);
    const Atom requests = XInternAtom(display, "_SZO_FRAME_EXTENTS_REQUESTS", False);
    long numberOfRequests = 0;
    XChangeProperty(display, root, requests, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&numberOfRequests), 1);
    // Requests sent to the root for a window manager come to those that watch
    // the root's children; nothing is redirected.
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);
    // Only the end of the connection ends the process.
    for (;;)
    {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == ClientMessage && event.xclient.message_type == supportedAtoms[0])
        {
            ++numberOfRequests;
            XChangeProperty(display, root, requests, XA_CARDINAL, 32, PropModeReplace,
                            reinterpret_cast<unsigned char*>(&numberOfRequests), 1);
            XFlush(display);
        }
    }
}
