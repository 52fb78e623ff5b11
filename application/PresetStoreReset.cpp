#include "application/PresetStoreReset.h"

#include "file/PresetFileManager.h"
#include "preferences/PreferencesData.h"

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
    return folder.deleteRecursively();
}
} // namespace x58316_application
