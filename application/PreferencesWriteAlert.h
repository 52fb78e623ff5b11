#pragma once

#include <juce_core/juce_core.h>

#include "preferences/PreferencesWriteProblem.h"

namespace x58316_application
{
// The alert's words for a problem that keeps the settings from being saved:
// what stands in the way, the file, the system's own reason when it gave
// one, and what the user can do.
juce::String describePreferencesWriteProblem(const x58316_preferences::PreferencesWriteProblem& problem);

// From now on, with the main window shown, the first problem of the run that
// keeps the settings from being saved (see
// x58316_preferences::PreferencesData::tellWriteProblemTo) is shown once in
// the program's alert, as soon as no other dialog is open. Message thread
// only.
void startTellingPreferencesWriteProblems();

// Before the windows go: a save that fails from now on (the one at the
// end) is said on standard output only.
void stopTellingPreferencesWriteProblems();
} // namespace x58316_application
