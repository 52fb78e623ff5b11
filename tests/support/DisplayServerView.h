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

    // Waits, asking again and again, until the server has the window at that
    // size; false when it has not within the time. It does not run the
    // message loop: whatever the application is to send must have been sent.
    bool waitForSize(unsigned long window, juce::Rectangle<int> size, int timeoutMilliseconds);

    // The window the window is transient for (its WM_TRANSIENT_FOR), or 0.
    unsigned long transientFor(unsigned long window) const;

    // Whether the window is shown above the other one: the top-level window
    // that holds it (its frame under a window manager) comes later among the
    // root's children, bottom to top, than the one that holds other.
    bool isStackedAbove(unsigned long window, unsigned long other) const;

private:
    struct Connection;
    std::unique_ptr<Connection> connection;

    JUCE_DECLARE_NON_COPYABLE(DisplayServerView)
};

// The component's native window, or 0.
unsigned long nativeWindowOf(juce::Component& component);
} // namespace testsupport
