#pragma once

#include <juce_core/juce_core.h>

namespace platform
{
// How a start's display was opened, or why not.
enum class DisplayOpening
{
    opened,
    notOpened, // no display named, none there, or the X library failed
    silent     // a server took the connection and did not answer within displayAnswerTimeoutMs
};

// How long a display server has to answer a new connection: a working one
// answers in milliseconds, over a slow forwarding in well under a second.
constexpr int displayAnswerTimeoutMs = 5000;

// Makes the framework open its connection to the display server named by
// DISPLAY, and its desktop, and tells whether it has them. Without a
// connection, every window, menu, clipboard or screen query of the framework
// would crash, so nothing of that kind may come before this. An unset or
// empty DISPLAY names no display: the framework would then try ":0.0" on its
// own, which is not what the user asked for, so it is not asked. A server
// that does not answer within displayAnswerTimeoutMs counts as none, told
// apart as silent: nothing waits for it for good. From here on, a loss of
// the connection ends the process with status 1, after applicationName's
// line that says so on standard error (describeLostDisplay). Message thread, once at start-up, before any
// other thread runs: the framework's desktop starts programs through a
// child process that allocates between fork and exec.
DisplayOpening openFrameworkDisplay(const juce::String& applicationName);

// The standard-error text of a start without a display, for displayVariable
// as the process got it (null when DISPLAY is not set) and how the opening
// ended. The name is outside bytes: it is shown as text that cannot be
// mistaken for anything else (no broken UTF-8, no control characters) and
// cut when very long.
juce::String describeUnopenedDisplay(const char* displayVariable, const juce::String& applicationName,
                                     DisplayOpening opening = DisplayOpening::notOpened);

// The standard-error text of a display lost while the program runs, the
// name shown as above.
juce::String describeLostDisplay(const char* displayVariable, const juce::String& applicationName);
} // namespace platform
