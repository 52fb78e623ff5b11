#pragma once

#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

#include "application/Singleton.h"

namespace x58316_application
{
// The two hidden modes that extend the menus for the program's developers.
// Each is switched on at start-up by a marker file in the preferences folder
// (only its existence counts) and stays as it is for the whole run. Read by
// the menu bar only. Message thread only.
class DebugModeModel : public Singleton<DebugModeModel>, public juce::DeletedAtShutdown
{
public:
    static const juce::String developerModeFileName; // "DeveloperMode_58316.txt"
    static const juce::String debugModeFileName;     // "DebugMode.txt"

    ~DebugModeModel() override = default;

    // Sets each mode whose marker file exists in the preferences folder.
    void readMarkerFiles();
    void readMarkerFiles(const juce::File& preferencesFolder);

    bool developerMode = false; // adds the older editor's import and Save Preset to the File menu
    bool debugMode = false;     // adds "Open Debug Window" to the Option menu
};
} // namespace x58316_application
