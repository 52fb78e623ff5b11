#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "application/ApplicationLifecycle.h"
#include "application/ApplicationStartupProcess.h"
#include "application/CommandLineProcessor.h"
#include "application/CommandLineReadiness.h"
#include "application/LaunchCommandLine.h"
#include "platform/BrokenPipes.h"
#include "platform/DisplayConnection.h"
#include "platform/MessageLoopStop.h"
#include "platform/SingleInstanceChannel.h"
#include "platform/Typefaces.h"
#include "platform/midi/simulator/SimulatedInstrumentAttachment.h"
#include "preferences/PreferencesData.h"

namespace
{
// The single-instance lock outlives the application object: the framework
// deletes its objects, the settings among them, which are written then, only
// after the application has gone, and until they are written no next
// instance may start. Released by main.
std::unique_ptr<platform::SingleInstanceChannel> instanceChannel;
} // namespace

// The application object: one running instance per user, which opens the
// files later launches name.
class solvarineVivavazuvApplication : public juce::JUCEApplication
{
public:
    solvarineVivavazuvApplication() = default;

    const juce::String getApplicationName() override { return "solvarine Zadov Ozodarezi"; }
    const juce::String getApplicationVersion() override { return SZO_APPLICATION_VERSION; }

    // The framework's own hand-over does not reach another process on this
    // platform, so the application keeps to one instance itself.
    bool moreThanOneInstanceAllowed() override { return true; }

    void initialise(const juce::String&) override
    {
        // The paths are made absolute here, in the folder they were typed in,
        // before they go to another process or are opened. A launch that
        // cannot name its file exactly opens nothing, here or there.
        const auto launch = x58316_application::makeLaunchCommandLine(x58316_application::getProcessArguments(),
                                                                      x58316_application::getWorkingFolder());
        if (launch.refusal.isNotEmpty())
        {
            endSaying(launch.refusal);
            return;
        }

        // Whether an instance runs is seen without taking the lock: a running
        // instance is handed the arguments and needs no display of ours.
        const auto preferencesFolder = x58316_preferences::PreferencesData::getPreferencesFolder();
        if (platform::SingleInstanceChannel::instanceRuns(preferencesFolder)
            && handedOverToRunningInstance(preferencesFolder, launch.arguments))
            return;

        // The display is opened only now. It is awaited without the lock, so
        // that a display that answers slowly or never holds up no other
        // start.
        instanceChannel.reset();
        const auto display = platform::openFrameworkDisplay(getApplicationName());
        if (display != platform::DisplayOpening::opened)
        {
            endSaying(platform::describeUnopenedDisplay(std::getenv("DISPLAY"), getApplicationName(), display));
            return;
        }
        // Another start may have become the instance meanwhile.
        if (handedOverToRunningInstance(preferencesFolder, launch.arguments))
            return;
        // Listening as soon as the lock is held: a later launch's connection
        // waits in the kernel until this instance answers, however slow its
        // start.
        juce::String failure;
        const bool listening = instanceChannel->listen(failure);

        // With SZO_SIMULATED_INSTRUMENT set, the MIDI layer is a virtual
        // system holding the simulated instrument, with a thread of its own:
        // after the display and its desktop (see openFrameworkDisplay),
        // before anything opens a MIDI client.
        platform::midi::attachSimulatedInstrumentFromEnvironment();

        startupProcess = std::make_unique<x58316_application::ApplicationStartupProcess>();
        if (instanceChannel->getAddressRefusal().isNotEmpty())
            std::fprintf(stderr,
                         "%s: %s, so later launches reach this instance at a name that other local users can see "
                         "and take first.\n",
                         getApplicationName().toRawUTF8(), instanceChannel->getAddressRefusal().toRawUTF8());
        // Answering from the start, so that a later launch gets an answer
        // even while start-up shows a dialog.
        if (!listening
            || !instanceChannel->startAnswering([] { return x58316_application::commandLineReadiness(); },
                                                [this](const juce::StringArray& arguments) { openHandedOver(arguments); },
                                                failure))
            std::fprintf(stderr, "%s cannot listen for later launches (%s); they will not reach this instance.\n",
                         getApplicationName().toRawUTF8(), failure.toRawUTF8());

        x58316_application::initialiseApplication(*startupProcess, launch.arguments);
    }

    // The framework's own hand-over is not used (see moreThanOneInstanceAllowed).
    void anotherInstanceStarted(const juce::String&) override {}

    void systemRequestedQuit() override
    {
        if (startupProcess == nullptr || x58316_application::mayQuit())
            platform::stopMessageLoop();
    }

    void shutdown() override
    {
        if (startupProcess != nullptr)
            x58316_application::shutdownApplication();
        // Last: until here a later launch hears that this instance is
        // quitting. The lock stays (see instanceChannel).
        if (instanceChannel != nullptr)
            instanceChannel->stopListening();
    }

    void memoryWarningReceived() override {}
    bool backButtonPressed() override { return false; }

    ~solvarineVivavazuvApplication() override { startupProcess.reset(); }

private:
    // Takes the lock of the running instance, or, when another process holds
    // it, hands the arguments over to that one and ends this launch (true).
    bool handedOverToRunningInstance(const juce::File& preferencesFolder, const juce::StringArray& arguments)
    {
        instanceChannel = std::make_unique<platform::SingleInstanceChannel>(preferencesFolder);
        if (instanceChannel->isRunningInstance())
            return false;
        const auto delivery = instanceChannel->sendToRunningInstance(arguments);
        instanceChannel.reset();
        if (delivery != platform::SingleInstanceChannel::Delivery::taken)
            endSaying(platform::SingleInstanceChannel::describe(delivery, getApplicationName()));
        else
            quit();
        return true;
    }

    // Ends this launch with status 1, saying why on standard error.
    void endSaying(const juce::String& message)
    {
        std::fprintf(stderr, "%s\n", message.toRawUTF8());
        setApplicationReturnValue(1);
        quit();
    }

    // The arguments of a later launch, taken on the message thread.
    void openHandedOver(const juce::StringArray& arguments)
    {
        if (startupProcess == nullptr)
            return;
        x58316_application::bringMainWindowToFront();
        x58316_application::CommandLineProcessor(*startupProcess).process(arguments);
    }

    std::unique_ptr<x58316_application::ApplicationStartupProcess> startupProcess;
};

namespace
{
juce::JUCEApplicationBase* createApplication()
{
    return new solvarineVivavazuvApplication();
}
} // namespace

// The framework's entry, given the arguments already checked: it makes texts
// of them before the application sees them, and a file name is any bytes.
int main(int argc, char* argv[])
{
    x58316_application::keepProcessArguments(argc, argv);
    const auto arguments = x58316_application::checkArguments(argc, argv);
    std::vector<const char*> checked;
    for (const auto& argument : arguments)
        checked.push_back(argument.c_str());
    checked.push_back(nullptr);

    // Before any thread runs.
    platform::keepBrokenPipesFromEndingTheProcess();
    platform::holdBackTypefaceScan();

    juce::JUCEApplicationBase::createInstance = &createApplication;
    const int status = juce::JUCEApplicationBase::main(argc, checked.data());
    // The settings are written: the next instance may start.
    instanceChannel.reset();
    return status;
}
