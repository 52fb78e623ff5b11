#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace platform
{
// Windows placed by their content for their whole life (static gravity): the
// window manager puts the content where it is asked to be, whatever frame it
// gives the window, so the place is right from the first frame without
// waiting to learn the frame first.
//
// The framework alone would not keep this: it writes a window's size hints
// (WM_NORMAL_HINTS) on every move and every change of size limits without a
// gravity (which a window manager reads as north-west: the frame's place)
// and without the place, and once it knows a window's frame it asks for the
// frame's place in each move. A window manager may read a change of gravity
// after the map as a move (openbox moves the window by its frame), and
// handles every write of the hints as a change. For a window handed over
// here, every size hint the framework writes says static gravity and the
// place the program asked for last, hints the same as the last are not
// written again, and every move the framework asks for is of the content
// (the frame it counted out is counted back in). Message thread.

// Before the window is mapped; again for a new native window of the peer.
// Does nothing for a peer without a native window.
void placeByContent(const juce::ComponentPeer& peer);

// Once the window manager has taken the window (or none will): returns
// whether the framework asked to move the window since it was handed over
// (the window manager then tells where that move put it).
bool contentPlaceTaken(const juce::ComponentPeer& peer);
} // namespace platform
