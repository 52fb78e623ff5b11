#pragma once

#include <juce_core/juce_core.h>

#include "support/OwnedProcess.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace testsupport
{
// The built application started as its own process, as a user starts it from
// a shell: the arguments are any bytes, given in a working folder, with the
// test's environment changed by the given variables (a null value removes
// one). Its standard output and error are kept. It is killed, with whatever
// it started, when this goes or the test process dies (see OwnedProcess).
// With startedThrough, that command starts it (the application's command
// line follows its arguments): one that changes what the process sees and
// then executes the rest, so that the process is still the application's.
class LaunchedApplication
{
public:
    LaunchedApplication(const std::vector<std::string>& arguments, const std::string& workingFolder,
                        const std::map<std::string, const char*>& environment,
                        const std::vector<std::string>& startedThrough = {});
    ~LaunchedApplication();

    bool hasStarted() const noexcept { return process != nullptr && process->hasStarted(); }
    pid_t getProcessId() const noexcept { return process != nullptr ? process->getProcessId() : -1; }

    // The exit status once the process has ended by itself; nothing when it
    // still runs after timeoutMs or a signal ended it.
    std::optional<int> waitForExit(int timeoutMs);
    bool isRunning();

    // What it wrote to standard output and error so far.
    std::string getOutput() const;

private:
    std::unique_ptr<OwnedProcess> process;
    int output = -1;

    JUCE_DECLARE_NON_COPYABLE(LaunchedApplication)
};

// The titles (UTF-8) of the windows a process shows on the display.
std::vector<std::string> windowTitlesOf(pid_t process);
} // namespace testsupport
