#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <vector>

namespace x58316_application
{
// The kinds of file a command line (or a file drop) can open.
enum class OpenableFileKind
{
    none,
    library, // ".qarnlib"
    program, // ".qarnprog"
    preset   // ".qarnpreset"
};

// What each argument of a command line is: a token that starts with "-NS" is
// an option whose value is the token after it, any other token that starts
// with "-" is an option alone, and every other token is a file path.
enum class ArgumentRole
{
    option,
    optionValue,
    path
};
std::vector<ArgumentRole> rolesOf(const juce::StringArray& arguments);

// The kind of file a path names, from its extension (the text from the last
// "." after the last "/"), compared ignoring case.
OpenableFileKind openableFileKindOf(const juce::String& path);

// The file a command line asks to open: options are skipped, then the first
// path naming an openable file wins, and the arguments after it are ignored.
// An empty path, none and no index when there is none.
struct FileToOpen
{
    juce::String path;
    OpenableFileKind kind = OpenableFileKind::none;
    int index = -1; // of the argument
};
FileToOpen findFileToOpen(const juce::StringArray& arguments);

// The file a command line's path names, resolved as the system resolves it
// when it opens it (platform::resolveFileName). Only an absolute path names
// one: a relative path meant the working folder of a process that is not
// known here (launches make their paths absolute before they hand them over).
std::optional<juce::File> fileNamedBy(const juce::String& path);
} // namespace x58316_application
