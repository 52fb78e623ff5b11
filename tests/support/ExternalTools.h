#pragma once

#include <juce_core/juce_core.h>

namespace testsupport
{
// True when the program is an executable file in one of the PATH folders.
bool toolIsInstalled(const juce::String& program);

struct ToolRun
{
    bool started = false;
    int exitCode = -1;
    juce::String output; // standard output and standard error together
};

// Runs the command line and waits for it to end (at most the timeout).
ToolRun runTool(const juce::StringArray& commandLine, int timeoutMilliseconds = 120000);

// Runs python3 with the script text and the arguments (sys.argv[1:]).
ToolRun runPython(const juce::String& script, const juce::StringArray& arguments = {});
} // namespace testsupport

// Skips the current test, with a message, when the tool is not installed.
#define SZO_SKIP_UNLESS_INSTALLED(program)                                         \
    if (!testsupport::toolIsInstalled(program))                                    \
    GTEST_SKIP() << (program) << " is not installed"
