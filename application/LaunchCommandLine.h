#pragma once

#include <juce_core/juce_core.h>

#include <string>
#include <vector>

namespace x58316_application
{
// The command line of this launch as the command-line handler reads it, and
// as it is handed to a running instance: a list with one text per argument.
// Each argument taken as a file path (not an option, nor an option's value)
// is made absolute in the working folder, so that it names the same file in
// any process.
//
// The file the command line opens must arrive exactly as the system named
// it. A name whose bytes are not well-formed UTF-8 cannot be one of our
// texts, and a relative name cannot be made absolute when the working folder
// is unknown: then refusal says why, and the launch opens nothing. The other
// arguments are skipped wherever they arrive, so they go through the
// outside-bytes check as they are (options are told from paths, and the kind
// of a file from its extension, by characters the check leaves in place).
struct LaunchCommandLine
{
    juce::StringArray arguments;
    juce::String refusal; // empty when the launch can go on
};

// arguments and workingFolder as the system gives them (any bytes but NUL);
// workingFolder is empty when it is unknown.
LaunchCommandLine makeLaunchCommandLine(const std::vector<std::string>& arguments, const std::string& workingFolder);

// argv with each argument's bytes through the outside-bytes check, as
// well-formed UTF-8: what the framework may read as text.
std::vector<std::string> checkArguments(int argc, const char* const* argv);

// Called by main before the framework starts: the arguments as the system
// gave them, which getProcessArguments returns without the program's name.
void keepProcessArguments(int argc, const char* const* argv);
std::vector<std::string> getProcessArguments();

// The working folder's bytes, or empty when the system cannot tell (it was
// removed, for example).
std::string getWorkingFolder();
} // namespace x58316_application
