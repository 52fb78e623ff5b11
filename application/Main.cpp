#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdio>

#include "platform/midi/simulator/SimulatedInstrumentAttachment.h"
#include "preferences/PreferencesData.h"

// The application object. The main window is not part of the program yet:
// for now it loads the preferences with their defaults, says where they are
// and what is missing, and quits.
class solvarineVivavazuvApplication : public juce::JUCEApplication
{
public:
    // With SZO_SIMULATED_INSTRUMENT set, the MIDI layer is a virtual system
    // holding the simulated instrument; this must happen before anything
    // opens a MIDI client.
    solvarineVivavazuvApplication() { platform::midi::attachSimulatedInstrumentFromEnvironment(); }

    const juce::String getApplicationName() override { return "solvarine Zadov Ozodarezi"; }
    const juce::String getApplicationVersion() override { return SZO_APPLICATION_VERSION; }
    bool moreThanOneInstanceAllowed() override { return true; }

    void initialise(const juce::String&) override
    {
        auto* preferences = x58316_preferences::PreferencesData::getInstance();
        preferences->writeDefaults();

        std::printf("%s %s\n", getApplicationName().toRawUTF8(), getApplicationVersion().toRawUTF8());
        std::printf("Preferences: %s\n",
                    x58316_preferences::PreferencesData::getPreferencesFile().getFullPathName().toRawUTF8());
        std::printf("The main window is not built yet; nothing more to show.\n");
        quit();
    }

    void shutdown() override {}
};

START_JUCE_APPLICATION(solvarineVivavazuvApplication)
