#include "application/CommandLineTokens.h"

#include "platform/FileNameResolution.h"

namespace x58316_application
{
juce::StringArray splitCommandLine(const juce::String& commandLine)
{
    juce::StringArray tokens;
    juce::String current;
    bool quoted = false;

    for (auto character : commandLine)
    {
        if (quoted)
        {
            if (character == '"')
            {
                tokens.add(current);
                current.clear();
                quoted = false;
            }
            else
            {
                current += character;
            }
        }
        else if (character == '"')
        {
            quoted = true;
        }
        else if (character == ' ')
        {
            tokens.add(current);
            current.clear();
        }
        else
        {
            current += character;
        }
    }

    if (current.isNotEmpty())
        tokens.add(current);
    return tokens;
}

OpenableFileKind openableFileKindOf(const juce::String& path)
{
    const auto name = path.fromLastOccurrenceOf("/", false, false);
    if (!name.containsChar('.'))
        return OpenableFileKind::none;

    const auto extension = name.fromLastOccurrenceOf(".", true, false);
    if (extension.equalsIgnoreCase(".qarnlib"))
        return OpenableFileKind::library;
    if (extension.equalsIgnoreCase(".qarnprog"))
        return OpenableFileKind::program;
    if (extension.equalsIgnoreCase(".qarnpreset"))
        return OpenableFileKind::preset;
    return OpenableFileKind::none;
}

FileToOpen findFileToOpen(const juce::StringArray& tokens)
{
    for (int i = 0; i < tokens.size(); ++i)
    {
        const auto& token = tokens[i];
        if (token.startsWith("-NS"))
        {
            ++i; // the option's value
            continue;
        }
        if (token.startsWith("-"))
            continue;

        const auto kind = openableFileKindOf(token);
        if (kind != OpenableFileKind::none)
            return { token, kind };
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
