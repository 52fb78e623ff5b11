#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace platform
{
// What the window manager is told about a top-level window's place, so that
// it shows the window where the application placed it from its first frame,
// without waiting for anything before the window is mapped.
//
// The framework positions a window by its content until it knows the frame
// a window manager gives it (_NET_FRAME_EXTENTS), and by the frame from then
// on (it counts the frame out of the position it asks for). A window manager
// reads a position by the gravity in the size hints: static gravity means the
// content's own position, north-west gravity the frame's. So a window is
// mapped with static gravity while the framework knows no frame, and told
// north-west gravity once the framework counts the frame in: either way the
// window manager reads the position as the framework means it, whatever
// frame it gives the window and whenever it tells its extents. Message
// thread; each does nothing for a peer without a native window.

// Before the window is mapped: its position and size as the place chosen,
// with the size limits the framework gives, and the window is put there; the
// notices of the window's moves, which would make the framework replace these
// hints, are waited for (a window manager does the moves it is asked for a
// moment later; the wait is bounded) and taken out of the queue: the window is
// unmapped and nobody else moves it, so they tell nothing new.
void holdPlaceForMapping(const juce::ComponentPeer& peer);

// The same hints again, after the framework has replaced them, while the
// window manager has not taken the window yet.
void renewPlaceForMapping(const juce::ComponentPeer& peer);

// Whether the window and every window around it (a window manager's frame)
// are mapped: a window manager shows a window once it has framed and placed
// it; without one, the window is shown when it is mapped.
bool isShown(const juce::ComponentPeer& peer);

// Once the window is shown: the framework reads the window's place and frame
// from the display server again. While a window manager frames a window, the
// framework may read a place the window has only for a moment (openbox
// reparents a new window into a frame that it places afterwards) and hear of
// no move after that, as the window itself does not move within its frame.
void rereadPlace(juce::ComponentPeer& peer);

// Once the window is shown: when a window manager has framed it and told the
// frame's extents, the framework counts them in, and positions asked for from
// now on are the frame's (north-west gravity). Returns true once that is
// done, or when nothing frames the window (no window manager, or one that
// gives the window no frame or never tells its extents): the window keeps
// static gravity then, matching positions without a frame.
bool placeByFrameWhenKnown(juce::ComponentPeer& peer);
} // namespace platform
