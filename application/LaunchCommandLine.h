#pragma once

#include <juce_core/juce_core.h>

#include <string>
#include <vector>

namespace x58316_application
{
// The command line of this launch as the command-line handler reads it, and
// as it is handed to a running instance: each argument's bytes become text
// through the outside-bytes check, each argument that is taken as a file
// path ("-NS..." options with their value and other "-..." options stay as
// they are) is made absolute in workingFolder, so that it names the same
// file in any process, and an argument holding a blank is put in double
// quotes. The arguments are joined with single blanks.
juce::String makeLaunchCommandLine(const std::vector<std::string>& arguments, const juce::File& workingFolder);

// argv with each argument's bytes through the outside-bytes check, as
// well-formed UTF-8: what the framework may read as text.
std::vector<std::string> checkArguments(int argc, const char* const* argv);

// The arguments the framework was started with, without the program's name.
std::vector<std::string> getProcessArguments();
} // namespace x58316_application
