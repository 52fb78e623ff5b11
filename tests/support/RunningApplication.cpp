#include "support/RunningApplication.h"

#include "file/PresetFileManager.h"
#include "preferences/PreferencesData.h"

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <vector>

extern char** environ;

namespace testsupport
{
namespace
{
juce::File applicationExecutable()
{
    return juce::File(SZO_APPLICATION_PATH);
}
} // namespace

RunningApplication::RunningApplication(const juce::File& folder, const std::map<std::string, std::string>& settings,
                                       const juce::StringArray& arguments)
    : environment(settings), settingsFolder(folder.getChildFile("config"))
{
    const auto home = folder.getChildFile("home");
    const auto runtime = folder.getChildFile("runtime");
    for (const auto& made : { home, settingsFolder, runtime })
        made.createDirectory();
    // Private to the user, as a session's runtime folder is.
    ::chmod(runtime.getFullPathName().toRawUTF8(), 0700);
    environment["HOME"] = home.getFullPathName().toStdString();
    environment["XDG_CONFIG_HOME"] = settingsFolder.getFullPathName().toStdString();
    environment["XDG_RUNTIME_DIR"] = runtime.getFullPathName().toStdString();
    environment.emplace("SZO_SIMULATED_INSTRUMENT", "0");
    processId = start(environment, arguments);
}

RunningApplication::~RunningApplication()
{
    if (processId > 0 && !ended)
    {
        ::kill(processId, SIGKILL);
        int rawStatus = 0;
        ::waitpid(processId, &rawStatus, 0);
    }
}

pid_t RunningApplication::start(const std::map<std::string, std::string>& settings, const juce::StringArray& arguments)
{
    std::map<std::string, std::string> merged;
    for (char** entry = environ; *entry != nullptr; ++entry)
    {
        const std::string text(*entry);
        const auto equals = text.find('=');
        if (equals != std::string::npos)
            merged[text.substr(0, equals)] = text.substr(equals + 1);
    }
    for (const auto& [name, value] : settings)
        merged[name] = value;

    std::vector<std::string> environmentTexts;
    for (const auto& [name, value] : merged)
        environmentTexts.push_back(name + "=" + value);
    std::vector<std::string> argumentTexts { applicationExecutable().getFullPathName().toStdString() };
    for (const auto& argument : arguments)
        argumentTexts.push_back(argument.toStdString());

    std::vector<char*> environmentPointers;
    for (auto& text : environmentTexts)
        environmentPointers.push_back(text.data());
    environmentPointers.push_back(nullptr);
    std::vector<char*> argumentPointers;
    for (auto& text : argumentTexts)
        argumentPointers.push_back(text.data());
    argumentPointers.push_back(nullptr);

    pid_t process = -1;
    if (::posix_spawn(&process, argumentPointers[0], nullptr, nullptr, argumentPointers.data(),
                      environmentPointers.data())
        != 0)
        return -1;
    return process;
}

std::optional<int> RunningApplication::waitFor(pid_t process, int timeoutMs, int& rawStatus)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;)
    {
        const pid_t done = ::waitpid(process, &rawStatus, WNOHANG);
        if (done == process)
            return WIFEXITED(rawStatus) ? std::optional<int>(WEXITSTATUS(rawStatus)) : std::optional<int>();
        if (done < 0 || std::chrono::steady_clock::now() >= deadline)
            return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

std::optional<int> RunningApplication::launchAgain(const juce::StringArray& arguments, int timeoutMs) const
{
    const pid_t later = start(environment, arguments);
    if (later <= 0)
        return std::nullopt;
    int rawStatus = 0;
    const auto result = waitFor(later, timeoutMs, rawStatus);
    if (::waitpid(later, &rawStatus, WNOHANG) == 0)
    {
        ::kill(later, SIGKILL);
        ::waitpid(later, &rawStatus, 0);
    }
    return result;
}

bool RunningApplication::isRunning()
{
    if (processId <= 0 || ended)
        return false;
    int rawStatus = 0;
    if (::waitpid(processId, &rawStatus, WNOHANG) != processId)
        return true;
    ended = true;
    if (WIFEXITED(rawStatus))
        status = WEXITSTATUS(rawStatus);
    return false;
}

std::optional<int> RunningApplication::waitForExit(int timeoutMs)
{
    if (processId <= 0)
        return std::nullopt;
    if (!ended)
    {
        int rawStatus = 0;
        const pid_t done = ::waitpid(processId, &rawStatus, WNOHANG);
        if (done != processId)
        {
            const auto result = waitFor(processId, timeoutMs, rawStatus);
            if (!result && ::kill(processId, 0) == 0)
                return std::nullopt;
            ended = true;
            status = result;
            return status;
        }
        ended = true;
        if (WIFEXITED(rawStatus))
            status = WEXITSTATUS(rawStatus);
    }
    return status;
}

juce::File RunningApplication::getApplicationFolder() const
{
    return settingsFolder.getChildFile(x58316_preferences::PreferencesData::folderName);
}

juce::File RunningApplication::getPresetStore() const
{
    return getApplicationFolder().getChildFile(x58316_file::PresetFileManager::folderName);
}
} // namespace testsupport
