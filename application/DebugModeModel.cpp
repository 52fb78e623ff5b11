/*
 * Switches on the developer and debug modes when their marker files exist in the preferences
 * folder.
 */
#include "application/DebugModeModel.h"

#include "preferences/PreferencesData.h"

namespace x58316_application
{
const juce::String DebugModeModel::developerModeFileName = "DeveloperMode_58316.txt";
const juce::String DebugModeModel::debugModeFileName = "DebugMode.txt";

void DebugModeModel::readMarkerFiles()
{
    readMarkerFiles(x58316_preferences::PreferencesData::getPreferencesFolder());
}

// This only ever sets flags and never clears them, so calling it again cannot switch a mode off.
// The folder parameter lets any folder be checked.
void DebugModeModel::readMarkerFiles(const juce::File& preferencesFolder)
{
    if (preferencesFolder.getChildFile(developerModeFileName).existsAsFile())
        developerMode = true;
    if (preferencesFolder.getChildFile(debugModeFileName).existsAsFile())
        debugMode = true;
}
} // namespace x58316_application
