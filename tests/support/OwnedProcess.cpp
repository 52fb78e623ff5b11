#include "support/OwnedProcess.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <linux/close_range.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport
{
namespace
{
constexpr int graceMs = 5000;
constexpr int lookMs = 20;
constexpr int startTimeoutMs = 20000;
constexpr int mostDescriptors = 8;

// Everything the guard and the program need, made before the fork: after it
// only system calls follow, as in any child of a process with threads.
struct Plan
{
    const char* path = nullptr;
    char* const* arguments = nullptr;
    char* const* variables = nullptr;
    const char* folder = nullptr;
    int sources[mostDescriptors] {};
    int targets[mostDescriptors] {};
    int count = 0;
    int nowhere = -1;
    int endSignal = SIGKILL;
    pid_t test = -1;
    int control = -1;
    int report = -1;
};

// The descriptors from first to last closed, or with cloexec only marked
// to close at an exec; one by one where the system cannot do it at once.
void closeRange(unsigned first, unsigned last, unsigned flags = 0)
{
    if (first > last || ::syscall(SYS_close_range, first, last, flags) == 0)
        return;
    for (unsigned descriptor = first; descriptor <= std::min(last, 65535u); ++descriptor)
        if (flags == CLOSE_RANGE_CLOEXEC)
            ::fcntl((int) descriptor, F_SETFD, FD_CLOEXEC);
        else
            ::close((int) descriptor);
}

// Closes every descriptor above the standard ones but the two given.
void closeAllBut(int one, int other)
{
    const unsigned low = (unsigned) std::min(one, other), high = (unsigned) std::max(one, other);
    closeRange(STDERR_FILENO + 1, low - 1);
    closeRange(low + 1, high - 1);
    closeRange(high + 1, UINT_MAX);
}

void writeWhole(int descriptor, std::int32_t value)
{
    while (::write(descriptor, &value, sizeof value) < 0 && errno == EINTR)
        continue;
}

[[noreturn]] void becomeTheProgram(const Plan& plan, pid_t guard, int execReport)
{
    const auto fail = [execReport] {
        const std::int32_t error = errno;
        (void) !::write(execReport, &error, sizeof error);
        ::_exit(127);
    };
    ::setpgid(0, 0);
    // A guard gone before the request was made shows in the parent's number.
    if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != guard)
        fail();
    // The descriptors it keeps go above every number they are given, then
    // to their numbers; everything else closes at the exec.
    int moved[mostDescriptors] {};
    for (int i = 0; i < plan.count; ++i)
        if ((moved[i] = ::fcntl(plan.sources[i], F_DUPFD_CLOEXEC, 100)) < 0)
            fail();
    for (int standard = STDIN_FILENO; standard <= STDERR_FILENO; ++standard)
        if (::dup2(plan.nowhere, standard) < 0)
            fail();
    for (int i = 0; i < plan.count; ++i)
        if (::dup2(moved[i], plan.targets[i]) < 0)
            fail();
    int highestTarget = STDERR_FILENO;
    for (int i = 0; i < plan.count; ++i)
        highestTarget = std::max(highestTarget, plan.targets[i]);
    closeRange((unsigned) highestTarget + 1, UINT_MAX, CLOSE_RANGE_CLOEXEC);
    // Signals this process ignores stay ignored through an exec; the program
    // gets the defaults.
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    for (int signal = 1; signal < NSIG; ++signal)
        if (signal != SIGKILL && signal != SIGSTOP)
            ::sigaction(signal, &byDefault, nullptr);
    sigset_t none;
    ::sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    if (plan.folder != nullptr && ::chdir(plan.folder) != 0)
        fail();
    ::execve(plan.path, plan.arguments, plan.variables);
    fail();
}

// Reaps every child that has ended (the program and what it left behind,
// which comes to the guard); reports the program's end once.
void reap(const Plan& plan, pid_t program, bool& programReported)
{
    int status = 0;
    for (pid_t ended; (ended = ::waitpid(-1, &status, WNOHANG)) > 0;)
        if (ended == program && !programReported)
        {
            writeWhole(plan.report, status);
            programReported = true;
        }
}

bool groupIsEmpty(pid_t group)
{
    return ::kill(-group, 0) != 0 && errno == ESRCH;
}

// Ends the group: the polite signal first, then SIGKILL to whatever is left.
void endGroup(const Plan& plan, pid_t program, bool& programReported)
{
    ::kill(-program, plan.endSignal);
    for (int waited = 0; waited < 2 * graceMs; waited += 10)
    {
        reap(plan, program, programReported);
        if (groupIsEmpty(program))
            return;
        if (waited >= graceMs || plan.endSignal == SIGKILL)
            ::kill(-program, SIGKILL);
        ::poll(nullptr, 0, 10);
    }
}

[[noreturn]] void guard(const Plan& plan)
{
    // What the program leaves behind comes here, not to the system's first
    // process, and is ended with the group.
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
    // A signal meant for the test (Ctrl+C at a terminal reaches its whole
    // process group) ends the test, and so the program, through this.
    struct sigaction ignored {};
    ignored.sa_handler = SIG_IGN;
    for (const int signal : { SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGPIPE })
        ::sigaction(signal, &ignored, nullptr);
    int execReport[2] { -1, -1 };
    if (::pipe2(execReport, O_CLOEXEC) != 0)
    {
        writeWhole(plan.report, -1);
        ::_exit(0);
    }
    const pid_t self = ::getpid();
    const pid_t program = ::fork();
    if (program == 0)
        becomeTheProgram(plan, self, execReport[1]);
    ::close(execReport[1]);
    if (program < 0)
    {
        writeWhole(plan.report, -1);
        ::_exit(0);
    }
    // Set on both sides: the group exists whichever runs first.
    ::setpgid(program, program);
    std::int32_t error = 0;
    ssize_t got;
    while ((got = ::read(execReport[0], &error, sizeof error)) < 0 && errno == EINTR)
        continue;
    if (got != 0)
    {
        writeWhole(plan.report, -1);
        while (::waitpid(program, nullptr, 0) < 0 && errno == EINTR)
            continue;
        ::_exit(0);
    }
    writeWhole(plan.report, program);
    // Nothing of the test's stays open here, so that the test's output and
    // its other guards' control sockets close when the test goes.
    for (int standard = STDIN_FILENO; standard <= STDERR_FILENO; ++standard)
        ::dup2(plan.nowhere, standard);
    closeAllBut(plan.control, plan.report);

    bool programReported = false;
    for (;;)
    {
        pollfd asked { plan.control, POLLIN, 0 };
        const int ready = ::poll(&asked, 1, lookMs);
        // A byte, or the socket closed: the test ends it, or has ended.
        if ((ready > 0 && asked.revents != 0) || ::getppid() != plan.test)
            break;
        reap(plan, program, programReported);
    }
    endGroup(plan, program, programReported);
    reap(plan, program, programReported);
    ::_exit(0);
}

std::string programPath(const std::string& name, const std::vector<std::string>& environment)
{
    if (name.find('/') != std::string::npos)
        return name;
    std::string path = "/usr/local/bin:/usr/bin:/bin";
    for (const auto& variable : environment)
        if (variable.rfind("PATH=", 0) == 0)
            path = variable.substr(5);
    for (size_t start = 0; start <= path.size();)
    {
        const auto end = std::min(path.find(':', start), path.size());
        const auto folder = path.substr(start, end - start);
        const auto candidate = (folder.empty() ? std::string(".") : folder) + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate;
        start = end + 1;
    }
    return name;
}

std::vector<char*> pointersTo(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (auto& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}
} // namespace

std::vector<std::string> environmentWith(const std::vector<std::pair<std::string, std::optional<std::string>>>& changes)
{
    std::vector<std::string> variables;
    for (char** variable = environ; *variable != nullptr; ++variable)
    {
        const std::string entry(*variable);
        const auto name = entry.substr(0, entry.find('='));
        if (std::none_of(changes.begin(), changes.end(), [&](const auto& change) { return change.first == name; }))
            variables.push_back(entry);
    }
    for (const auto& [name, value] : changes)
        if (value)
            variables.push_back(name + "=" + *value);
    return variables;
}

OwnedProcess::OwnedProcess(const Start& start)
{
    if (start.commandLine.empty() || start.descriptors.size() > (size_t) mostDescriptors)
        return;
    auto variables = start.environment;
    if (variables.empty())
        for (char** variable = environ; *variable != nullptr; ++variable)
            variables.emplace_back(*variable);
    auto arguments = start.commandLine;
    const auto path = programPath(arguments.front(), variables);
    auto argumentPointers = pointersTo(arguments);
    auto variablePointers = pointersTo(variables);

    int controlPair[2] { -1, -1 }, reportPipe[2] { -1, -1 };
    const int nowhere = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    if (nowhere < 0 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, controlPair) != 0
        || ::pipe2(reportPipe, O_CLOEXEC) != 0)
    {
        for (const int descriptor : { nowhere, controlPair[0], controlPair[1], reportPipe[0], reportPipe[1] })
            if (descriptor >= 0)
                ::close(descriptor);
        return;
    }
    Plan plan;
    plan.path = path.c_str();
    plan.arguments = argumentPointers.data();
    plan.variables = variablePointers.data();
    plan.folder = start.workingFolder.empty() ? nullptr : start.workingFolder.c_str();
    for (const auto& [source, target] : start.descriptors)
    {
        plan.sources[plan.count] = source;
        plan.targets[plan.count++] = target;
    }
    plan.nowhere = nowhere;
    plan.endSignal = start.endSignal;
    plan.test = ::getpid();
    plan.control = controlPair[1];
    plan.report = reportPipe[1];

    guard = ::fork();
    if (guard == 0)
        testsupport::guard(plan);
    ::close(nowhere);
    ::close(controlPair[1]);
    ::close(reportPipe[1]);
    control = controlPair[0];
    report = reportPipe[0];
    if (guard < 0)
    {
        end();
        return;
    }

    pollfd readable { report, POLLIN, 0 };
    std::int32_t number = -1;
    if (::poll(&readable, 1, startTimeoutMs) > 0 && ::read(report, &number, sizeof number) == sizeof number
        && number > 0)
        processId = number;
    else
        end();
}

OwnedProcess::~OwnedProcess()
{
    end();
}

void OwnedProcess::readReport(int timeoutMs)
{
    if (report < 0 || ended)
        return;
    pollfd readable { report, POLLIN, 0 };
    const int ready = ::poll(&readable, 1, timeoutMs);
    if (ready <= 0)
        return;
    std::int32_t status = 0;
    ssize_t got;
    while ((got = ::read(report, &status, sizeof status)) < 0 && errno == EINTR)
        continue;
    ended = true;
    if (got != (ssize_t) sizeof status)
        return;
    if (WIFEXITED(status))
        exitStatus = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        endingSignal = WTERMSIG(status);
}

bool OwnedProcess::isRunning()
{
    if (processId <= 0)
        return false;
    readReport(0);
    return !ended;
}

bool OwnedProcess::waitForEnd(int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (isRunning())
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        readReport((int) std::min<long long>(left.count(), 100));
    }
    return true;
}

void OwnedProcess::end()
{
    if (control >= 0)
    {
        const char stop = 1;
        (void) ::send(control, &stop, 1, MSG_NOSIGNAL);
    }
    if (guard > 0)
    {
        while (::waitpid(guard, nullptr, 0) < 0 && errno == EINTR)
            continue;
        guard = -1;
    }
    if (processId > 0)
        readReport(0);
    ended = true;
    for (int* descriptor : { &control, &report })
        if (*descriptor >= 0)
        {
            ::close(*descriptor);
            *descriptor = -1;
        }
}
} // namespace testsupport
