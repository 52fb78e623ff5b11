#include "platform/FrameworkX11Window.h"

#include "support/ShownWindowRecorder.h"
#include "support/WindowProcess.h"

#include <poll.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace testsupport
{
struct ShownWindowRecorder::Connection
{
    ::Display* display = nullptr;
    std::string displayName;
    ::Window root = 0;
    // A window of the recorder's own: a change of its property, asked for on
    // the application's connection, tells that the notifications of the
    // application's requests before it have all arrived.
    ::Window marker = 0;
    Atom markerProperty = None;
    Atom icon = None;
    Atom processId = None;
    unsigned long markersSent = 0;
};

// What the recorder knows of one window, from the server's notifications.
struct ShownWindowRecorder::Window
{
    unsigned long parent = 0;
    // The outer top left within the parent, and the border around the content.
    int x = 0;
    int y = 0;
    int border = 0;
    bool mapped = false;
    bool hasIcon = false;
    // The notifications about the window that the server sent before this
    // request of the recorder's are older than what the recorder read of it
    // then, and are passed over (0: none are).
    unsigned long readAtRequest = 0;
};

namespace
{
// A window may be gone by the time the recorder asks about it: the errors on
// its own connection are expected and ignored; the others go where they went.
::Display* recordingDisplay = nullptr;
XErrorHandler otherErrorHandler = nullptr;

int ignoreRecordersErrors(::Display* display, XErrorEvent* error)
{
    if (display == recordingDisplay)
        return 0;
    return otherErrorHandler != nullptr ? otherErrorHandler(display, error) : 0;
}

bool readsAsIcon(::Display* display, ::Window window, Atom icon)
{
    Atom type = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    const bool present = XGetWindowProperty(display, window, icon, 0, 2, False, AnyPropertyType, &type, &format,
                                            &items, &remaining, &data)
                             == Success
                         && type != None && items > 0;
    if (data != nullptr)
        XFree(data);
    return present;
}
} // namespace

ShownWindowRecorder::ShownWindowRecorder() : connection(std::make_unique<Connection>())
{
    auto& c = *connection;
    c.display = XOpenDisplay(nullptr);
    if (c.display == nullptr)
        return;
    c.displayName = DisplayString(c.display);
    c.root = DefaultRootWindow(c.display);
    recordingDisplay = c.display;
    otherErrorHandler = XSetErrorHandler(ignoreRecordersErrors);
    c.icon = XInternAtom(c.display, "_NET_WM_ICON", False);
    c.processId = XInternAtom(c.display, "_NET_WM_PID", False);
    c.markerProperty = XInternAtom(c.display, "SZO_RECORDER_MARKER", False);
    // Made before the root is watched, so it is not followed as a window.
    XSetWindowAttributes attributes {};
    attributes.override_redirect = True;
    attributes.event_mask = PropertyChangeMask;
    c.marker = XCreateWindow(c.display, c.root, -10, -10, 1, 1, 0, CopyFromParent, InputOnly, CopyFromParent,
                             CWOverrideRedirect | CWEventMask, &attributes);

    // The windows there already are read while nobody else can change them;
    // every change from then on arrives as a notification.
    XGrabServer(c.display);
    XSelectInput(c.display, c.root, SubstructureNotifyMask);
    ::Window rootOfTree = 0;
    ::Window parent = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(c.display, c.root, &rootOfTree, &parent, &children, &count) != 0)
        for (unsigned int i = 0; i < count; ++i)
            if (children[i] != c.marker)
                follow(children[i], nullptr);
    if (children != nullptr)
        XFree(children);
    XUngrabServer(c.display);
    XSync(c.display, False);
    thread = std::thread([this] { record(); });
}

ShownWindowRecorder::~ShownWindowRecorder()
{
    stopping = true;
    if (thread.joinable())
        thread.join();
    if (connection->display != nullptr)
    {
        XCloseDisplay(connection->display);
        recordingDisplay = nullptr;
        // Put back only when nobody has put in another since.
        const auto current = XSetErrorHandler(otherErrorHandler);
        if (current != ignoreRecordersErrors)
            XSetErrorHandler(current);
    }
}

// Takes in a window the recorder has not known. A window that was there
// before the recorder started is read as it is now (the server is grabbed
// then). A window just made is read while the server is held as well: when
// it is still a child of the root, every change to it so far has been
// reported through the root, in order, and it is taken as it was made; when
// a window manager has already taken it into a frame, changes inside the
// frame were reported to nobody who listened, and it is taken as it is now,
// the older notifications about it passed over. From then on its own
// notifications keep it up to date.
void ShownWindowRecorder::follow(unsigned long window, const void* createdEvent)
{
    auto& c = *connection;
    auto& known = windows[window];
    known.parent = c.root;
    if (createdEvent == nullptr)
    {
        XSelectInput(c.display, window, StructureNotifyMask | PropertyChangeMask);
        // Set once when the window is made; a later setting is seen as a notice.
        if (processOfWindow(c.display, window, c.processId) == (long) getpid())
            applicationWindows.insert(window);
        XWindowAttributes attributes {};
        if (XGetWindowAttributes(c.display, window, &attributes) == 0)
            return;
        known.x = attributes.x;
        known.y = attributes.y;
        known.border = attributes.border_width;
        known.mapped = attributes.map_state != IsUnmapped;
        known.hasIcon = readsAsIcon(c.display, window, c.icon);
        return;
    }

    const auto& created = *static_cast<const XCreateWindowEvent*>(createdEvent);
    known.x = created.x;
    known.y = created.y;
    known.border = created.border_width;
    const unsigned long grabRequest = NextRequest(c.display);
    XGrabServer(c.display);
    XSelectInput(c.display, window, StructureNotifyMask | PropertyChangeMask);
    if (processOfWindow(c.display, window, c.processId) == (long) getpid())
        applicationWindows.insert(window);
    known.hasIcon = readsAsIcon(c.display, window, c.icon);
    ::Window rootOfTree = 0, parent = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;
    XWindowAttributes attributes {};
    const bool exists = XQueryTree(c.display, window, &rootOfTree, &parent, &children, &count) != 0
                        && XGetWindowAttributes(c.display, window, &attributes) != 0;
    if (children != nullptr)
        XFree(children);
    if (exists && parent != c.root)
    {
        known.parent = parent;
        known.x = attributes.x;
        known.y = attributes.y;
        known.border = attributes.border_width;
        known.mapped = attributes.map_state != IsUnmapped;
        known.readAtRequest = grabRequest;
    }
    XUngrabServer(c.display);
    XFlush(c.display);
}

void ShownWindowRecorder::record()
{
    auto& c = *connection;
    while (!stopping)
    {
        while (XPending(c.display) > 0)
        {
            XEvent event;
            XNextEvent(c.display, &event);
            const std::lock_guard<std::mutex> guard(lock);
            handle(&event);
            noteShownStates();
        }
        sendCloseRequests();
        pollfd readable { ConnectionNumber(c.display), POLLIN, 0 };
        poll(&readable, 1, 1);
    }
}

void ShownWindowRecorder::handle(const void* anyEvent)
{
    auto& c = *connection;
    const auto& event = *static_cast<const XEvent*>(anyEvent);
    // The window an event tells about (not the one it was reported to).
    const auto about = [&]() -> unsigned long {
        switch (event.type)
        {
            case ConfigureNotify: return event.xconfigure.window;
            case GravityNotify: return event.xgravity.window;
            case ReparentNotify: return event.xreparent.window;
            case MapNotify: return event.xmap.window;
            case UnmapNotify: return event.xunmap.window;
            case PropertyNotify: return event.xproperty.window;
            default: return 0;
        }
    }();
    if (const auto found = windows.find(about);
        found != windows.end() && event.xany.serial < found->second.readAtRequest)
        return;
    switch (event.type)
    {
        case CreateNotify:
            // Only the root's children are followed: a window manager puts a
            // window straight into its frame.
            if (event.xcreatewindow.parent == c.root && event.xcreatewindow.window != c.marker)
                follow(event.xcreatewindow.window, &event.xcreatewindow);
            break;
        case DestroyNotify:
            windows.erase(event.xdestroywindow.window);
            break;
        case ConfigureNotify:
        {
            const auto& configured = event.xconfigure;
            // A window manager's own notice gives the place on the screen,
            // not within the parent: the real one follows or went before.
            if (configured.send_event || windows.count(configured.window) == 0)
                break;
            auto& known = windows[configured.window];
            known.x = configured.x;
            known.y = configured.y;
            known.border = configured.border_width;
            break;
        }
        case GravityNotify:
            if (windows.count(event.xgravity.window) != 0)
            {
                windows[event.xgravity.window].x = event.xgravity.x;
                windows[event.xgravity.window].y = event.xgravity.y;
            }
            break;
        case ReparentNotify:
            if (windows.count(event.xreparent.window) != 0)
            {
                auto& known = windows[event.xreparent.window];
                known.parent = event.xreparent.parent;
                known.x = event.xreparent.x;
                known.y = event.xreparent.y;
            }
            break;
        case MapNotify:
            if (windows.count(event.xmap.window) != 0)
                windows[event.xmap.window].mapped = true;
            break;
        case UnmapNotify:
            if (windows.count(event.xunmap.window) != 0)
                windows[event.xunmap.window].mapped = false;
            break;
        case PropertyNotify:
            if (event.xproperty.window == c.marker)
                ++markersSeen;
            else if (event.xproperty.atom == c.processId && event.xproperty.state == PropertyNewValue
                     && processOfWindow(c.display, event.xproperty.window, c.processId) == (long) getpid())
                applicationWindows.insert(event.xproperty.window);
            else if (event.xproperty.atom == c.icon && windows.count(event.xproperty.window) != 0)
                windows[event.xproperty.window].hasIcon = event.xproperty.state == PropertyNewValue;
            break;
        default:
            break;
    }
}

void ShownWindowRecorder::noteShownStates()
{
    const auto root = connection->root;
    for (const auto& [id, window] : windows)
    {
        // Shown when mapped in mapped windows up to the root; the content's
        // top left is the sum of the offsets and borders on the way.
        bool isShown = true;
        juce::Point<int> position;
        for (auto at = id; at != root;)
        {
            const auto found = windows.find(at);
            if (found == windows.end() || !found->second.mapped)
            {
                isShown = false;
                break;
            }
            position += { found->second.x + found->second.border, found->second.y + found->second.border };
            at = found->second.parent;
        }
        if (!isShown)
            continue;
        auto& states = shown[id];
        if (states.empty())
            shownOrder.push_back(id);
        const ShownState state { position, window.hasIcon };
        if (states.empty() || !(states.back() == state))
            states.push_back(state);
    }
}

void ShownWindowRecorder::waitForServer(juce::ComponentPeer* peer)
{
    auto& c = *connection;
    const auto native = platform::frameworkX11WindowOf(peer);
    auto* display = native ? native->display : platform::frameworkDisplay();
    if (display == nullptr)
        return;
    const unsigned long marker = ++c.markersSent;
    {
        juce::XWindowSystemUtilities::ScopedXLock xLock;
        XChangeProperty(display, c.marker, c.markerProperty, XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&marker), 1);
        XFlush(display);
    }
    waitForMarker(marker);
}

// The marker changed through a connection of its own: its notice follows
// every one the server sent before, whoever asked for the change.
void ShownWindowRecorder::waitForServerItself()
{
    auto& c = *connection;
    ::Display* display = XOpenDisplay(c.displayName.c_str());
    if (display == nullptr)
        return;
    const unsigned long marker = ++c.markersSent;
    XChangeProperty(display, c.marker, c.markerProperty, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&marker), 1);
    XCloseDisplay(display);
    waitForMarker(marker);
}

void ShownWindowRecorder::waitForMarker(unsigned long marker)
{
    const auto end = juce::Time::getMillisecondCounter() + 10000;
    while (markersSeen.load() < marker && juce::Time::getMillisecondCounter() < end)
        juce::Thread::sleep(1);
}

std::vector<ShownWindowRecorder::ShownState> ShownWindowRecorder::getShownStates(juce::ComponentPeer& peer)
{
    const auto native = platform::frameworkX11WindowOf(&peer);
    if (!native || !isRecording())
        return {};
    waitForServer(&peer);
    return recordedStatesOf((unsigned long) native->window);
}

std::vector<ShownWindowRecorder::ShownState> ShownWindowRecorder::getShownStatesOf(unsigned long window)
{
    if (!isRecording())
        return {};
    waitForServerItself();
    return recordedStatesOf(window);
}

std::vector<ShownWindowRecorder::ShownState> ShownWindowRecorder::recordedStatesOf(unsigned long window)
{
    const std::lock_guard<std::mutex> guard(lock);
    const auto found = shown.find(window);
    return found != shown.end() ? found->second : std::vector<ShownState> {};
}

std::vector<unsigned long> ShownWindowRecorder::getShownWindows()
{
    if (!isRecording())
        return {};
    waitForServer(nullptr);
    const std::lock_guard<std::mutex> guard(lock);
    std::vector<unsigned long> ours;
    for (const auto window : shownOrder)
        if (applicationWindows.count(window) != 0)
            ours.push_back(window);
    return ours;
}

void ShownWindowRecorder::askToClose(unsigned long window)
{
    if (!isRecording())
        return;
    {
        const std::lock_guard<std::mutex> guard(lock);
        closeRequests.push_back(window);
        ++closeRequestsAsked;
    }
    const auto end = juce::Time::getMillisecondCounter() + 10000;
    while (closeRequestsSent.load() < closeRequestsAsked && juce::Time::getMillisecondCounter() < end)
        juce::Thread::sleep(1);
}

// On the recorder's thread.
void ShownWindowRecorder::sendCloseRequests()
{
    std::vector<unsigned long> requests;
    {
        const std::lock_guard<std::mutex> guard(lock);
        requests.swap(closeRequests);
    }
    if (requests.empty())
        return;
    auto& c = *connection;
    const char* windowManager = std::getenv("SZO_WINDOW_MANAGER");
    const bool throughWindowManager = windowManager != nullptr && *windowManager != 0;
    for (const auto window : requests)
    {
        XEvent event {};
        event.xclient.type = ClientMessage;
        event.xclient.format = 32;
        event.xclient.window = window;
        if (throughWindowManager)
        {
            // As a task bar or a pager asks (source 2: on the user's behalf).
            event.xclient.message_type = XInternAtom(c.display, "_NET_CLOSE_WINDOW", False);
            event.xclient.data.l[0] = CurrentTime;
            event.xclient.data.l[1] = 2;
            XSendEvent(c.display, c.root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
        }
        else
        {
            event.xclient.message_type = XInternAtom(c.display, "WM_PROTOCOLS", False);
            event.xclient.data.l[0] = (long) XInternAtom(c.display, "WM_DELETE_WINDOW", False);
            event.xclient.data.l[1] = CurrentTime;
            XSendEvent(c.display, window, False, NoEventMask, &event);
        }
    }
    XSync(c.display, False);
    closeRequestsSent += requests.size();
}

std::function<bool(juce::Component&)> recordShownWindow(ShownWindowRecorder& recorder, ShownWindowRecord& record,
                                                        int settleMilliseconds)
{
    auto firstShown = std::make_shared<juce::uint32>(0);
    return [&recorder, &record, settleMilliseconds, firstShown](juce::Component& window) {
        auto* peer = window.getPeer();
        if (peer == nullptr)
            return false;
        if (*firstShown == 0)
        {
            if (recorder.getShownStates(*peer).empty())
                return false;
            *firstShown = juce::Time::getMillisecondCounter();
        }
        if (juce::Time::getMillisecondCounter() - *firstShown < (juce::uint32) settleMilliseconds)
            return false;
        record.shown = recorder.getShownStates(*peer);
        record.finalBounds = juce::Desktop::getInstance().getDisplays().logicalToPhysical(window.getScreenBounds());
        record.recorded = true;
        return true;
    };
}
} // namespace testsupport
