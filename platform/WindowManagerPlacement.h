#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace platform
{
// What the window manager is told about a top-level window's place, so that
// it shows the window where the application placed it from its first frame.
//
// The framework positions a window without the native title bar by its
// content, always (it counts no frame into such a window's place): the
// window manager is told so (static gravity), so the content is where it was
// asked to be whatever frame the window manager gives it. A window with the
// native title bar is positioned by its frame once the framework knows the
// frame (north-west gravity) from before it is mapped: a window manager
// reads a later change of gravity as a move (openbox moves the window by its
// frame). Message thread; each does nothing for a peer without a native
// window.

// Before a window with the native title bar is mapped, under a window manager
// that says how it will frame a window before it does
// (_NET_REQUEST_FRAME_EXTENTS): asks it for the frame's extents and waits for
// them a moment at most, then lets the framework read them, as it does when
// it hears that they changed. Returns whether the framework counts a frame
// in now; false at once without a window manager, and for a window without
// the native title bar or one already mapped.
bool learnFrameBeforeMapping(juce::ComponentPeer& peer);

// Before the window is mapped: its position and size as the place chosen,
// with the size limits the framework gives, and the window is put there; the
// notices of the window's moves, which would make the framework replace these
// hints, are waited for (a window manager does the moves it is asked for a
// moment later; the wait is bounded) and taken out of the queue: the window is
// unmapped and nobody else moves it, so they tell nothing new. The position is
// the frame's once the framework counts a frame in, the content's before.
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

// Once the window manager has taken a window with the native title bar:
// positions asked for from now on are its frame's (north-west gravity), as
// the framework counts them once it knows the frame. A window manager keeps
// the last gravity it was given (openbox does, whatever hints come later
// without one).
void placeByFrameFromNowOn(const juce::ComponentPeer& peer);
} // namespace platform
