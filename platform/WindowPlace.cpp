#include "platform/FrameworkX11Window.h"

#include "platform/WindowPlace.h"
#include "platform/WindowSystemEventPump.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <vector>

namespace platform
{
struct WindowPlace::ServerState
{
    WindowPlace* owner = nullptr;
    const juce::ComponentPeer* peer = nullptr;
    ::Display* display = nullptr;
    ::Window window = 0;
    // The window manager's frame around the window: its ancestor that is a
    // child of the root (0 while the window is not framed).
    ::Window frame = 0;
    // The content's place as the program asked for it last, in pixels.
    juce::Rectangle<int> asked;
    // The place the program wanted for the window when it showed it, before
    // it was fitted with the frame known or guessed then (logical), and the
    // place it was shown at (pixels): a later move of the program's is
    // wanted as it is asked.
    juce::Rectangle<int> wanted;
    juce::Rectangle<int> shownAt;
    // Where the framework has the content, in pixels: what it last read from
    // the server or asked for itself. A request of its own at that position
    // asks for a size, not a move: the framework asks for its idea of the
    // position with every new size, and that may be a place the window had
    // only while it was being framed.
    juce::Point<int> frameworkPosition;
    // The hints last written: a window manager handles each write as a
    // change, so the same are not written again.
    std::optional<PlaceHints> written;
    // The frame's extents as the window manager tells them (_NET_FRAME_EXTENTS).
    std::optional<juce::BorderSize<int>> frameExtents;
    // The largest extents told, side by side: a window manager may give a
    // maximised window a thinner frame, before or after it grows the window.
    juce::BorderSize<int> largestFrame;
    bool mapped = false;
    // Whether the window manager says the window is maximised, as of the
    // last notice of that read.
    bool maximised = false;
    // The content's bounds on the screen as the owner last heard them, in
    // pixels.
    std::optional<juce::Rectangle<int>> followed;
    // From the program's request to move or resize the window until a
    // notice tells of the bounds it asked for, or of those the server has
    // now: a notice between tells of a place the program asked to leave.
    std::optional<juce::Rectangle<int>> requested;
    // From the show until the window is seen framed where the program put it.
    bool fitPending = false;
};

namespace
{
std::vector<WindowPlace::ServerState*>& placedWindows()
{
    static std::vector<WindowPlace::ServerState*> windows;
    return windows;
}

// A peer deleted since may have left its address to a new one, whose window
// differs.
bool isCurrent(const WindowPlace::ServerState& placed)
{
    return juce::ComponentPeer::isValidPeer(placed.peer)
           && (::Window) (juce::pointer_sized_uint) placed.peer->getNativeHandle() == placed.window;
}

// The notices of the server this owner puts back, and those its round trips
// read on the way, wait in the client library's queue until the framework
// next reads from the connection, which may be at the next mouse move: while
// any window is placed, a pump hands them to the framework.
void keepNoticesHandled()
{
    static std::unique_ptr<WindowSystemEventPump> pump;
    if (placedWindows().empty())
        pump.reset();
    else if (pump == nullptr)
        pump = std::make_unique<WindowSystemEventPump>();
}

WindowPlace::ServerState* findPlaced(::Window window)
{
    for (auto* placed : placedWindows())
        if (placed->window == window && isCurrent(*placed))
            return placed;
    return nullptr;
}

WindowPlace::ServerState* findFramedBy(::Window frame)
{
    for (auto* placed : placedWindows())
        if (placed->frame != 0 && placed->frame == frame && isCurrent(*placed))
            return placed;
    return nullptr;
}

struct Atoms
{
    ::Atom frameExtents = None;
    ::Atom windowState = None;
    ::Atom maximisedVertically = None;
    ::Atom maximisedHorizontally = None;
};

const Atoms& atoms(::Display* display)
{
    static const Atoms known { XInternAtom(display, "_NET_FRAME_EXTENTS", False),
                               XInternAtom(display, "_NET_WM_STATE", False),
                               XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_VERT", False),
                               XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_HORZ", False) };
    return known;
}

// The frames the window manager gave windows of this session, for windows
// with the native title bar and for those that draw their own: the best
// guess of a new window's frame before the window manager tells it.
std::optional<juce::BorderSize<int>>& sessionFrame(bool titled)
{
    static std::optional<juce::BorderSize<int>> frames[2];
    return frames[titled ? 1 : 0];
}

// Before the window manager has framed any window of this session, it is
// asked for the new window's frame (_NET_REQUEST_FRAME_EXTENTS) as soon as
// the window exists, and its answer is used if it is there when the window
// is mapped; it is not waited for (a window manager may never answer). Without
// it, a window with the native title bar is fitted with a frame at least as
// large as the usual ones (title bars of 20 to 37 pixels), so that its title
// bar is on the screen however the window manager frames it, and brought to
// its place with the real frame once it is framed (moveOnceFramed). A window
// manager that finds a window's frame off the screen may place it by its own
// rules, which need not keep the title bar on the screen.
constexpr int usualLargestTitleBar = 40;
constexpr int usualLargestBorder = 8;

// The first items, at most mostItems, of a property of 32-bit items of the
// given type that another program (the window manager) put on a window;
// none when it is missing or of another type. Items of format 32 come as
// longs.
std::vector<long> readItems(::Display* display, ::Window window, ::Atom property, ::Atom itemType, long mostItems)
{
    ::Atom type = None;
    int format = 0;
    unsigned long numberOfItems = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    std::vector<long> items;
    if (XGetWindowProperty(display, window, property, 0, mostItems, False, itemType, &type, &format, &numberOfItems,
                           &remaining, &data)
            == Success
        && type == itemType && format == 32 && data != nullptr)
    {
        const auto* read = reinterpret_cast<const long*>(data);
        items.assign(read, read + std::min(numberOfItems, (unsigned long) mostItems));
    }
    if (data != nullptr)
        XFree(data);
    return items;
}

// A number another program wrote, within a range no arithmetic on it can
// overflow.
int limitedNumber(long number)
{
    return (int) juce::jlimit(-(1L << 20), 1L << 20, number);
}

// Whether a window manager says it runs (the root names its check window).
bool isWindowManagerRunning(::Display* display)
{
    return readItems(display, DefaultRootWindow(display), XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False),
                     XA_WINDOW, 1)
               .size()
           == 1;
}

// The area the window manager leaves to windows (_NET_WORKAREA, of the first
// desktop: desktops share it on the window managers we know), in pixels.
std::optional<juce::Rectangle<int>> readWorkArea(::Display* display)
{
    const auto numbers = readItems(display, DefaultRootWindow(display),
                                   XInternAtom(display, "_NET_WORKAREA", False), XA_CARDINAL, 4);
    if (numbers.size() != 4)
        return std::nullopt;
    return juce::Rectangle<int>(limitedNumber(numbers[0]), limitedNumber(numbers[1]), limitedNumber(numbers[2]),
                                limitedNumber(numbers[3]));
}

// Whether the running window manager says it tells a window's frame before
// it frames the window.
bool tellsFramesOnRequest(::Display* display)
{
    const auto requestAtom = XInternAtom(display, "_NET_REQUEST_FRAME_EXTENTS", False);
    const auto supported
        = readItems(display, DefaultRootWindow(display), XInternAtom(display, "_NET_SUPPORTED", False), XA_ATOM, 1024);
    return std::any_of(supported.begin(), supported.end(),
                       [requestAtom](long item) { return (::Atom) item == requestAtom; });
}

// Asks the window manager to put the frame it will give the window on the
// window (_NET_FRAME_EXTENTS), before the window is mapped.
void askForFrame(::Display* display, ::Window window)
{
    XEvent request {};
    request.xclient.type = ClientMessage;
    request.xclient.window = window;
    request.xclient.message_type = XInternAtom(display, "_NET_REQUEST_FRAME_EXTENTS", False);
    request.xclient.format = 32;
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &request);
    XFlush(display);
}

bool isTitled(const juce::ComponentPeer& peer)
{
    return (peer.getStyleFlags() & juce::ComponentPeer::windowHasTitleBar) != 0;
}

juce::Rectangle<int> toPixels(juce::Rectangle<int> logical)
{
    return juce::Desktop::getInstance().getDisplays().logicalToPhysical(logical);
}

juce::Rectangle<int> toLogical(juce::Rectangle<int> pixels)
{
    return juce::Desktop::getInstance().getDisplays().physicalToLogical(pixels);
}

int scaledLimit(int limit, double factor)
{
    const auto scaled = juce::roundToInt(juce::jlimit(1.0, (double) std::numeric_limits<int>::max(), limit * factor));
    return std::max(1, scaled);
}

// The hints the model says, written unless they are the ones written last.
void writeHints(WindowPlace::ServerState& placed, const std::optional<ContentLimits>& limits)
{
    const bool resizable = (placed.peer->getStyleFlags() & juce::ComponentPeer::windowIsResizable) != 0;
    const auto factor = placed.peer->getPlatformScaleFactor();
    std::optional<ContentLimits> limitsInPixels;
    if (limits)
        limitsInPixels = ContentLimits { scaledLimit(limits->minimumWidth, factor),
                                         scaledLimit(limits->minimumHeight, factor),
                                         scaledLimit(limits->maximumWidth, factor),
                                         scaledLimit(limits->maximumHeight, factor) };
    const auto model = makePlaceHints(placed.asked, limitsInPixels, resizable);
    if (placed.written == model)
        return;
    XSizeHints hints {};
    hints.flags = PWinGravity | USPosition | PPosition | USSize | PSize;
    hints.win_gravity = StaticGravity;
    hints.x = model.place.getX();
    hints.y = model.place.getY();
    hints.width = model.place.getWidth();
    hints.height = model.place.getHeight();
    if (model.limits)
    {
        hints.flags |= PMinSize | PMaxSize;
        hints.min_width = std::max(1, model.limits->minimumWidth);
        hints.min_height = std::max(1, model.limits->minimumHeight);
        hints.max_width = std::max(1, model.limits->maximumWidth);
        hints.max_height = std::max(1, model.limits->maximumHeight);
    }
    XSetWMNormalHints(placed.display, placed.window, &hints);
    placed.written = model;
}

// A request of the framework's for the content at requested (pixels): a
// move when its position is not where the framework has the window, a new
// size otherwise.
bool noteRequest(WindowPlace::ServerState& placed, juce::Rectangle<int> requested)
{
    const bool moves = requested.getPosition() != placed.frameworkPosition;
    placed.asked = moves ? requested : placed.asked.withSize(requested.getWidth(), requested.getHeight());
    return moves;
}

// Takes the framework's place for asking where a window is: what it reads
// for a placed window's top left on the screen is its idea of the place
// from then on.
Bool translateCoordinates(::Display* display, ::Window from, ::Window to, int x, int y, int* toX, int* toY,
                          ::Window* child)
{
    const Bool translated = XTranslateCoordinates(display, from, to, x, y, toX, toY, child);
    if (translated && x == 0 && y == 0 && toX != nullptr && toY != nullptr && to == DefaultRootWindow(display))
        if (auto* placed = findPlaced(from))
            placed->frameworkPosition = { *toX, *toY };
    return translated;
}

// Takes the framework's place for writing size hints: whatever it writes,
// the window manager reads the model's hints.
void writeSizeHints(::Display* display, ::Window window, XSizeHints* hints)
{
    auto* placed = findPlaced(window);
    if (placed == nullptr || hints == nullptr)
    {
        XSetWMNormalHints(display, window, hints);
        return;
    }
    if ((hints->flags & USPosition) != 0)
        noteRequest(*placed, { hints->x, hints->y, hints->width, hints->height });
    writeHints(*placed, placed->owner != nullptr ? placed->owner->contentLimits() : std::nullopt);
}

// Takes the framework's place for moving windows: the framework counts the
// frame it knows out of the position; the content's place is what it means.
void moveAndResize(::Display* display, ::Window window, int x, int y, unsigned int width, unsigned int height)
{
    auto* placed = findPlaced(window);
    if (placed == nullptr)
    {
        XMoveResizeWindow(display, window, x, y, width, height);
        return;
    }
    if (const auto frame = placed->peer->getFrameSizeIfPresent())
    {
        const auto counted = frame->multipliedBy(placed->peer->getPlatformScaleFactor());
        x += counted.getLeft();
        y += counted.getTop();
    }
    const bool moves = noteRequest(*placed, { x, y, (int) width, (int) height });
    placed->frameworkPosition = { x, y };
    if (placed->owner != nullptr)
        placed->owner->followRequest({ x, y, (int) width, (int) height }, moves);
    writeHints(*placed, placed->owner != nullptr ? placed->owner->contentLimits() : std::nullopt);
    placed->requested = juce::Rectangle<int>(x, y, (int) width, (int) height);
    if (moves)
        XMoveResizeWindow(display, window, x, y, width, height);
    else
        XResizeWindow(display, window, width, height);
}

// The window's ancestor that is a child of the root; 0 when the window is
// one itself (not framed) or is gone.
::Window frameOf(::Display* display, ::Window window)
{
    ::Window current = window;
    for (int depth = 0; depth < 16; ++depth)
    {
        ::Window root = 0;
        ::Window parent = 0;
        ::Window* children = nullptr;
        unsigned int numberOfChildren = 0;
        if (XQueryTree(display, current, &root, &parent, &children, &numberOfChildren) == 0)
            return 0;
        if (children != nullptr)
            XFree(children);
        if (parent == root || parent == 0)
            return current == window ? 0 : current;
        current = parent;
    }
    return 0;
}

std::optional<juce::BorderSize<int>> readFrameExtents(::Display* display, ::Window window)
{
    const auto sides = readItems(display, window, atoms(display).frameExtents, XA_CARDINAL, 4);
    if (sides.size() != 4)
        return std::nullopt;
    // Left, right, top, bottom.
    return juce::BorderSize<int>(limitedNumber(sides[2]), limitedNumber(sides[0]), limitedNumber(sides[3]),
                                 limitedNumber(sides[1]));
}

bool readMaximised(::Display* display, ::Window window)
{
    const auto& known = atoms(display);
    const auto states = readItems(display, window, known.windowState, XA_ATOM, 64);
    return std::any_of(states.begin(), states.end(), [&known](long state) {
        return (::Atom) state == known.maximisedVertically || (::Atom) state == known.maximisedHorizontally;
    });
}

// The framework reads the window's place and size from the server next: the
// notice it handles when the server says a window moved with its parent.
void rereadNext(WindowPlace::ServerState& placed)
{
    XEvent notice {};
    notice.xgravity.type = GravityNotify;
    notice.xgravity.send_event = True;
    notice.xgravity.display = placed.display;
    notice.xgravity.event = placed.window;
    notice.xgravity.window = placed.window;
    XPutBackEvent(placed.display, &notice);
}

void changed(WindowPlace::ServerState& placed)
{
    if (placed.owner != nullptr)
        placed.owner->triggerServerChange();
}

// The owner hears the window's bounds and state as the server has them now.
void followServer(WindowPlace::ServerState& placed)
{
    ::Window root = 0;
    int x = 0;
    int y = 0;
    unsigned int width = 0;
    unsigned int height = 0;
    unsigned int border = 0;
    unsigned int depth = 0;
    ::Window child = 0;
    if (placed.owner == nullptr
        || XGetGeometry(placed.display, placed.window, &root, &x, &y, &width, &height, &border, &depth) == 0
        || XTranslateCoordinates(placed.display, placed.window, root, 0, 0, &x, &y, &child) == 0)
        return;
    placed.maximised = readMaximised(placed.display, placed.window);
    placed.followed = juce::Rectangle<int>(x, y, (int) width, (int) height);
    placed.owner->followServer(*placed.followed, placed.maximised);
}

// The owner hears the window's bounds as a notice of the server's gives them,
// with the state as of the notices before it: a program that reads the
// notices late would otherwise find the server at a later state (a window
// moved and then maximised) and never hear of the one between. A notice the
// window manager sent tells the content's place on the screen; one of the
// server's, of a window not framed, its place on the root; one of the
// server's, of a framed window, only its size within the frame.
void followNotice(WindowPlace::ServerState& placed, const XConfigureEvent& notice)
{
    if (placed.owner == nullptr)
        return;
    const juce::Rectangle<int> told(notice.x, notice.y, notice.width, notice.height);
    const bool toldThePlace = notice.send_event != False || placed.frame == 0;
    if (placed.requested || !placed.followed || !toldThePlace)
    {
        // While a request of the program's is on its way, and for a notice
        // of a size alone, the server's bounds now; the request has arrived
        // once the server has what was asked, or what a notice told.
        const auto requested = placed.requested;
        followServer(placed);
        if (requested && placed.followed && (*placed.followed == *requested || (toldThePlace && *placed.followed == told)))
            placed.requested.reset();
        return;
    }
    placed.followed = told;
    placed.owner->followServer(told, placed.maximised);
}

// What the server says about placed windows and their frames, before the
// framework handles it. Called with the framework's lock on the display.
void observe(const XEvent& event)
{
    switch (event.type)
    {
        case ConfigureNotify:
            if (auto* placed = findPlaced(event.xconfigure.window))
            {
                // The framework reads the place and size itself. The place to
                // store follows these notices only: a window manager tells
                // the window where it is whenever it is done moving or
                // resizing it, and its frame may move before the window has
                // its new size.
                followNotice(*placed, event.xconfigure);
                changed(*placed);
            }
            else if (auto* framed = findFramedBy(event.xconfigure.window))
            {
                // The window moves with its frame, and hears nothing of it.
                rereadNext(*framed);
                changed(*framed);
            }
            break;
        case ReparentNotify:
            if (auto* placed = findPlaced(event.xreparent.window))
            {
                // The framework reads the place itself.
                placed->frame = frameOf(placed->display, placed->window);
                changed(*placed);
            }
            break;
        case MapNotify:
            if (auto* placed = findPlaced(event.xmap.window))
            {
                placed->mapped = true;
                if (placed->frame == 0)
                    placed->frame = frameOf(placed->display, placed->window);
                rereadNext(*placed);
                followServer(*placed);
                changed(*placed);
            }
            else if (auto* framed = findFramedBy(event.xmap.window))
            {
                // Shown: where the window manager put the window, which it
                // need not tell the window.
                rereadNext(*framed);
                followServer(*framed);
                changed(*framed);
            }
            break;
        case UnmapNotify:
            if (auto* placed = findPlaced(event.xunmap.window))
                placed->mapped = false;
            break;
        case PropertyNotify:
            if (auto* placed = findPlaced(event.xproperty.window))
            {
                const auto& known = atoms(placed->display);
                if (event.xproperty.atom == known.frameExtents)
                {
                    placed->frameExtents = readFrameExtents(placed->display, placed->window);
                    if (const auto& told = placed->frameExtents)
                    {
                        sessionFrame(isTitled(*placed->peer)) = told;
                        const auto& largest = placed->largestFrame;
                        placed->largestFrame = { std::max(largest.getTop(), told->getTop()),
                                                 std::max(largest.getLeft(), told->getLeft()),
                                                 std::max(largest.getBottom(), told->getBottom()),
                                                 std::max(largest.getRight(), told->getRight()) };
                    }
                    rereadNext(*placed);
                    changed(*placed);
                }
                else if (event.xproperty.atom == known.windowState)
                {
                    followServer(*placed);
                    changed(*placed);
                }
            }
            break;
        default:
            break;
    }
}

// Takes the framework's place for reading events: every event it reads is
// seen here first.
int readNextEvent(::Display* display, XEvent* event)
{
    const int result = XNextEvent(display, event);
    if (event != nullptr && !placedWindows().empty())
        observe(*event);
    return result;
}

void takeOverTheFrameworksCalls()
{
    // Set again for every window: the framework may have loaded its calls
    // anew.
    auto* calls = juce::X11Symbols::getInstance();
    calls->xSetWMNormalHints = &writeSizeHints;
    calls->xMoveResizeWindow = &moveAndResize;
    calls->xNextEvent = &readNextEvent;
    calls->xTranslateCoordinates = &translateCoordinates;
}
} // namespace

juce::Array<juce::Rectangle<int>> workAreas()
{
    juce::Array<juce::Rectangle<int>> areas;
    const auto& displays = juce::Desktop::getInstance().getDisplays();
    if (const auto* main = displays.getPrimaryDisplay())
        areas.add(main->userArea);
    for (const auto& display : displays.displays)
        if (!display.isMain)
            areas.add(display.userArea);
    // The framework's user areas are the whole displays: the panels and docks
    // a window manager leaves room for are taken off here.
    std::optional<juce::Rectangle<int>> workArea;
    if (auto* display = frameworkDisplay())
    {
        juce::XWindowSystemUtilities::ScopedXLock lock;
        workArea = readWorkArea(display);
    }
    if (workArea)
        for (auto& area : areas)
            if (const auto left = area.getIntersection(toLogical(*workArea)); !left.isEmpty())
                area = left;
    return areas;
}

WindowPlace::WindowPlace(juce::Component& windowToPlace) : window(windowToPlace)
{
    restored.update(window.getBounds(), false, std::chrono::steady_clock::now());
    window.addComponentListener(this);
}

WindowPlace::~WindowPlace()
{
    cancelPendingUpdate();
    window.removeComponentListener(this);
    auto& windows = placedWindows();
    windows.erase(std::remove(windows.begin(), windows.end(), server.get()), windows.end());
    keepNoticesHandled();
}

void WindowPlace::setContentLimits(const ContentLimits& newLimits)
{
    askForFrameBeforeMapping();
    limits = newLimits;
    // The framework's constrainer holds the window's bounds, which with the
    // native title bar are the content's, within the same limits.
    if (auto* resizable = dynamic_cast<juce::ResizableWindow*>(&window))
        resizable->setResizeLimits(newLimits.minimumWidth, newLimits.minimumHeight, newLimits.maximumWidth,
                                   newLimits.maximumHeight);
    if (server != nullptr && isCurrent(*server))
    {
        juce::XWindowSystemUtilities::ScopedXLock lock;
        writeHints(*server, limits);
    }
}

void WindowPlace::show(const BeforeMapping& beforeMapping)
{
    if (!window.isOnDesktop())
    {
        if (auto* topLevel = dynamic_cast<juce::TopLevelWindow*>(&window))
            topLevel->addToDesktop();
        else
            window.addToDesktop(juce::ComponentPeer::windowAppearsOnTaskbar);
    }
    askForFrameBeforeMapping();
    auto* peer = window.getPeer();
    const auto native = frameworkX11WindowOf(peer);
    if (!native)
    {
        if (peer != nullptr && beforeMapping)
            beforeMapping(*peer);
        window.setVisible(true);
        return;
    }

    auto& windows = placedWindows();
    windows.erase(std::remove(windows.begin(), windows.end(), server.get()), windows.end());
    server = std::make_unique<ServerState>();
    server->owner = this;
    server->peer = peer;
    server->display = native->display;
    server->window = native->window;
    server->asked = toPixels(window.getBounds());
    server->frameworkPosition = server->asked.getPosition();
    windows.push_back(server.get());
    keepNoticesHandled();
    takeOverTheFrameworksCalls();

    // Before the fit: the window manager has that much longer to answer.
    if (beforeMapping)
        beforeMapping(*peer);

    // The whole window on the work area, with the frame a window of this
    // session was given, or the window manager said it will give this one.
    const bool titled = isTitled(*peer);
    if (!sessionFrame(titled) && frameAskedFor == native->window)
    {
        juce::XWindowSystemUtilities::ScopedXLock lock;
        sessionFrame(titled) = readFrameExtents(server->display, server->window);
    }
    auto frame = sessionFrame(titled);
    if (frame)
        frame = frame->multipliedBy(1.0 / peer->getPlatformScaleFactor());
    else if (titled)
    {
        juce::XWindowSystemUtilities::ScopedXLock lock;
        if (isWindowManagerRunning(server->display))
            frame = juce::BorderSize<int>(usualLargestTitleBar, usualLargestBorder, usualLargestBorder,
                                          usualLargestBorder);
    }
    server->wanted = window.getBounds();
    const auto fitted = fitWithFrame(window.getBounds(), frame.value_or(juce::BorderSize<int>()), workAreas());
    if (fitted != window.getBounds())
        window.setBounds(fitted);
    // The framework's first paint of a native window asks for its bounds
    // once more: it happens here, before the window manager is told anything.
    peer->repaint(window.getLocalBounds());
    peer->performAnyPendingRepaintsNow();
    {
        juce::XWindowSystemUtilities::ScopedXLock lock;
        server->asked = toPixels(window.getBounds());
        server->shownAt = server->asked;
        server->frameworkPosition = server->asked.getPosition();
        writeHints(*server, limits);
        server->requested = server->asked;
        XMoveResizeWindow(server->display, server->window, server->asked.getX(), server->asked.getY(),
                          (unsigned int) server->asked.getWidth(), (unsigned int) server->asked.getHeight());
    }
    server->fitPending = true;
    window.setVisible(true);
}

void WindowPlace::place(juce::Rectangle<int> bounds)
{
    askForFrameBeforeMapping();
    if (server != nullptr)
        server->fitPending = false;
    window.setBounds(bounds);
    restored.update(window.getBounds(), isMaximised(), std::chrono::steady_clock::now());
}

void WindowPlace::triggerServerChange()
{
    triggerAsyncUpdate();
}

void WindowPlace::followServer(juce::Rectangle<int> bounds, bool maximised)
{
    MaximiseRoom room;
    if (restored.becomesMaximised(maximised) && server != nullptr && isCurrent(*server))
    {
        room.workAreas = workAreas();
        room.frame = server->largestFrame.multipliedBy(1.0 / server->peer->getPlatformScaleFactor());
        room.limits = limits;
    }
    restored.update(toLogical(bounds), maximised, std::chrono::steady_clock::now(), room);
}

void WindowPlace::followRequest(juce::Rectangle<int> bounds, bool moves)
{
    if (restored.isMaximised())
        return;
    const auto asked = toLogical(bounds);
    restored.update(moves ? asked : asked.withPosition(restored.get().getPosition()), false,
                    std::chrono::steady_clock::now());
}

void WindowPlace::componentMovedOrResized(juce::Component&, bool, bool)
{
    // A window on the display server is followed as the server tells of it.
    if (server == nullptr || !isCurrent(*server))
        restored.update(window.getBounds(), false, std::chrono::steady_clock::now());
}

void WindowPlace::componentParentHierarchyChanged(juce::Component&)
{
    // Told as soon as the window is added to the desktop: its native window
    // is there, not yet mapped.
    askForFrameBeforeMapping();
}

void WindowPlace::handleAsyncUpdate()
{
    if (server != nullptr && isCurrent(*server))
        fitOnceFramed();
}

void WindowPlace::fitOnceFramed()
{
    if (!server->fitPending || !server->mapped || server->frame == 0 || !server->frameExtents)
        return;
    int x = 0;
    int y = 0;
    {
        juce::XWindowSystemUtilities::ScopedXLock lock;
        ::Window child = 0;
        if (XTranslateCoordinates(server->display, server->window, DefaultRootWindow(server->display), 0, 0, &x, &y,
                                  &child)
            == 0)
            return;
    }
    const auto asked = toLogical(server->asked);
    const auto shown = toLogical({ x, y, server->asked.getWidth(), server->asked.getHeight() });
    // Until the window manager has put the window where it was asked to be;
    // a window it keeps elsewhere is where it wants it.
    if (shown.getPosition() != asked.getPosition())
        return;
    server->fitPending = false;
    const auto frame = server->frameExtents->multipliedBy(1.0 / server->peer->getPlatformScaleFactor());
    const auto wanted = server->asked == server->shownAt ? server->wanted : asked;
    if (const auto move = moveOnceFramed(wanted, asked, shown, frame, workAreas()))
        place(*move);
}

void WindowPlace::askForFrameBeforeMapping()
{
    // Once for a window not yet shown, while no window of the session with
    // its kind of title bar was framed.
    const auto* peer = window.getPeer();
    const auto native = frameworkX11WindowOf(peer);
    if (!native || window.isVisible() || frameAskedFor == native->window || !isTitled(*peer)
        || sessionFrame(true))
        return;
    frameAskedFor = native->window;
    juce::XWindowSystemUtilities::ScopedXLock lock;
    if (isWindowManagerRunning(native->display) && tellsFramesOnRequest(native->display))
        askForFrame(native->display, native->window);
}
} // namespace platform
