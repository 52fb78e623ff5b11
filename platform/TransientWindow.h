#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <sys/types.h>

namespace platform
{
// Makes one peer's window transient for another's, before it is mapped: its
// WM_TRANSIENT_FOR names the owner's window and its type is a dialog. Every
// window manager then keeps it above its owner, whatever raises the owner
// later; the hint is read when the window is mapped, so nothing is
// corrected afterwards. Without an X display it does nothing. Message thread
// only.
void makeTransientFor(juce::ComponentPeer& window, juce::ComponentPeer& owner);

// Makes the shown top-level window of another process (found by its
// _NET_WM_PID) transient for owner, a window of ours, when it shows one
// already: for a program that cannot be told whom it belongs to before it
// maps its window. True once done, and when there is nothing to do (no X
// display, no owner); false while the process shows no window yet. On the
// framework's connection, whose error handler ignores a window gone
// meanwhile. Message thread only.
bool makeWindowOfProcessTransientFor(pid_t process, unsigned long owner);
} // namespace platform
