/*
 * Reads the automatic-scan flag and, only when it is off, the saved in and out port names, and
 * writes them into the MIDI device manager's fields.
 */
#include "application/MidiPortPreferences.h"

#include "midi/MidiDeviceManager.h"
#include "preferences/PreferencesData.h"

namespace x58316_application
{
void applyMidiPortPreferences()
{
    const auto* preferences = x58316_preferences::PreferencesData::getInstance();
    auto* manager = midi::MidiDeviceManager::getInstance();
    if (preferences->getBool(x58316_preferences::midiPortAutoScanKey, true))
    {
        manager->autoScan = true;
        return;
    }
    manager->autoScan = false;
    // The empty default means a missing key sets the port name to an empty string.
    manager->inPortName = preferences->getString(x58316_preferences::midiInPortKey, {});
    manager->outPortName = preferences->getString(x58316_preferences::midiOutPortKey, {});
}
} // namespace x58316_application
