#pragma once

#include <juce_core/juce_core.h>

namespace platform
{
// The user's preferences folder: $XDG_CONFIG_HOME, or .config in the home
// folder ($HOME, else the account's) when unset or unusable, each resolved
// as the system resolves it. A value that is not an absolute name in
// strictly well-formed UTF-8 is unusable and passed over.
juce::File getUserPreferencesFolder();

// The user's home folder: $HOME, else the account's, resolved and checked the
// same way; the root when neither is usable (never on a working system).
juce::File getUserHomeFolder();
} // namespace platform
