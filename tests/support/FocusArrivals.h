#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace testsupport
{
// Notes, on a connection of the test's own, each time the display server
// gives a window the keyboard focus (the FocusIn it sends any client that
// asks), from this one's making on; the focus that merely follows the
// pointer over it is not counted.
class FocusArrivals
{
public:
    explicit FocusArrivals(unsigned long window);
    ~FocusArrivals();

    bool isConnected() const noexcept;

    // Waits until the server says the focus is on window; then whether the
    // watched window had been given the focus at any time before that.
    // Asked on the same connection, so every focus given before that answer
    // has been told by then. Nothing when the focus never got there.
    std::optional<bool> hadTheFocusBeforeItWentTo(unsigned long window, int timeoutMs);

private:
    struct Connection;
    std::unique_ptr<Connection> connection;

    JUCE_DECLARE_NON_COPYABLE(FocusArrivals)
};
} // namespace testsupport
