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

// A window manager may also give a window the focus itself, without asking
// the program (icewm and fluxbox do when a task bar activates a window or
// its title bar is clicked): the framework then merely takes note, and when
// another program's window blocks it (the desktop's chooser), the keys reach
// a window where nothing takes them. From the first call on, while
// whereTheKeysGo names another program's window for a window of ours, a
// focus that lands on ours goes on to that window as soon as the framework
// reads that it came (that window is asked to be the active one), and every
// key that reached ours meanwhile is handed to that window, in its order.
// Message thread only.
void passOnFocusGivenToBlockedWindows();

// The framework puts a window behind another (as it does to the modal windows
// under the innermost one when it brings them forward) by restacking the two
// in the wrong order: the other window would go behind, the innermost modal
// window under the one it blocks. From the first call on, they are restacked
// as the framework means. Message thread only.
void putWindowsBehindAsTheFrameworkMeans();
} // namespace platform
