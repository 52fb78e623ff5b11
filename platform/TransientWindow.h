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

// The shown top-level window of another process, when it shows one: a
// window the X server says a client of that process made (the X-Resource
// extension), not merely one that claims the process's number
// (_NET_WM_PID), which any client may write; only a server without the
// extension is taken at the window's word. 0 while the process shows no
// window, and without an X display. On the framework's connection. Message
// thread only.
unsigned long findShownWindowOfProcess(pid_t process);

// Whether a window found by findShownWindowOfProcess is still a shown
// top-level window: false once it is unmapped or gone (its program ended).
// On the framework's connection. Message thread only.
bool isShownWindow(unsigned long window);

// Makes another program's window transient for owner, a window of ours:
// for a program that cannot be told whom it belongs to before it maps its
// window. On the framework's connection, whose error handler ignores a
// window gone meanwhile. Message thread only.
void makeForeignWindowTransientFor(unsigned long window, unsigned long owner);

// Brings a shown window forward with the keyboard focus, as a click on it
// would, with the windows it is transient for, each below what it owns: a
// window manager is asked to activate each (_NET_ACTIVE_WINDOW), the
// outermost owner first, as it may refuse a plain raise or focus; without
// one, each is raised. Message thread only.
void bringForwardWithFocus(unsigned long window);

// Gives a shown window the keyboard focus back at once, after a window
// manager gave it to a window the shown one blocks, and asks the window
// manager to take it for the active window again; the windows it is
// transient for are left alone (asking to activate those would make such a
// window manager give them the focus once more). Message thread only.
void takeFocusBack(unsigned long window);
} // namespace platform
