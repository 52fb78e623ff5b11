#pragma once

#include <juce_core/juce_core.h>

namespace ui
{
// Shows message under title in an OK alert on top of the dialog that is open
// and raised it, and returns when it is closed. Unlike showAlert, it shows
// while that dialog is modal; the modal-dialog state stays set throughout.
// Only for code that runs inside an open dialog (its buttons). Message
// thread only.
void showAlertOverOpenDialog(const juce::String& title, const juce::String& message);
} // namespace ui
