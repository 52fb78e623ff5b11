#include "application/PresetStoreReset.h"

#include "file/PresetFileManager.h"
#include "preferences/PreferencesData.h"

#include <filesystem>
#include <system_error>

namespace x58316_application
{
bool isOwnPresetFolder(const juce::File& folder)
{
    const auto preferencesFolder = x58316_preferences::PreferencesData::getPreferencesFolder();
    return folder.isDirectory() && !folder.isSymbolicLink()
        && folder.getFileName() == x58316_file::PresetFileManager::folderName
        && folder.getParentDirectory() == preferencesFolder
        && preferencesFolder.getFileName() == x58316_preferences::PreferencesData::folderName
        && !preferencesFolder.isSymbolicLink();
}

bool deletePresetStoreFolder()
{
    const auto folder = x58316_preferences::PreferencesData::getPreferencesFolder().getChildFile(
        x58316_file::PresetFileManager::folderName);
    if (folder.getFullPathName().isEmpty() || !isOwnPresetFolder(folder))
        return false;
    // By bytes, not through the framework's listing, which leaves out names
    // that are not well-formed UTF-8: those files go with the store too.
    std::error_code error;
    std::filesystem::remove_all(folder.getFullPathName().toStdString(), error);
    return !error;
}
} // namespace x58316_application
