#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace platform
{
// What the window manager is told about a top-level window's place, so that
// it shows the window where the application placed it from its first frame,
// without waiting for it to say how it frames windows. Message thread; each
// does nothing for a peer without a native window.

// Before the window is mapped: the window is put at its place, and its size
// hints say so from now on, with the size limits the framework gives; it is
// placed by its content for its life (platform/ContentGravity), as the window
// manager may put a frame of any size around it.
void handOverPlaceForMapping(const juce::ComponentPeer& peer);

// Whether the window and every window around it (a window manager's frame)
// are mapped: a window manager shows a window once it has framed and placed
// it; without one, the window is shown when it is mapped.
bool isShown(const juce::ComponentPeer& peer);

// Once the window is shown: the framework reads the window's place and frame
// from the display server again. While a window manager frames a window, the
// framework may read a place the window has only for a moment (openbox
// reparents a new window into a frame that it places afterwards) and hear of
// no move after that, as the window itself does not move within its frame.
// Not when the window was moved since it was handed over: that move is on its
// way, and the framework hears where it put the window.
void rereadPlace(juce::ComponentPeer& peer);
} // namespace platform
