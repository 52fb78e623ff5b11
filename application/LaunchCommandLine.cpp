#include "application/LaunchCommandLine.h"

#include "application/CommandLineTokens.h"
#include "platform/OutsideText.h"

#include <cerrno>
#include <unistd.h>

namespace x58316_application
{
namespace
{
std::vector<std::string> processArguments;

std::string absolutePath(const std::string& path, const std::string& workingFolder)
{
    // Only "/" starts an absolute path: "~" has been expanded by the shell
    // when it was meant, so here it is the start of a name. The path is put
    // after the folder as it stands: the system resolves "." and ".." as it
    // would have for this process, links included.
    if (path.empty() || path.front() == '/' || workingFolder.empty())
        return path;
    auto folder = workingFolder;
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return (folder == "/" ? "" : folder) + "/" + path;
}

juce::String outsideText(const std::string& bytes)
{
    return platform::textFromOutsideBytes(bytes.data(), bytes.size());
}
} // namespace

LaunchCommandLine makeLaunchCommandLine(const std::vector<std::string>& arguments, const std::string& workingFolder)
{
    LaunchCommandLine launch;
    for (const auto& bytes : arguments)
        launch.arguments.add(outsideText(bytes));

    const auto roles = rolesOf(launch.arguments);
    std::vector<std::string> paths(arguments.size());
    for (size_t i = 0; i < arguments.size(); ++i)
    {
        if (roles[i] != ArgumentRole::path)
            continue;
        paths[i] = absolutePath(arguments[i], workingFolder);
        launch.arguments.set(static_cast<int>(i), outsideText(paths[i]));
    }

    const auto toOpen = findFileToOpen(launch.arguments);
    if (toOpen.index < 0)
        return launch;
    const auto& named = paths[static_cast<size_t>(toOpen.index)];
    // The check changes nothing exactly when the bytes are well-formed UTF-8:
    // each byte it replaces grows into three.
    if (toOpen.path.getNumBytesAsUTF8() != named.size())
        launch.refusal = "The file name \"" + toOpen.path + "\" is not valid UTF-8 text; the file was not opened.";
    else if (!toOpen.path.startsWithChar('/'))
        launch.refusal = "The file name \"" + toOpen.path
                         + "\" is relative, but the folder it was given in cannot be found; the file was not opened.";
    return launch;
}

std::vector<std::string> checkArguments(int argc, const char* const* argv)
{
    std::vector<std::string> checked;
    for (int i = 0; i < argc; ++i)
        checked.push_back(platform::textFromOutsideBytes(argv[i]).toStdString());
    return checked;
}

void keepProcessArguments(int argc, const char* const* argv)
{
    processArguments.clear();
    for (int i = 1; i < argc; ++i)
        processArguments.emplace_back(argv[i] != nullptr ? argv[i] : "");
}

std::vector<std::string> getProcessArguments()
{
    return processArguments;
}

std::string getWorkingFolder()
{
    std::string folder(4096, '\0');
    for (;;)
    {
        if (::getcwd(folder.data(), folder.size()) != nullptr)
        {
            folder.resize(std::char_traits<char>::length(folder.c_str()));
            // Linux names a folder that is gone "(unreachable)...".
            return folder.empty() || folder.front() != '/' ? std::string() : folder;
        }
        if (errno != ERANGE || folder.size() > (1u << 20))
            return {};
        folder.resize(folder.size() * 2);
    }
}
} // namespace x58316_application
