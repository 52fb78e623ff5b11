// A stand-in for a window manager that frames a new window before it knows
// where to put it, as openbox does: on the window's map request it reparents
// the window into a frame at the screen's top left, maps the window inside
// the still unmapped frame and tells the frame's extents; only a moment later,
// on a later turn of its loop, it moves the frame to where the window asked
// to be (by its gravity: static gravity keeps the content where it was) and
// maps it, keeping the whole frame within the work area as far as it fits
// there (its top left wins). The window does not move within its frame then,
// so the display server tells it nothing, and this window manager sends no
// notice of its own either: a program that read its place while the window
// was being framed keeps a wrong one unless it reads it again once the frame
// is shown.
//
// Besides, as a desktop's window manager does: a move or resize the window
// asks for later is done within the size limits of its WM_NORMAL_HINTS and
// told with a notice; a maximise request (_NET_WM_STATE) fills the work area
// within those limits and its undo puts the window back; the work area
// (_NET_WORKAREA) leaves a panel's strip free at the bottom of the screen; the
// managed windows are listed (_NET_CLIENT_LIST, _NET_CLIENT_LIST_STACKING).
// For the tests, it counts on each window the requests to move it elsewhere
// that came once its frame was placed (_SZO_MOVES_ASKED_AFTER_PLACING).
// A maximise is told in the order a test chooses with _SZO_MAXIMISE_ORDER on
// the root (two CARDINALs: the order, and a pause in milliseconds between
// its steps, each step then on a later turn of the loop), as real window
// managers tell it: 0 (also without the property) says the window is
// maximised and then grows it (openbox, metacity); 1 grows it and then says
// so (icewm, xfwm4); 2 grows it in height, says it is maximised vertically,
// grows it in width and says it is maximised both ways (fluxbox).
// It runs until its display goes away.
//
//   szo_late_placing_window_manager   (the display from DISPLAY)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <map>
#include <vector>

namespace
{
// Every side differs, so that a place off by any of them shows.
constexpr int frameLeft = 4;
constexpr int frameRight = 6;
constexpr int frameTop = 22;
constexpr int frameBottom = 5;
constexpr int panelHeight = 30;
// How long a new window waits in its unplaced frame: long enough for the
// program to have heard of the reparenting and the mapping.
constexpr int placingDelayMilliseconds = 150;

struct Managed
{
    Window frame = 0;
    // Where the content goes once the frame is placed, and its size.
    XRectangle asked {};
    bool placed = false;
    std::chrono::steady_clock::time_point placeAt;
    long movesAsked = 0;
    bool maximised = false;
    // The content's place and size before the window was maximised.
    XRectangle normal {};
};

// One step of a maximise as it is told: the window grows to a place, or its
// state is set to the maximised states listed.
struct MaximiseStep
{
    Window window = 0;
    bool grows = false;
    XRectangle place {};
    std::vector<Atom> states;
    std::chrono::steady_clock::time_point due;
};

Display* display = nullptr;
Window root = 0;
std::map<Window, Managed> managed;
std::vector<Window> stacking;
std::deque<MaximiseStep> maximiseSteps;

Atom atom(const char* name)
{
    return XInternAtom(display, name, False);
}

int ignoreErrors(Display*, XErrorEvent*)
{
    // A window may go away while it is being managed.
    return 0;
}

XSizeHints hintsOf(Window window)
{
    XSizeHints hints {};
    long supplied = 0;
    if (XGetWMNormalHints(display, window, &hints, &supplied) == 0)
        hints.flags = 0;
    return hints;
}

// The size within the window's limits.
void limitSize(Window window, int& width, int& height)
{
    const auto hints = hintsOf(window);
    if ((hints.flags & PMinSize) != 0)
    {
        width = std::max(width, hints.min_width);
        height = std::max(height, hints.min_height);
    }
    if ((hints.flags & PMaxSize) != 0)
    {
        width = std::min(width, hints.max_width);
        height = std::min(height, hints.max_height);
    }
    width = std::max(width, 1);
    height = std::max(height, 1);
}

// Where the content goes for a window asked to be at x, y (ICCCM gravity:
// static keeps the content there, north-west puts the frame there).
void contentPlaceFor(Window window, int& x, int& y)
{
    const auto hints = hintsOf(window);
    if ((hints.flags & PWinGravity) == 0 || hints.win_gravity != StaticGravity)
    {
        x += frameLeft;
        y += frameTop;
    }
}

XRectangle workArea()
{
    const int width = DisplayWidth(display, DefaultScreen(display));
    const int height = DisplayHeight(display, DefaultScreen(display));
    return { 0, 0, (unsigned short) width, (unsigned short) (height - panelHeight) };
}

void setCardinals(Window window, const char* name, const std::vector<long>& values)
{
    XChangeProperty(display, window, atom(name), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(values.data()), (int) values.size());
}

void listClients()
{
    for (const char* name : { "_NET_CLIENT_LIST", "_NET_CLIENT_LIST_STACKING" })
        XChangeProperty(display, root, atom(name), XA_WINDOW, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(stacking.data()), (int) stacking.size());
}

// The content at x, y on the screen, of that size; the frame goes around it.
void putContent(Window window, const Managed& framed, int x, int y, int width, int height)
{
    const auto outerWidth = (unsigned int) (width + frameLeft + frameRight);
    const auto outerHeight = (unsigned int) (height + frameTop + frameBottom);
    XMoveResizeWindow(display, framed.frame, x - frameLeft, y - frameTop, outerWidth, outerHeight);
    XResizeWindow(display, window, (unsigned int) width, (unsigned int) height);
}

// The notice a window manager owes a window it moved within the screen
// without moving it within its frame: the content's place on the screen.
void tellPlace(Window window, int x, int y, int width, int height)
{
    XEvent told {};
    told.xconfigure.type = ConfigureNotify;
    told.xconfigure.event = window;
    told.xconfigure.window = window;
    told.xconfigure.x = x;
    told.xconfigure.y = y;
    told.xconfigure.width = width;
    told.xconfigure.height = height;
    XSendEvent(display, window, False, StructureNotifyMask, &told);
}

void focus(Window window)
{
    XSetInputFocus(display, window, RevertToPointerRoot, CurrentTime);
    setCardinals(root, "_NET_ACTIVE_WINDOW", { (long) window });
}

void frame(Window window)
{
    XWindowAttributes attributes {};
    if (XGetWindowAttributes(display, window, &attributes) == 0 || attributes.override_redirect)
        return;
    int x = attributes.x;
    int y = attributes.y;
    contentPlaceFor(window, x, y);
    Managed framed;
    framed.asked = { (short) x, (short) y, (unsigned short) attributes.width, (unsigned short) attributes.height };
    // The frame starts at the top left, wherever the window asked to be.
    framed.frame = XCreateSimpleWindow(display, root, 0, 0, (unsigned int) (attributes.width + frameLeft + frameRight),
                                       (unsigned int) (attributes.height + frameTop + frameBottom), 0, 0, 0x404040);
    XSelectInput(display, framed.frame, SubstructureRedirectMask | SubstructureNotifyMask);
    XAddToSaveSet(display, window);
    XSetWindowBorderWidth(display, window, 0);
    XReparentWindow(display, window, framed.frame, frameLeft, frameTop);
    XMapWindow(display, window);
    setCardinals(window, "_NET_FRAME_EXTENTS", { frameLeft, frameRight, frameTop, frameBottom });
    setCardinals(window, "WM_STATE", { NormalState, None });
    framed.placeAt = std::chrono::steady_clock::now() + std::chrono::milliseconds(placingDelayMilliseconds);
    managed[window] = framed;
    stacking.push_back(window);
    listClients();
}

// The frames whose moment has come are put where their windows asked to be,
// and shown.
void placeNewFrames()
{
    const auto now = std::chrono::steady_clock::now();
    for (auto& [window, framed] : managed)
    {
        if (framed.placed || framed.placeAt > now)
            continue;
        framed.placed = true;
        int width = framed.asked.width;
        int height = framed.asked.height;
        limitSize(window, width, height);
        const auto area = workArea();
        const int frameWidth = width + frameLeft + frameRight;
        const int frameHeight = height + frameTop + frameBottom;
        const int frameX
            = std::max((int) area.x, std::min(framed.asked.x - frameLeft, area.x + area.width - frameWidth));
        const int frameY
            = std::max((int) area.y, std::min(framed.asked.y - frameTop, area.y + area.height - frameHeight));
        putContent(window, framed, frameX + frameLeft, frameY + frameTop, width, height);
        setCardinals(window, "_SZO_MOVES_ASKED_AFTER_PLACING", { 0 });
        XMapWindow(display, framed.frame);
        focus(window);
    }
}

// How long the loop may wait for an event before a frame or a maximise's
// step is due: -1 for as long as it takes.
int millisecondsUntilSomethingIsDue()
{
    int wait = -1;
    const auto now = std::chrono::steady_clock::now();
    const auto until = [&](std::chrono::steady_clock::time_point due) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(due - now).count();
        wait = std::max(0, wait < 0 ? (int) left : std::min(wait, (int) left));
    };
    for (const auto& [window, framed] : managed)
        if (!framed.placed)
            until(framed.placeAt);
    if (!maximiseSteps.empty())
        until(maximiseSteps.front().due);
    return wait;
}

// The content's place on the screen and its size now.
XRectangle contentOf(Window window, const Managed& framed)
{
    Window unusedRoot = 0;
    int x = 0;
    int y = 0;
    unsigned int width = 0;
    unsigned int height = 0;
    unsigned int border = 0;
    unsigned int depth = 0;
    XGetGeometry(display, window, &unusedRoot, &x, &y, &width, &height, &border, &depth);
    Window child = 0;
    XTranslateCoordinates(display, window, root, 0, 0, &x, &y, &child);
    return { (short) x, (short) y, (unsigned short) width, (unsigned short) height };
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
        XConfigureWindow(display, request.window, (unsigned int) (request.value_mask & ~(CWSibling | CWStackMode)),
                         &changes);
        return;
    }
    auto& framed = found->second;
    auto place = framed.placed ? contentOf(request.window, framed) : framed.asked;
    int x = place.x;
    int y = place.y;
    int width = (request.value_mask & CWWidth) != 0 ? request.width : place.width;
    int height = (request.value_mask & CWHeight) != 0 ? request.height : place.height;
    if ((request.value_mask & (CWX | CWY)) != 0)
    {
        int askedX = (request.value_mask & CWX) != 0 ? request.x : 0;
        int askedY = (request.value_mask & CWY) != 0 ? request.y : 0;
        contentPlaceFor(request.window, askedX, askedY);
        if ((request.value_mask & CWX) != 0)
            x = askedX;
        if ((request.value_mask & CWY) != 0)
            y = askedY;
    }
    limitSize(request.window, width, height);
    if (!framed.placed)
    {
        // Where the frame will go.
        framed.asked = { (short) x, (short) y, (unsigned short) width, (unsigned short) height };
        return;
    }
    if (x != place.x || y != place.y)
        setCardinals(request.window, "_SZO_MOVES_ASKED_AFTER_PLACING", { ++framed.movesAsked });
    putContent(request.window, framed, x, y, width, height);
    tellPlace(request.window, x, y, width, height);
}

// The order a test chose for the next maximise, and the pause between its
// steps.
struct MaximiseOrder
{
    long order = 0;
    long pauseMilliseconds = 0;
};

MaximiseOrder chosenMaximiseOrder()
{
    MaximiseOrder chosen;
    Atom type = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, root, atom("_SZO_MAXIMISE_ORDER"), 0, 2, False, XA_CARDINAL, &type, &format,
                           &items, &remaining, &data)
            == Success
        && data != nullptr && format == 32 && items == 2)
    {
        const auto* numbers = reinterpret_cast<const long*>(data);
        chosen = { numbers[0], std::clamp(numbers[1], 0L, 2000L) };
    }
    if (data != nullptr)
        XFree(data);
    return chosen;
}

void setState(Window window, const std::vector<Atom>& states)
{
    if (states.empty())
        XDeleteProperty(display, window, atom("_NET_WM_STATE"));
    else
        XChangeProperty(display, window, atom("_NET_WM_STATE"), XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(states.data()), (int) states.size());
}

// The steps of a maximise whose moment has come, in their order.
void takeMaximiseSteps()
{
    const auto now = std::chrono::steady_clock::now();
    while (!maximiseSteps.empty() && maximiseSteps.front().due <= now)
    {
        const auto step = maximiseSteps.front();
        maximiseSteps.pop_front();
        const auto found = managed.find(step.window);
        if (found == managed.end())
            continue;
        if (step.grows)
        {
            putContent(step.window, found->second, step.place.x, step.place.y, step.place.width, step.place.height);
            tellPlace(step.window, step.place.x, step.place.y, step.place.width, step.place.height);
        }
        else
            setState(step.window, step.states);
    }
}

// _NET_WM_STATE: 0 removes, 1 adds, 2 toggles either maximised state; this
// window manager maximises both ways at once.
void changeState(Window window, const XClientMessageEvent& message)
{
    const auto found = managed.find(window);
    const Atom vertical = atom("_NET_WM_STATE_MAXIMIZED_VERT");
    const Atom horizontal = atom("_NET_WM_STATE_MAXIMIZED_HORZ");
    const auto first = (Atom) message.data.l[1];
    const auto second = (Atom) message.data.l[2];
    const bool aboutMaximising = first == vertical || first == horizontal || second == vertical || second == horizontal;
    if (found == managed.end() || !found->second.placed || !aboutMaximising)
        return;
    auto& framed = found->second;
    const long action = message.data.l[0];
    const bool maximise = action == 2 ? !framed.maximised : action == 1;
    if (maximise == framed.maximised)
        return;
    framed.maximised = maximise;
    // A maximise not yet wholly told is undone from where it got to.
    maximiseSteps.erase(std::remove_if(maximiseSteps.begin(), maximiseSteps.end(),
                                       [window](const MaximiseStep& step) { return step.window == window; }),
                        maximiseSteps.end());
    if (!maximise)
    {
        const auto place = framed.normal;
        setState(window, {});
        putContent(window, framed, place.x, place.y, place.width, place.height);
        tellPlace(window, place.x, place.y, place.width, place.height);
        return;
    }
    framed.normal = contentOf(window, framed);
    const auto area = workArea();
    int width = area.width - frameLeft - frameRight;
    int height = area.height - frameTop - frameBottom;
    limitSize(window, width, height);
    const XRectangle maximised { (short) (area.x + frameLeft), (short) (area.y + frameTop), (unsigned short) width,
                                 (unsigned short) height };
    // Grown in height only: at its old left and width.
    int oldWidth = framed.normal.width;
    int tallest = height;
    limitSize(window, oldWidth, tallest);
    const XRectangle taller { framed.normal.x, maximised.y, (unsigned short) oldWidth, (unsigned short) tallest };
    const auto grow = [window](XRectangle place) { return MaximiseStep { window, true, place, {}, {} }; };
    const auto say = [window](std::vector<Atom> states) { return MaximiseStep { window, false, {}, states, {} }; };
    const auto chosen = chosenMaximiseOrder();
    std::vector<MaximiseStep> steps;
    if (chosen.order == 1)
        steps = { grow(maximised), say({ vertical, horizontal }) };
    else if (chosen.order == 2)
        steps = { grow(taller), say({ vertical }), grow(maximised), say({ horizontal, vertical }) };
    else
        steps = { say({ vertical, horizontal }), grow(maximised) };
    auto due = std::chrono::steady_clock::now();
    for (auto& step : steps)
    {
        step.due = due;
        maximiseSteps.push_back(step);
        due += std::chrono::milliseconds(chosen.pauseMilliseconds);
    }
    takeMaximiseSteps();
}

void handleMessage(const XClientMessageEvent& message)
{
    if (message.message_type == atom("_NET_WM_STATE"))
        changeState(message.window, message);
    else if (message.message_type == atom("_NET_ACTIVE_WINDOW"))
    {
        const auto found = managed.find(message.window);
        if (found != managed.end() && found->second.placed)
        {
            XRaiseWindow(display, found->second.frame);
            focus(message.window);
        }
    }
    else if (message.message_type == atom("_NET_CLOSE_WINDOW"))
    {
        XEvent close {};
        close.xclient.type = ClientMessage;
        close.xclient.window = message.window;
        close.xclient.message_type = atom("WM_PROTOCOLS");
        close.xclient.format = 32;
        close.xclient.data.l[0] = (long) atom("WM_DELETE_WINDOW");
        close.xclient.data.l[1] = CurrentTime;
        XSendEvent(display, message.window, False, NoEventMask, &close);
    }
}

void forget(Window window, bool destroyed)
{
    const auto found = managed.find(window);
    if (found == managed.end())
        return;
    if (!destroyed)
    {
        // Withdrawn: back to the root where its content was.
        const auto place = contentOf(window, found->second);
        XReparentWindow(display, window, root, place.x, place.y);
        XDeleteProperty(display, window, atom("_NET_FRAME_EXTENTS"));
        XDeleteProperty(display, window, atom("WM_STATE"));
    }
    XDestroyWindow(display, found->second.frame);
    managed.erase(found);
    stacking.erase(std::remove(stacking.begin(), stacking.end(), window), stacking.end());
    listClients();
    if (!stacking.empty() && managed[stacking.back()].placed)
        focus(stacking.back());
}

void announce()
{
    Window check = XCreateSimpleWindow(display, root, -10, -10, 1, 1, 0, 0, 0);
    const char* supportedNames[] = { "_SZO_MAXIMISE_ORDER",
                                     "_NET_FRAME_EXTENTS",
                                     "_NET_WM_STATE",
                                     "_NET_WM_STATE_MAXIMIZED_VERT",
                                     "_NET_WM_STATE_MAXIMIZED_HORZ",
                                     "_NET_ACTIVE_WINDOW",
                                     "_NET_CLOSE_WINDOW",
                                     "_NET_CLIENT_LIST",
                                     "_NET_CLIENT_LIST_STACKING",
                                     "_NET_WORKAREA" };
    std::vector<Atom> supported;
    for (const char* name : supportedNames)
        supported.push_back(atom(name));
    XChangeProperty(display, root, atom("_NET_SUPPORTED"), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(supported.data()), (int) supported.size());
    const auto area = workArea();
    setCardinals(root, "_NET_WORKAREA", { area.x, area.y, area.width, area.height });
    listClients();
    const char name[] = "szo_late_placing_window_manager";
    XChangeProperty(display, check, atom("_NET_WM_NAME"), atom("UTF8_STRING"), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(name), sizeof name - 1);
    XChangeProperty(display, check, atom("_NET_SUPPORTING_WM_CHECK"), XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&check), 1);
    // Announced last: a window manager is running once the root names it.
    XChangeProperty(display, root, atom("_NET_SUPPORTING_WM_CHECK"), XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&check), 1);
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
    announce();
    XSync(display, False);
    for (;;)
    {
        placeNewFrames();
        takeMaximiseSteps();
        XFlush(display);
        if (XPending(display) == 0)
        {
            pollfd readable { ConnectionNumber(display), POLLIN, 0 };
            if (poll(&readable, 1, millisecondsUntilSomethingIsDue()) == 0)
                continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        switch (event.type)
        {
        case MapRequest:
            if (managed.count(event.xmaprequest.window) == 0)
                frame(event.xmaprequest.window);
            break;
        case ConfigureRequest:
            configure(event.xconfigurerequest);
            break;
        case ClientMessage:
            handleMessage(event.xclient);
            break;
        case UnmapNotify:
            // The frame goes with its window.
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
