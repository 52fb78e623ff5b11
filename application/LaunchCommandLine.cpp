#include "application/LaunchCommandLine.h"

#include "platform/OutsideText.h"

namespace juce
{
// Kept by the framework's entry point.
extern const char* const* juce_argv;
extern int juce_argc;
} // namespace juce

namespace x58316_application
{
namespace
{
juce::String absolutePath(const juce::String& path, const juce::File& workingFolder)
{
    // Only "/" starts an absolute path: "~" has been expanded by the shell
    // when it was meant, so here it is the start of a name. The path is put
    // after the folder as it stands: the system resolves "." and ".." as it
    // would have for this process, links included.
    if (path.isEmpty() || path.startsWithChar('/'))
        return path;
    return workingFolder.getFullPathName().trimCharactersAtEnd("/") + "/" + path;
}
} // namespace

juce::String makeLaunchCommandLine(const std::vector<std::string>& arguments, const juce::File& workingFolder)
{
    juce::StringArray tokens;
    bool optionValueNext = false;
    for (const auto& bytes : arguments)
    {
        auto token = platform::textFromOutsideBytes(bytes.data(), bytes.size());
        if (optionValueNext)
            optionValueNext = false;
        else if (token.startsWith("-NS"))
            optionValueNext = true;
        else if (!token.startsWith("-"))
            token = absolutePath(token, workingFolder);

        tokens.add(token.containsChar(' ') ? token.quoted('"') : token);
    }
    return tokens.joinIntoString(" ");
}

std::vector<std::string> checkArguments(int argc, const char* const* argv)
{
    std::vector<std::string> checked;
    for (int i = 0; i < argc; ++i)
        checked.push_back(platform::textFromOutsideBytes(argv[i]).toStdString());
    return checked;
}

std::vector<std::string> getProcessArguments()
{
    std::vector<std::string> arguments;
    for (int i = 1; i < juce::juce_argc; ++i)
        arguments.emplace_back(juce::juce_argv[i] != nullptr ? juce::juce_argv[i] : "");
    return arguments;
}
} // namespace x58316_application
