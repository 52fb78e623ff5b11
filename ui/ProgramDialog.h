#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace ui
{
// Shows content in a modal dialog window the way all the program's dialogs
// are shown: the given title, white background, closed by Escape or its
// close button (result 0), not resizable, placed without reference to any
// other component. Returns the result the dialog ended with. The caller
// keeps ownership of content. The caller brackets the call with
// ui::ModalDialogState. Message thread only.
int runProgramDialog(juce::Component& content, const juce::String& title);

// Shows a dialog window (centred or placed by its maker) through its own
// platform::WindowPlace, at its place from its first frame, transient for
// the window it is asked from (ui::belongToAskingWindow), and runs its modal
// loop; returns the loop's result. A dialog class of ours answers the
// framework's inputAttemptWhenModal with ui::bringModalWindowForward.
int runModalDialog(juce::Component& dialog);

// Ends the modal state of the nearest dialog window among component's
// parents with result; does nothing without one.
void closeEnclosingDialog(juce::Component& component, int result);

// Lets Escape in the text editor reach the nearest dialog window among its
// parents, as it does when nothing has the focus: a text editor with the
// keyboard focus otherwise takes Escape for itself and the dialog stays.
void passEscapeToEnclosingDialog(juce::TextEditor& editor);
} // namespace ui
