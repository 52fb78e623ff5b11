#pragma once

#include <juce_core/juce_core.h>

#include <optional>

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

// Splits a command line into tokens: blanks separate tokens, double quotes
// group one (a closing quote ends the token even when it is empty, text
// before an opening quote stays in the token). An empty token between two
// blanks is kept; a trailing empty token is not.
juce::StringArray splitCommandLine(const juce::String& commandLine);

// The kind of file a path names, from its extension (the text from the last
// "." after the last "/"), compared ignoring case.
OpenableFileKind openableFileKindOf(const juce::String& path);

// The file a command line asks to open: options are skipped ("-NS..." with
// the token after it, any other "-..." alone), then the first token naming an
// openable file wins. An empty path and none when there is none.
struct FileToOpen
{
    juce::String path;
    OpenableFileKind kind = OpenableFileKind::none;
};
FileToOpen findFileToOpen(const juce::StringArray& tokens);

// The file a command line's path names, resolved as the system resolves it
// when it opens it (platform::resolveFileName). Only an absolute path names
// one: a relative path meant the working folder of a process that is not
// known here (launches make their paths absolute before they hand them over).
std::optional<juce::File> fileNamedBy(const juce::String& path);
} // namespace x58316_application
