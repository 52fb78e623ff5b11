/*
 * Creates home, config and runtime subfolders in the given folder, points the application's
 * environment at them and starts it there through LaunchedApplication; launchAgain reuses the same
 * folder and environment for a second launch. The config subfolder comes from one helper, so the
 * preferences path that tests get before a start matches what the running application uses.
 */
#include "support/RunningApplication.h"

#include "file/PresetFileManager.h"
#include "preferences/PreferencesData.h"

#include <sys/stat.h>

namespace testsupport
{
namespace
{
juce::File settingsFolderIn(const juce::File& folder)
{
    return folder.getChildFile("config");
}
} // namespace

RunningApplication::RunningApplication(const juce::File& folderToUse,
                                       const std::map<std::string, std::string>& settings,
                                       const juce::StringArray& arguments)
    : environment(settings), folder(folderToUse), settingsFolder(settingsFolderIn(folderToUse))
{
    const auto home = folder.getChildFile("home");
    const auto runtime = folder.getChildFile("runtime");
    for (const auto& made : { home, settingsFolder, runtime })
        made.createDirectory();
    // Private to the user, as a session's runtime folder is.
    ::chmod(runtime.getFullPathName().toRawUTF8(), 0700);
    // Assignment makes these three override any entries of the same name in settings, so the
    // process never uses the test runner's home or folders.
    environment["HOME"] = home.getFullPathName().toStdString();
    environment["XDG_CONFIG_HOME"] = settingsFolder.getFullPathName().toStdString();
    environment["XDG_RUNTIME_DIR"] = runtime.getFullPathName().toStdString();
    // emplace leaves an existing entry alone: settings holding SZO_SIMULATED_INSTRUMENT=1 keep 1,
    // and the value becomes 0 only when settings lack it.
    environment.emplace("SZO_SIMULATED_INSTRUMENT", "0");
    process = std::make_unique<LaunchedApplication>(argumentsOf(arguments), folder.getFullPathName().toStdString(),
                                                    environmentChanges());
}

RunningApplication::~RunningApplication() = default;

std::map<std::string, const char*> RunningApplication::environmentChanges() const
{
    // The pointers point into environment's strings, so they stay valid only while this object
    // lives and environment is unchanged.
    std::map<std::string, const char*> changes;
    for (const auto& [name, value] : environment)
        changes[name] = value.c_str();
    return changes;
}

std::vector<std::string> RunningApplication::argumentsOf(const juce::StringArray& arguments) const
{
    std::vector<std::string> texts;
    for (const auto& argument : arguments)
        texts.push_back(argument.toStdString());
    return texts;
}

std::optional<int> RunningApplication::launchAgain(const juce::StringArray& arguments, int timeoutMs) const
{
    // Killed when it has not ended in time.
    LaunchedApplication later(argumentsOf(arguments), folder.getFullPathName().toStdString(), environmentChanges());
    // A launch that failed to start gives nothing, the same as one that did not end in time.
    if (!later.hasStarted())
        return std::nullopt;
    return later.waitForExit(timeoutMs);
}

juce::File RunningApplication::getApplicationFolder() const
{
    return settingsFolder.getChildFile(x58316_preferences::PreferencesData::folderName);
}

juce::File preferencesFileOfApplicationIn(const juce::File& folder)
{
    return settingsFolderIn(folder)
        .getChildFile(x58316_preferences::PreferencesData::folderName)
        .getChildFile(x58316_preferences::PreferencesData::fileName);
}

juce::File RunningApplication::getPresetStore() const
{
    return getApplicationFolder().getChildFile(x58316_file::PresetFileManager::folderName);
}
} // namespace testsupport
