#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

namespace platform
{
// What the display server holds about a top-level window now, as opposed to
// what the framework last heard of it (its bounds follow the server's
// notifications, which come late and in between the application's own moves).
struct FramedWindowState
{
    // A window manager has taken the window into a frame of its own: it has
    // placed it by then, and moves it again only when asked or by the user.
    bool framed = false;
    // The content area's top left on the screen, in the framework's logical
    // coordinates.
    juce::Point<int> contentPosition;
};

// Asks the display server (a round trip); nothing without a display server or
// before the peer has a window. Message thread only.
std::optional<FramedWindowState> queryFramedWindowState(const juce::ComponentPeer& peer);
} // namespace platform
