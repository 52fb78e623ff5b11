#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdio>
#include <memory>

#include "application/ApplicationLifecycle.h"
#include "application/ApplicationStartupProcess.h"
#include "application/CommandLineProcessor.h"
#include "platform/SingleInstanceChannel.h"
#include "platform/midi/simulator/SimulatedInstrumentAttachment.h"
#include "preferences/PreferencesData.h"

// The application object: one running instance per user, which opens the
// files later launches name.
class solvarineVivavazuvApplication : public juce::JUCEApplication
{
public:
    // With SZO_SIMULATED_INSTRUMENT set, the MIDI layer is a virtual system
    // holding the simulated instrument; this must happen before anything
    // opens a MIDI client.
    solvarineVivavazuvApplication() { platform::midi::attachSimulatedInstrumentFromEnvironment(); }

    const juce::String getApplicationName() override { return "solvarine Zadov Ozodarezi"; }
    const juce::String getApplicationVersion() override { return SZO_APPLICATION_VERSION; }

    // The framework's own hand-over does not reach another process on this
    // platform, so the application keeps to one instance itself.
    bool moreThanOneInstanceAllowed() override { return true; }

    void initialise(const juce::String& commandLine) override
    {
        instanceChannel = std::make_unique<platform::SingleInstanceChannel>(
            x58316_preferences::PreferencesData::getPreferencesFolder());
        if (!instanceChannel->isRunningInstance())
        {
            if (!instanceChannel->sendToRunningInstance(commandLine))
                std::fprintf(stderr, "%s is already running but did not answer.\n",
                             getApplicationName().toRawUTF8());
            instanceChannel.reset();
            quit();
            return;
        }

        startupProcess = std::make_unique<x58316_application::ApplicationStartupProcess>();
        x58316_application::initialiseApplication(*startupProcess, commandLine);
        instanceChannel->startListening([this](const juce::String& line) { anotherInstanceStarted(line); });
    }

    void anotherInstanceStarted(const juce::String& commandLine) override
    {
        if (startupProcess == nullptr)
            return;
        x58316_application::bringMainWindowToFront();
        x58316_application::CommandLineProcessor(*startupProcess).process(commandLine);
    }

    void systemRequestedQuit() override
    {
        if (startupProcess == nullptr || x58316_application::mayQuit())
            quit();
    }

    void shutdown() override
    {
        instanceChannel.reset();
        if (startupProcess != nullptr)
            x58316_application::shutdownApplication();
    }

    void memoryWarningReceived() override {}
    bool backButtonPressed() override { return false; }

    ~solvarineVivavazuvApplication() override { startupProcess.reset(); }

private:
    std::unique_ptr<platform::SingleInstanceChannel> instanceChannel;
    std::unique_ptr<x58316_application::ApplicationStartupProcess> startupProcess;
};

START_JUCE_APPLICATION(solvarineVivavazuvApplication)
