#pragma once

#include <juce_core/juce_core.h>

namespace x58316_ui
{
// The main window's title: the application's name, " - ", the name of the
// last saved or loaded file (its path after the last "/") or the untitled
// text, and the edited marker when the document has unsaved changes. The
// texts come from the localisation table; a missing one leaves its part empty.
juce::String makeMainWindowTitle(const juce::String& lastSavedFilePath, bool edited);
} // namespace x58316_ui
