#pragma once

#include <juce_core/juce_core.h>

#include "support/LaunchedApplication.h"

#include <sys/types.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace testsupport
{
// The built application, started as a process of its own on the test's
// display, with a home, settings folder and runtime folder of its own in a
// fresh folder, so that it meets no other instance, started in that folder.
// It is killed if it still runs when this goes.
class RunningApplication
{
public:
    // settings: more environment for the process (for example
    // SZO_SIMULATED_INSTRUMENT); arguments: its command line after its name.
    explicit RunningApplication(const juce::File& folder, const std::map<std::string, std::string>& settings = {},
                                const juce::StringArray& arguments = {});
    ~RunningApplication();

    // Starts another launch with the same environment (a later launch, which
    // hands its command line to this one) and gives its exit status, or
    // nothing when it did not end within the time.
    std::optional<int> launchAgain(const juce::StringArray& arguments, int timeoutMs) const;

    bool hasStarted() const noexcept { return process->hasStarted(); }
    pid_t getProcessId() const noexcept { return process->getProcessId(); }
    bool isRunning() { return process->isRunning(); }

    // The exit status once the process has ended within the time; nothing
    // when it still runs, or when a signal ended it.
    std::optional<int> waitForExit(int timeoutMs) { return process->waitForExit(timeoutMs); }

    // What it wrote to standard output and error so far.
    std::string getOutput() const { return process->getOutput(); }

    // The application's own folder in the settings folder, and its preset
    // store.
    juce::File getApplicationFolder() const;
    juce::File getPresetStore() const;

private:
    std::map<std::string, const char*> environmentChanges() const;
    std::vector<std::string> argumentsOf(const juce::StringArray& arguments) const;

    std::map<std::string, std::string> environment;
    juce::File folder;
    juce::File settingsFolder;
    std::unique_ptr<LaunchedApplication> process;

    JUCE_DECLARE_NON_COPYABLE(RunningApplication)
};

// The preferences file that an application started in folder reads and
// writes; a test may write one there before the start.
juce::File preferencesFileOfApplicationIn(const juce::File& folder);
} // namespace testsupport
