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

// Makes window, about to be shown, transient for the modal window when
// another window of ours is modal (see platform/TransientWindow): every
// window manager then keeps it above that window, as the user expects of a
// window that window led to. Call it once window is on the desktop and
// before it is made visible. Message thread only.
void belongToModalWindow(juce::Component& window);
} // namespace ui
