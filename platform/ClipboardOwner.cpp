#include "platform/ClipboardOwner.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <X11/Xlib.h>

namespace juce
{
// The unmapped window through which the framework owns the X11 selections
// (its copyTextToClipboard makes it the owner; it answers from it).
extern ::Window juce_messageWindowHandle;
} // namespace juce

namespace platform
{
namespace
{
// A connection of our own (the framework keeps its connection to itself),
// opened on first use and kept; a display server that cannot be reached is
// not asked again.
class OwnConnection
{
public:
    OwnConnection() : display(XOpenDisplay(nullptr))
    {
        if (display != nullptr)
            clipboard = XInternAtom(display, "CLIPBOARD", False);
    }

    ~OwnConnection()
    {
        if (display != nullptr)
            XCloseDisplay(display);
    }

    OwnConnection(const OwnConnection&) = delete;
    OwnConnection& operator=(const OwnConnection&) = delete;

    ::Display* const display;
    Atom clipboard = None;
};
} // namespace

ClipboardOwner getClipboardOwner()
{
    static const OwnConnection connection;
    if (connection.display == nullptr)
        return ClipboardOwner::nobody;

    // The framework sends its requests when it next waits for an answer or
    // an event, so a claim on the clipboard it has just made may still wait
    // in its connection. Asking it where the pointer is takes a round trip
    // on that connection, after which the server has seen the claim.
    juce::Desktop::getMousePosition();

    const auto owner = XGetSelectionOwner(connection.display, connection.clipboard);
    if (owner == None)
        return ClipboardOwner::nobody;
    // Window identifiers are the server's, the same on every connection.
    return owner == juce::juce_messageWindowHandle ? ClipboardOwner::thisApplication : ClipboardOwner::anotherProgram;
}
} // namespace platform
