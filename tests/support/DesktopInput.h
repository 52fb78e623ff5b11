#pragma once

#include <juce_core/juce_core.h>

#include <sys/types.h>

#include <memory>
#include <optional>
#include <vector>

namespace testsupport
{
// What a user does at the display, done from a connection of the test's own
// to the display server, to another process's windows: keys and pointer
// buttons through the server's test extension (they reach whatever window has
// the focus, as a user's would), and the window manager's close request.
class DesktopInput
{
public:
    DesktopInput();
    ~DesktopInput();

    bool isConnected() const noexcept;

    struct Window
    {
        unsigned long id = 0;
        int x = 0, y = 0, width = 0, height = 0; // the client area, on the screen
        juce::String title;
    };

    // The shown top-level window of the process whose title is title (any
    // title when empty), waiting for it up to timeoutMs.
    std::optional<Window> waitForWindow(pid_t process, const juce::String& title, int timeoutMs);
    // The window again once its place has not changed for a while (a window
    // manager may still move a window after it showed); nothing when it is
    // gone.
    std::optional<Window> waitUntilSettled(pid_t process, const Window& window, int timeoutMs);
    // How many top-level windows of the process are shown.
    int countWindows(pid_t process);
    // Waits until the window with this id is no longer shown.
    bool waitUntilGone(unsigned long window, int timeoutMs);

    // Moves the pointer to a place on the screen.
    void placePointer(int x, int y);
    // Presses and releases the first button where the pointer is.
    void click();
    // Presses and releases the key with this name ("Escape", "Return",
    // "Left", "q"), with Ctrl and Shift held when asked.
    void pressKey(const char* keyName, bool withControl = false, bool withShift = false);
    // The window manager's close request (WM_DELETE_WINDOW) to a window.
    void requestClose(unsigned long window);
    // Presses the first button at one place, moves the pointer to another
    // in a few steps, as a hand does, and lets the button go there.
    void drag(int fromX, int fromY, int toX, int toY);

    // What a desktop tool asks of the window manager for another program's
    // window: to move and size it so that its client area is there (a
    // configure request, as wmctrl sends one), or to maximise it (the
    // window manager's state message, _NET_WM_STATE).
    void askToPlace(unsigned long window, int x, int y, int width, int height);
    void askToMaximise(unsigned long window);
    // Asks the window manager to bring the window forward with the keyboard
    // focus, as a task bar does (_NET_ACTIVE_WINDOW); true once the server
    // gives it the focus within the time.
    bool activate(unsigned long window, int timeoutMs);
    // The same request, without waiting for anything: what a task bar or
    // `wmctrl -a` does before the user types on.
    void askToActivate(unsigned long window);
    // Gives the keyboard focus to a small window of this connection's own
    // that no window manager manages or takes the focus from, as another
    // program's pop-up takes it; its number, 0 when it could not be made.
    // It stays until this goes.
    unsigned long focusAWindowOfItsOwn();
    // What a window manager sends a window that takes the focus itself when
    // the user clicks it (WM_TAKE_FOCUS), as it sends it.
    void offerFocus(unsigned long window);
    // Raises the window (its frame under a window manager, which is asked
    // to), as any client may, a pager for one.
    void raise(unsigned long window);
    // Gives the window the keyboard focus without asking the window manager
    // or its program, as any client may.
    void focusDirectly(unsigned long window);
    // The same, and the key pressed at once after it, before any program
    // could act on the focus: the key reaches that window, as the keys a user
    // types just as a window manager moves the focus do.
    void focusDirectlyAndPressKey(unsigned long window, const char* keyName);

    // What the screen shows of a rectangle, as the server holds it: one
    // 0xRRGGBB value a pixel, row by row; empty when it is not all on the
    // screen.
    std::vector<juce::uint32> grabScreen(int x, int y, int width, int height);

private:
    std::vector<Window> shownWindows(pid_t process);

    struct Connection;
    std::unique_ptr<Connection> connection;

    JUCE_DECLARE_NON_COPYABLE(DesktopInput)
};
} // namespace testsupport
