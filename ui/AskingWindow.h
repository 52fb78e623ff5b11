#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace ui
{
// The window of ours running the innermost modal loop (a dialog, an alert),
// or null when none is. Message thread only.
juce::Component* modalWindow();

// The window of ours a question the program asks now belongs to: the modal
// window, else the active window, else the first one shown (the main
// window); null when none is on the desktop. Message thread only.
juce::Component* askingWindow();

// Makes window, about to be shown, transient for the window it is asked
// from (askingWindow: the modal window while one is, else the active one,
// else the main window; see platform/TransientWindow): every window manager
// then keeps it above that window, as the user expects of a window that
// window led to. Call it once window is on the desktop and before it is made
// visible. Message thread only.
void belongToAskingWindow(juce::Component& window);

// What a click or a key on a window of ours that a modal window blocks does:
// the innermost modal window comes to the front with the keyboard focus (the
// desktop's chooser program's window while the program waits for it).
// Modal windows of ours call it for the framework's inputAttemptWhenModal,
// in place of the framework's own restacking, which would put the windows
// they belong to above them. Message thread only.
void bringModalWindowForward();

// From now on, the keyboard focus the framework gives a window of ours that
// a modal window blocks goes to the modal window, a focus the window manager
// gives it while the desktop's chooser program blocks it goes on to the
// chooser's window with the keys typed meanwhile, and the framework's
// restacking of modal windows keeps the innermost in front (see
// platform/BlockedWindowFocus). Called as a modal window is shown. Message
// thread only.
void keepTheFocusOffBlockedWindows();
} // namespace ui
