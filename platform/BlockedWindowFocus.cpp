#include "platform/FrameworkX11Window.h"

#include "platform/BlockedWindowFocus.h"
#include "platform/TransientWindow.h"

#include <algorithm>
#include <vector>

namespace platform
{
namespace
{
std::function<unsigned long(unsigned long)>& redirection()
{
    static std::function<unsigned long(unsigned long)> whereTheKeysGo;
    return whereTheKeysGo;
}

// Takes the framework's place for setting the input focus.
void setInputFocus(::Display* display, ::Window window, int revertTo, ::Time time)
{
    const auto target = redirection() ? (::Window) redirection()(window) : window;
    if (target != 0)
        XSetInputFocus(display, target, revertTo, time);
}

// The X headers' KeyPress, which the framework's headers take away for a
// class of their own.
constexpr int keyPressEvent = 2;

bool isWindowOfOurs(::Window window)
{
    for (int index = 0; index < juce::ComponentPeer::getNumPeers(); ++index)
        if ((::Window) (juce::pointer_sized_uint) juce::ComponentPeer::getPeer(index)->getNativeHandle() == window)
            return true;
    return false;
}

// The other program's window that blocks a window of ours; 0 when none
// does (nothing blocks it, or a window of ours does).
::Window otherProgramsWindowBlocking(::Window window)
{
    if (!redirection() || !isWindowOfOurs(window))
        return 0;
    const auto target = (::Window) redirection()(window);
    return target != 0 && target != window && !isWindowOfOurs(target) ? target : 0;
}

bool hasTheFocus(::Display* display, ::Window window)
{
    ::Window focused = 0;
    int revertTo = 0;
    XGetInputFocus(display, &focused, &revertTo);
    return focused == window;
}

void handOnKey(::Display* display, const XEvent& key, ::Window blocking)
{
    XEvent copy = key;
    copy.xkey.window = blocking;
    copy.xkey.subwindow = None;
    XSendEvent(display, blocking, False, key.type == keyPressEvent ? KeyPressMask : KeyReleaseMask, &copy);
}

// A focus the window manager gave a blocked window goes on to the window
// that blocks it, if the blocked window still has it when this is read. The
// keys that reached the blocked window go there too, as they would have,
// had the focus never left it (a real key's copy, which the programs that
// show choosers take as their own). Those that came before the focus moved
// are handed on while the server serves nobody else, so that none of them
// comes after a key typed once the focus is back.
void passOn(::Display* display, const XEvent& event)
{
    const bool key = event.type == keyPressEvent || event.type == KeyRelease;
    if (!key && !(event.type == FocusIn && event.xfocus.mode != NotifyGrab && event.xfocus.mode != NotifyUngrab))
        return;
    const auto window = event.xany.window;
    const auto blocking = otherProgramsWindowBlocking(window);
    if (blocking == 0)
        return;
    if (key)
    {
        handOnKey(display, event, blocking);
        XFlush(display);
        return;
    }
    XGrabServer(display);
    const bool given = hasTheFocus(display, window);
    if (given)
    {
        XSetInputFocus(display, blocking, RevertToParent, CurrentTime);
        XSync(display, False);
        for (XEvent typed {}; XCheckWindowEvent(display, window, KeyPressMask | KeyReleaseMask, &typed);)
            handOnKey(display, typed, blocking);
    }
    XUngrabServer(display);
    XFlush(display);
    if (given)
        takeFocusBack(blocking);
}

// Takes the framework's place for reading the next event, and acts on it
// before the framework does.
int nextEvent(::Display* display, XEvent* event)
{
    const auto result = XNextEvent(display, event);
    passOn(display, *event);
    return result;
}

// Takes the framework's place for restacking windows: its only use is to put
// the first window behind the second, while the server stacks the windows
// given top first.
void restackWindows(::Display* display, ::Window* windows, int count)
{
    std::vector<::Window> topFirst(windows, windows + std::max(0, count));
    std::reverse(topFirst.begin(), topFirst.end());
    XRestackWindows(display, topFirst.data(), (int) topFirst.size());
}
} // namespace

void redirectFocusOfBlockedWindows(std::function<unsigned long(unsigned long window)> whereTheKeysGo)
{
    redirection() = std::move(whereTheKeysGo);
    // Set again each time: the framework may have loaded its calls anew.
    if (frameworkDisplay() != nullptr)
        juce::X11Symbols::getInstance()->xSetInputFocus = &setInputFocus;
}

void passOnFocusGivenToBlockedWindows()
{
    if (frameworkDisplay() != nullptr)
        juce::X11Symbols::getInstance()->xNextEvent = &nextEvent;
}

void putWindowsBehindAsTheFrameworkMeans()
{
    if (frameworkDisplay() != nullptr)
        juce::X11Symbols::getInstance()->xRestackWindows = &restackWindows;
}
} // namespace platform
