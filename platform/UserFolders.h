#pragma once

#include <juce_core/juce_core.h>

namespace platform
{
// The user's preferences folder: $XDG_CONFIG_HOME, or ~/.config when unset
// or not absolute.
juce::File getUserPreferencesFolder();
} // namespace platform
