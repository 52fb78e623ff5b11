#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace platform
{
// What the window manager is told about a top-level window's place, so that
// it shows the window where the application placed it from its first frame.
//
// The framework replaces the size hints (without the position) whenever it
// hears that the window moved or it sets the limits, and a window manager
// that reads them after that places the window by its own policy (openbox:
// at the screen's top left). Message thread; each does nothing for a peer
// without a native window.

// Before the window is mapped, under a window manager that says how it will
// frame a window before it does (_NET_REQUEST_FRAME_EXTENTS): asks it for the
// frame's extents and waits for them a moment at most (a bounded wait, of a
// few milliseconds as a rule), then lets the framework read them, as it does
// when it hears that they changed; from then on it counts the frame out of
// the position it asks for, as a framed window's position is its frame's.
// Returns whether the framework knows the frame now; false at once without a
// window manager, and for a window without the native title bar or one
// already mapped.
bool learnFrameBeforeMapping(juce::ComponentPeer& peer);

// Before the window is mapped: its position and size as the place chosen,
// with the size limits the framework gives, and the window is put there;
// the notices of the window's moves, which would make the framework replace
// these hints, are waited for (a window manager does the moves it is asked
// for a moment later; the wait is bounded) and taken out of the queue: the
// window is unmapped and nobody else moves it, so they tell nothing new. The position is the
// frame's (north-west gravity), as the framework counts it: the content's
// less the frame the framework knows of, so that the window manager frames
// the window with its content in place. Without the frame known, the content
// of a framed window lands lower and further right by the frame until it is
// placed again (ui::NativeFramePlacement).
void holdPlaceForMapping(const juce::ComponentPeer& peer);

// The same hints again, after the framework has replaced them, while the
// window manager has not taken the window yet.
void renewPlaceForMapping(const juce::ComponentPeer& peer);

// Whether the window is mapped: a window manager maps a window only once it
// has taken it (and read its hints); without one, the window is mapped when
// asked.
bool isMapped(const juce::ComponentPeer& peer);

// Once the window manager has taken the window: positions asked for from now
// on are its frame's (north-west gravity), as the framework counts them once
// it knows the frame. A window manager keeps the last gravity it was given
// (openbox does, whatever hints come later without one).
void placeByFrameFromNowOn(const juce::ComponentPeer& peer);
} // namespace platform
