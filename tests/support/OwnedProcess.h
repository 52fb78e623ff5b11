#pragma once

#include <csignal>
#include <optional>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

extern char** environ;

namespace testsupport
{
// A program a test starts that ends with the test, however the test ends:
// with this object, at a failed assertion or an exception, and when the test
// process itself dies (a crash, SIGKILL, a time-out of the test runner).
//
// The program runs in a process group of its own, which also holds what it
// starts (a chooser, a forked child that never reached its exec). Between the
// test and the program stands a small guard process, forked from the test: it
// starts the program, reports its number and its end, adopts whatever the
// program leaves behind when it ends, and ends the whole group when this
// object ends it or when the test process is gone. The program itself gets
// SIGKILL should the guard die. (A parent-death signal set for the program
// towards the test would fire when the test's forking thread ends, not its
// process, and would never reach the program's own children.)
class OwnedProcess
{
public:
    struct Start
    {
        // The program (a name without a slash is looked for on PATH) and its
        // arguments.
        std::vector<std::string> commandLine;
        // Its whole environment; this process's when empty.
        std::vector<std::string> environment;
        // Its working folder; this process's when empty.
        std::string workingFolder;
        // Descriptors of this process it gets under other numbers: (ours,
        // its). Standard input, output and error not given are /dev/null.
        std::vector<std::pair<int, int>> descriptors;
        // What the group is asked to end with first; whatever still runs
        // 5 seconds later gets SIGKILL. A display server ended by SIGTERM
        // removes its socket and lock file.
        int endSignal = SIGKILL;
    };

    explicit OwnedProcess(const Start& start);
    ~OwnedProcess();

    bool hasStarted() const noexcept { return processId > 0; }
    pid_t getProcessId() const noexcept { return processId; }

    // Whether the program still runs (its children may outlive it until
    // this ends them).
    bool isRunning();
    // Waits up to timeoutMs for the program to end; true once it has.
    bool waitForEnd(int timeoutMs);
    // The exit status once the program has exited by itself; nothing while it
    // runs or when a signal ended it.
    std::optional<int> getExitStatus() const noexcept { return exitStatus; }
    // The signal that ended the program, if one did.
    std::optional<int> getEndingSignal() const noexcept { return endingSignal; }

    // Ends the program and everything in its group now, and waits for them.
    void end();

    OwnedProcess(const OwnedProcess&) = delete;
    OwnedProcess& operator=(const OwnedProcess&) = delete;

private:
    void readReport(int timeoutMs);

    pid_t guard = -1;
    pid_t processId = -1;
    int control = -1;
    int report = -1;
    bool ended = false;
    std::optional<int> exitStatus;
    std::optional<int> endingSignal;
};

// This process's environment with the given variables changed: a value
// replaces the variable, nullopt removes it.
std::vector<std::string> environmentWith(const std::vector<std::pair<std::string, std::optional<std::string>>>& changes);
} // namespace testsupport
