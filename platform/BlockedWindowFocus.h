#pragma once

#include <functional>

namespace platform
{
// The framework gives a window of ours the keyboard focus when it is
// clicked, brought to the front, or offered the focus by the window manager
// (WM_TAKE_FOCUS), whatever modal window blocks it; keys there would reach
// nothing, and the window manager would take the blocked window for the
// active one. From the first call on, each focus the framework gives goes to
// the window whereTheKeysGo names for the window (a native window of the
// display) instead: itself when nothing blocks it, 0 for no focus at all.
// The latest function given counts. Message thread only.
void redirectFocusOfBlockedWindows(std::function<unsigned long(unsigned long window)> whereTheKeysGo);
} // namespace platform
