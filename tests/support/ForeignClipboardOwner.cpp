/*
 * Acts as a separate X client that owns CLIPBOARD through an unmapped 1×1 window and answers
 * SelectionRequest events on a background thread. The constructor takes ownership and starts the
 * thread. serve polls the connection and replies to each request with a SelectionNotify, writing
 * the data into the requestor's property first. The destructor stops and joins the thread before
 * it destroys the window and closes the connection.
 */
#include "support/ForeignClipboardOwner.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <vector>

namespace testsupport
{
namespace
{
// The eight bytes every PNG file starts with, and an empty IHDR chunk
// header: enough for a requestor that only looks at what it is offered.
const unsigned char pictureBytes[] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R' };
} // namespace

struct ForeignClipboardOwner::Connection
{
    ::Display* display = nullptr;
    ::Window window = 0;
    Atom clipboard = None, targets = None, picture = None, utf8Text = None;
};

ForeignClipboardOwner::ForeignClipboardOwner(std::string offeredText)
    : connection(std::make_unique<Connection>()), text(std::move(offeredText))
{
    auto& c = *connection;
    c.display = XOpenDisplay(nullptr);
    if (c.display == nullptr)
        return;
    // The window is never mapped; it serves only as the selection owner named in requests.
    c.window = XCreateSimpleWindow(c.display, DefaultRootWindow(c.display), 0, 0, 1, 1, 0, 0, 0);
    c.clipboard = XInternAtom(c.display, "CLIPBOARD", False);
    c.targets = XInternAtom(c.display, "TARGETS", False);
    c.picture = XInternAtom(c.display, "image/png", False);
    c.utf8Text = XInternAtom(c.display, "UTF8_STRING", False);

    XSetSelectionOwner(c.display, c.clipboard, c.window, CurrentTime);
    // Done at the server before anyone is told.
    XSync(c.display, False);
    // Read back from the server after the sync rather than assumed.
    owning = XGetSelectionOwner(c.display, c.clipboard) == c.window;
    // The thread starts only once the display and atoms are set; it alone uses the display until
    // the destructor joins it.
    server = std::thread([this] { serve(); });
}

ForeignClipboardOwner::~ForeignClipboardOwner()
{
    // The thread sees the flag within one 2 ms sleep; it must be joined before the display it
    // reads from is closed.
    stopping = true;
    if (server.joinable())
        server.join();
    auto& c = *connection;
    if (c.display != nullptr)
    {
        XDestroyWindow(c.display, c.window);
        XCloseDisplay(c.display);
    }
}

void ForeignClipboardOwner::serve()
{
    auto& c = *connection;
    // Started only with a display, because the constructor returns earlier without one.
    while (!stopping)
    {
        // XPending does not block, so the loop can check stopping between polls.
        while (XPending(c.display) > 0)
        {
            XEvent event;
            XNextEvent(c.display, &event);
            if (event.type != SelectionRequest)
                continue;

            const auto& request = event.xselectionrequest;
            // Old requestors name no property: the target's name serves.
            const Atom property = request.property != None ? request.property : request.target;
            XSelectionEvent reply {};
            reply.type = SelectionNotify;
            reply.display = c.display;
            reply.requestor = request.requestor;
            reply.selection = request.selection;
            reply.target = request.target;
            reply.time = request.time;
            // A refusal is a SelectionNotify with property None, so every request gets a reply.
            reply.property = None; // refused

            if (request.selection == c.clipboard && request.target == c.targets)
            {
                // The list matches what the branches below serve: TARGETS and PNG always,
                // UTF8_STRING only when text was given.
                std::vector<Atom> offered { c.targets, c.picture };
                if (!text.empty())
                    offered.push_back(c.utf8Text);
                XChangeProperty(c.display, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(offered.data()), (int) offered.size());
                reply.property = property;
            }
            else if (request.selection == c.clipboard && request.target == c.picture)
            {
                XChangeProperty(c.display, request.requestor, property, c.picture, 8, PropModeReplace, pictureBytes,
                                (int) sizeof(pictureBytes));
                reply.property = property;
            }
            else if (request.selection == c.clipboard && request.target == c.utf8Text && !text.empty())
            {
                XChangeProperty(c.display, request.requestor, property, c.utf8Text, 8, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(text.data()), (int) text.size());
                reply.property = property;
            }
            // Sent after the property is written, so the requestor finds the data when it is told;
            // the flush sends the reply at once.
            XSendEvent(c.display, request.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
            XFlush(c.display);
            // Refused requests are counted too.
            ++answered;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}
} // namespace testsupport
