#pragma once

#include <juce_core/juce_core.h>

namespace x58316_application
{
// Whether files dropped on the main window or the program page would be
// taken: never while a modal dialog is open, otherwise when one of them is a
// library, program or preset file (by extension, ignoring case).
bool isInterestedInDroppedFiles(const juce::StringArray& files);

// Opens the first dropped library, program or preset file, as the user would
// open it from the menu; the others are ignored. A program goes into the
// selected program only when exactly one is selected. Refused while a modal
// dialog is open. Message thread only.
void openDroppedFiles(const juce::StringArray& files);
} // namespace x58316_application
