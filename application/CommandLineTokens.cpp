/*
 * Works out what each command-line argument is and which file a launch opens. rolesOf tags every
 * token, so a value after an "-NS" option is never taken as a file; openableFileKindOf reads a
 * path's extension; findFileToOpen uses both to return the first openable path with its index.
 * fileNamedBy passes a path to the platform's resolution.
 */
#include "application/CommandLineTokens.h"

#include "platform/FileNameResolution.h"

namespace x58316_application
{
std::vector<ArgumentRole> rolesOf(const juce::StringArray& arguments)
{
    std::vector<ArgumentRole> roles;
    // Set after an "-NS" option, so the next token becomes its value even when it starts with "-"
    // or looks like a file: {"-NSDoc", "a.qarnlib"} gives option, optionValue.
    bool valueNext = false;
    for (const auto& argument : arguments)
    {
        if (valueNext)
        {
            roles.push_back(ArgumentRole::optionValue);
            valueNext = false;
        }
        else if (argument.startsWith("-"))
        {
            roles.push_back(ArgumentRole::option);
            valueNext = argument.startsWith("-NS");
        }
        else
        {
            roles.push_back(ArgumentRole::path);
        }
    }
    return roles;
}

OpenableFileKind openableFileKindOf(const juce::String& path)
{
    // Only the last path component counts, so "/a.b/c" yields "c", which has no dot and gives
    // none.
    const auto name = path.fromLastOccurrenceOf("/", false, false);
    if (!name.containsChar('.'))
        return OpenableFileKind::none;

    // The dot is kept and only the last one counts: "x.tar.qarnlib" gives ".qarnlib", while
    // "name." gives "." and so none.
    const auto extension = name.fromLastOccurrenceOf(".", true, false);
    if (extension.equalsIgnoreCase(".qarnlib"))
        return OpenableFileKind::library;
    if (extension.equalsIgnoreCase(".qarnprog"))
        return OpenableFileKind::program;
    if (extension.equalsIgnoreCase(".qarnpreset"))
        return OpenableFileKind::preset;
    return OpenableFileKind::none;
}

FileToOpen findFileToOpen(const juce::StringArray& arguments)
{
    const auto roles = rolesOf(arguments);
    for (int i = 0; i < arguments.size(); ++i)
    {
        // roles holds exactly one entry per argument, so this index is always in range.
        if (roles[(size_t) i] != ArgumentRole::path)
            continue;
        const auto kind = openableFileKindOf(arguments[i]);
        // The index is returned so callers can map the match back to their own per-argument data.
        if (kind != OpenableFileKind::none)
            return { arguments[i], kind, i };
    }
    return {};
}

std::optional<juce::File> fileNamedBy(const juce::String& path)
{
    // Never through the framework's path parsing, which drops ".." as text
    // and reads a leading "~" as a home folder.
    return platform::resolveFileName(path);
}
} // namespace x58316_application
