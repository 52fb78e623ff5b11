// A stand-in for a window manager that frames a window without saying first
// how it will (it does not offer _NET_REQUEST_FRAME_EXTENTS) and tells the
// frame's extents only once the window is mapped, as some desktops' window
// managers do. It places a new window by its gravity (ICCCM): with
// north-west gravity the frame goes where the window was, with static
// gravity the content stays where it was; a move asked for later is read the
// same way. The frame's sides differ, so that a place off by any of them
// shows. It runs until its display goes away.
//
//   szo_late_framing_window_manager   (the display from DISPLAY)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <map>

namespace
{
constexpr int frameLeft = 3;
constexpr int frameRight = 5;
constexpr int frameTop = 24;
constexpr int frameBottom = 4;

struct Managed
{
    Window frame = 0;
};

Display* display = nullptr;
Window root = 0;
std::map<Window, Managed> managed;

int ignoreErrors(Display*, XErrorEvent*)
{
    // A window may go away while it is being framed.
    return 0;
}

int gravityOf(Window window)
{
    XSizeHints hints {};
    long supplied = 0;
    if (XGetWMNormalHints(display, window, &hints, &supplied) != 0 && (hints.flags & PWinGravity) != 0)
        return hints.win_gravity;
    return NorthWestGravity;
}

// The frame's top left for a window asked to be at x, y.
void frameOrigin(Window window, int x, int y, int& frameX, int& frameY)
{
    const bool staticGravity = gravityOf(window) == StaticGravity;
    frameX = staticGravity ? x - frameLeft : x;
    frameY = staticGravity ? y - frameTop : y;
}

// What a window manager tells a framed window after it moved the frame: the
// content's place on the screen.
void tellPlace(Window window, int frameX, int frameY, int width, int height)
{
    XEvent told {};
    told.xconfigure.type = ConfigureNotify;
    told.xconfigure.event = window;
    told.xconfigure.window = window;
    told.xconfigure.x = frameX + frameLeft;
    told.xconfigure.y = frameY + frameTop;
    told.xconfigure.width = width;
    told.xconfigure.height = height;
    XSendEvent(display, window, False, StructureNotifyMask, &told);
}

void frame(Window window)
{
    XWindowAttributes attributes {};
    if (XGetWindowAttributes(display, window, &attributes) == 0 || attributes.override_redirect)
        return;
    int frameX = 0;
    int frameY = 0;
    frameOrigin(window, attributes.x, attributes.y, frameX, frameY);
    const Window frameWindow = XCreateSimpleWindow(
        display, root, frameX, frameY, (unsigned int) (attributes.width + frameLeft + frameRight),
        (unsigned int) (attributes.height + frameTop + frameBottom), 0, 0, 0x404040);
    XSelectInput(display, frameWindow, SubstructureRedirectMask | SubstructureNotifyMask);
    XAddToSaveSet(display, window);
    XReparentWindow(display, window, frameWindow, frameLeft, frameTop);
    XMapWindow(display, window);
    XMapWindow(display, frameWindow);
    managed[window] = { frameWindow };
    // Told only now that the window is mapped.
    const long extents[] = { frameLeft, frameRight, frameTop, frameBottom };
    XChangeProperty(display, window, XInternAtom(display, "_NET_FRAME_EXTENTS", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(extents), 4);
    tellPlace(window, frameX, frameY, attributes.width, attributes.height);
    XSetInputFocus(display, window, RevertToPointerRoot, CurrentTime);
}

void configure(const XConfigureRequestEvent& request)
{
    const auto found = managed.find(request.window);
    if (found == managed.end())
    {
        // Not framed (yet): done as asked.
        XWindowChanges changes {};
        changes.x = request.x;
        changes.y = request.y;
        changes.width = request.width;
        changes.height = request.height;
        changes.border_width = request.border_width;
        changes.sibling = request.above;
        changes.stack_mode = request.detail;
        XConfigureWindow(display, request.window, (unsigned int) request.value_mask, &changes);
        return;
    }
    Window unusedRoot = 0;
    int frameX = 0;
    int frameY = 0;
    unsigned int frameWidth = 0;
    unsigned int frameHeight = 0;
    unsigned int border = 0;
    unsigned int depth = 0;
    XGetGeometry(display, found->second.frame, &unusedRoot, &frameX, &frameY, &frameWidth, &frameHeight, &border,
                 &depth);
    int width = (int) frameWidth - frameLeft - frameRight;
    int height = (int) frameHeight - frameTop - frameBottom;
    if ((request.value_mask & CWWidth) != 0)
        width = request.width;
    if ((request.value_mask & CWHeight) != 0)
        height = request.height;
    if ((request.value_mask & (CWX | CWY)) != 0)
    {
        int askedX = 0;
        int askedY = 0;
        frameOrigin(request.window, 0, 0, askedX, askedY);
        if ((request.value_mask & CWX) != 0)
            frameX = request.x + askedX;
        if ((request.value_mask & CWY) != 0)
            frameY = request.y + askedY;
    }
    XMoveResizeWindow(display, found->second.frame, frameX, frameY, (unsigned int) (width + frameLeft + frameRight),
                      (unsigned int) (height + frameTop + frameBottom));
    XResizeWindow(display, request.window, (unsigned int) width, (unsigned int) height);
    tellPlace(request.window, frameX, frameY, width, height);
}

void forget(Window window, bool destroyed)
{
    const auto found = managed.find(window);
    if (found == managed.end())
        return;
    if (!destroyed)
        XReparentWindow(display, window, root, 0, 0);
    XDestroyWindow(display, found->second.frame);
    managed.erase(found);
}
} // namespace

int main()
{
    display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return 1;
    XSetErrorHandler(ignoreErrors);
    root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureRedirectMask | SubstructureNotifyMask);
    Window check = XCreateSimpleWindow(display, root, -10, -10, 1, 1, 0, 0, 0);
    const Atom checkProperty = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom supportedAtoms[] = { XInternAtom(display, "_NET_FRAME_EXTENTS", False) };
    XChangeProperty(display, check, checkProperty, XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&check), 1);
    XChangeProperty(display, root, XInternAtom(display, "_NET_SUPPORTED", False), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(supportedAtoms), 1);
    // Announced last: a window manager is running once the root names it.
    XChangeProperty(display, root, checkProperty, XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&check), 1);
    XSync(display, False);
    for (;;)
    {
        XEvent event;
        XNextEvent(display, &event);
        switch (event.type)
        {
        case MapRequest:
            if (managed.count(event.xmaprequest.window) != 0)
            {
                XMapWindow(display, event.xmaprequest.window);
                XMapWindow(display, managed[event.xmaprequest.window].frame);
            }
            else
                frame(event.xmaprequest.window);
            break;
        case ConfigureRequest:
            configure(event.xconfigurerequest);
            break;
        case UnmapNotify:
            // The frame goes with its window; an unmap the reparenting caused
            // comes before the window is in the map.
            if (event.xunmap.event != root && managed.count(event.xunmap.window) != 0)
                forget(event.xunmap.window, false);
            break;
        case DestroyNotify:
            forget(event.xdestroywindow.window, true);
            break;
        default:
            break;
        }
        XFlush(display);
    }
}
