#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <optional>

namespace testsupport
{
// The display server as another program on the desktop sees it, through a
// connection of the test's own: what it reports has not waited for anything
// the application has yet to send on its own connection.
class DisplayServerView
{
public:
    DisplayServerView();
    ~DisplayServerView();

    bool isConnected() const noexcept;

    // The size of the window as the server has it now; empty when it is gone.
    juce::Rectangle<int> sizeOf(unsigned long window) const;

    // Where the server shows the window's content now: its top left on the
    // screen and its size, in the server's pixels; nothing when the window
    // is gone or not shown. Tests compare the framework's idea of the place
    // against this.
    std::optional<juce::Rectangle<int>> contentOf(unsigned long window) const;

    // Whether a window manager has taken the window into a frame of its own
    // and shows it: the window is viewable and its parent is not the root.
    bool isFramed(unsigned long window) const;

    // The window's size hints (WM_NORMAL_HINTS) as a window manager reads
    // them; nothing when the window has none or is gone.
    struct SizeHints
    {
        long flags = 0;
        int gravity = 0;
        juce::Rectangle<int> place;
        juce::Point<int> minimumSize;
        juce::Point<int> maximumSize;
    };
    std::optional<SizeHints> sizeHintsOf(unsigned long window) const;

    // Waits, asking again and again, until the server has the window at that
    // size; false when it has not within the time. It does not run the
    // message loop: whatever the application is to send must have been sent.
    bool waitForSize(unsigned long window, juce::Rectangle<int> size, int timeoutMilliseconds);

    // The window the window is transient for (its WM_TRANSIENT_FOR), or 0.
    unsigned long transientFor(unsigned long window) const;

    // The window that has the keyboard focus now (0 for none, 1 when it
    // follows the pointer).
    unsigned long focusedWindow() const;

    // Whether the window is shown above the other one: the top-level window
    // that holds it (its frame under a window manager) comes later among the
    // root's children, bottom to top, than the one that holds other.
    bool isStackedAbove(unsigned long window, unsigned long other) const;

    // The window with whatever a window manager put around it, as the user
    // sees it: the window's ancestor among the root's children, its top left
    // on the screen and its outer size, borders included; the window itself
    // when nothing was put around it. Nothing when it is gone.
    std::optional<juce::Rectangle<int>> outerBoundsOf(unsigned long window) const;

    // Where the window manager lets windows go (_NET_WORKAREA, its first
    // desktop); nothing when no window manager says.
    std::optional<juce::Rectangle<int>> workArea() const;

    // Whether the running window manager says it supports the hint of that
    // name (_NET_SUPPORTED on the root).
    bool windowManagerSupports(const char* hint) const;

    // A number a program put on the window (a CARDINAL property of that
    // name); nothing when there is none.
    std::optional<long> numberOn(unsigned long window, const char* property) const;

    // Whether the window manager says the window is maximised both ways
    // (_NET_WM_STATE).
    bool saysMaximised(unsigned long window) const;

private:
    struct Connection;
    std::unique_ptr<Connection> connection;

    JUCE_DECLARE_NON_COPYABLE(DisplayServerView)
};

// The component's native window, or 0.
unsigned long nativeWindowOf(juce::Component& component);
} // namespace testsupport
