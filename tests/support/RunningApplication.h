#pragma once

#include <juce_core/juce_core.h>

#include <sys/types.h>

#include <map>
#include <optional>
#include <string>

namespace testsupport
{
// The built application, started as a process of its own on the test's
// display, with a home, settings folder and runtime folder of its own in a
// fresh folder, so that it meets no other instance. It is killed if it still
// runs when this goes.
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

    bool hasStarted() const noexcept { return processId > 0; }
    pid_t getProcessId() const noexcept { return processId; }
    bool isRunning();

    // The exit status once the process has ended within the time; nothing
    // when it still runs, or when a signal ended it.
    std::optional<int> waitForExit(int timeoutMs);

    // The application's own folder in the settings folder, and its preset
    // store.
    juce::File getApplicationFolder() const;
    juce::File getPresetStore() const;

private:
    static pid_t start(const std::map<std::string, std::string>& environment, const juce::StringArray& arguments);
    static std::optional<int> waitFor(pid_t process, int timeoutMs, int& rawStatus);

    std::map<std::string, std::string> environment;
    juce::File settingsFolder;
    pid_t processId = -1;
    std::optional<int> status;
    bool ended = false;

    JUCE_DECLARE_NON_COPYABLE(RunningApplication)
};
} // namespace testsupport
