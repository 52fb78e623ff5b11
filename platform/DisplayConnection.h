#pragma once

#include <juce_core/juce_core.h>

namespace platform
{
// Makes the framework open its connection to the display server named by
// DISPLAY and tells whether it has one. Without one, every window, menu,
// clipboard or screen query of the framework would crash, so nothing of that
// kind may come before this. An unset or empty DISPLAY names no display: the
// framework would then try ":0.0" on its own, which is not what the user
// asked for, so it is not asked. Message thread, once at start-up.
bool openFrameworkDisplay();

// The standard-error text of a start without a display, for displayVariable
// as the process got it (null when DISPLAY is not set). The name is outside
// bytes: it is shown as text that cannot be mistaken for anything else (no
// broken UTF-8, no control characters) and cut when very long.
juce::String describeUnopenedDisplay(const char* displayVariable, const juce::String& applicationName);
} // namespace platform
