#include "platform/DesktopFileChooser.h"

#include "platform/TransientWindow.h"
#include "platform/UserFolders.h"
#include "platform/WindowSystemEventPump.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <strings.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace platform
{
namespace
{
// One chooser run, shared by the message thread and the thread that runs the
// program, which the message thread joins before it returns.
struct ChooserRun
{
    DesktopChooserRequest request;
    std::string searchPath;
    bool isKdeSession = false;
    std::vector<std::string> environment;

    // The program's process while it can be signalled: a process that has
    // ended is reaped only under this lock, so that its number is never
    // signalled after the system may have given it to another process.
    std::mutex processLock;
    pid_t process = 0;
    bool abandoned = false;

    std::optional<DesktopChooserAnswer> answer; // set before finished
    std::atomic<bool> finished { false };
};

std::vector<std::string> currentEnvironment()
{
    std::vector<std::string> variables;
    for (char** variable = environ; *variable != nullptr; ++variable)
        variables.emplace_back(*variable);
    return variables;
}

// zenity finds the window it belongs to in WINDOWID; given to the program
// only, never set in this process.
std::vector<std::string> environmentFor(const ChooserRun& run, DesktopChooserProgram program)
{
    std::vector<std::string> variables;
    for (const auto& variable : run.environment)
        if (variable.rfind("WINDOWID=", 0) != 0)
            variables.push_back(variable);
    if (program == DesktopChooserProgram::zenity && run.request.parentWindow != 0)
        variables.push_back("WINDOWID=" + std::to_string(run.request.parentWindow));
    return variables;
}

std::vector<char*> pointersTo(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (auto& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// What the program's process does between fork and exec, with everything
// it needs made beforehand: only async-signal-safe calls are made here, as
// the fork copied this process with its other threads' locks in any state.
struct ProgramStart
{
    const char* path;
    char* const* arguments;
    char* const* variables;
    int input, output, error;
    int failureReport; // closed by the exec; a byte written when it fails
    pid_t starter;
    long highestDescriptor;
};

[[noreturn]] void becomeTheProgram(const ProgramStart& start)
{
    // Every descriptor the program keeps is moved above the standard ones
    // first: a source may itself be 0, 1 or 2 when this process was started
    // without them. The report is closed by the exec.
    const int report = ::fcntl(start.failureReport, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    const auto fail = [report] {
        const char failed = 1;
        (void) !::write(report, &failed, 1);
        ::_exit(127);
    };
    if (report < 0)
        ::_exit(127);
    // The program ends when this process ends, however it ends (a signal, a
    // crash, SIGKILL), not only on a quit that ends it. The kernel sends the
    // signal when the thread that forked ends, not the process: that thread
    // (the one running runProgram) lives until it has reaped the program,
    // so the signal comes only when the whole process is gone. A starter
    // that ended before the request was made shows in the parent's number.
    if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != start.starter)
        fail();
    const int input = ::fcntl(start.input, F_DUPFD, STDERR_FILENO + 1);
    const int output = ::fcntl(start.output, F_DUPFD, STDERR_FILENO + 1);
    const int error = ::fcntl(start.error, F_DUPFD, STDERR_FILENO + 1);
    if (input < 0 || output < 0 || error < 0 || ::dup2(input, STDIN_FILENO) < 0
        || ::dup2(output, STDOUT_FILENO) < 0 || ::dup2(error, STDERR_FILENO) < 0)
        fail();
    // None of this process's other descriptors.
    const auto closeFrom = [](unsigned first, unsigned last) {
        if (first <= last && ::syscall(SYS_close_range, first, last, 0) != 0)
            for (unsigned descriptor = first; descriptor <= last; ++descriptor)
                ::close(static_cast<int>(descriptor));
    };
    closeFrom(STDERR_FILENO + 1, static_cast<unsigned>(report) - 1);
    closeFrom(static_cast<unsigned>(report) + 1, static_cast<unsigned>(start.highestDescriptor));
    // This process ignores SIGPIPE (platform/BrokenPipes) and an ignored
    // signal stays ignored through exec; the program gets the defaults.
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    ::sigaction(SIGPIPE, &byDefault, nullptr);
    sigset_t none;
    ::sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::execve(start.path, start.arguments, start.variables);
    fail();
}

// Whether the program's process reached the exec: its report closes without
// a byte then. A process that did not is reaped here.
bool reachedTheProgram(pid_t child, int failureReport)
{
    char failed = 0;
    ssize_t count = 0;
    while ((count = ::read(failureReport, &failed, 1)) < 0 && errno == EINTR)
        continue;
    ::close(failureReport);
    if (count == 0)
        return true;
    while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR)
        continue;
    return false;
}

// The program with its standard output into a pipe, its input and error
// from and to nowhere, and none of this process's other descriptors. The
// reading end of the pipe, or -1.
int startProgram(ChooserRun& run, const FoundChooserProgram& found, std::vector<std::string> arguments)
{
    int pipeEnds[2] {};
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0)
        return -1;
    int reportEnds[2] { -1, -1 };
    (void) ::pipe2(reportEnds, O_CLOEXEC);
    auto variables = environmentFor(run, found.program);
    auto argumentPointers = pointersTo(arguments);
    auto variablePointers = pointersTo(variables);
    const int nowhereIn = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    const int nowhereOut = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    pid_t child = -1;
    if (nowhereIn >= 0 && nowhereOut >= 0 && reportEnds[0] >= 0)
    {
        const ProgramStart start { found.path.c_str(), argumentPointers.data(), variablePointers.data(),
                                   nowhereIn,          pipeEnds[1],             nowhereOut,
                                   reportEnds[1],      ::getpid(),              ::sysconf(_SC_OPEN_MAX) };
        child = ::fork();
        if (child == 0)
            becomeTheProgram(start);
    }
    for (const int descriptor : { nowhereIn, nowhereOut, pipeEnds[1], reportEnds[1] })
        if (descriptor >= 0)
            ::close(descriptor);
    // A program that cannot be started is as good as none.
    if (child < 0 || !reachedTheProgram(child, reportEnds[0]))
    {
        if (child < 0 && reportEnds[0] >= 0)
            ::close(reportEnds[0]);
        ::close(pipeEnds[0]);
        return -1;
    }

    const std::lock_guard<std::mutex> hold(run.processLock);
    run.process = child;
    if (run.abandoned)
        ::kill(child, SIGKILL);
    return pipeEnds[0];
}

bool hasEnded(pid_t process)
{
    siginfo_t ending {};
    return ::waitid(P_PID, static_cast<id_t>(process), &ending, WEXITED | WNOHANG | WNOWAIT) == 0
           && ending.si_pid == process;
}

// Everything the program writes until it is more than any answer may hold
// (by one read at most); then the program is ended. Read until the output
// closes or, once the program has ended, until nothing more is there: a
// process the program started may keep the output open after the program
// itself is gone.
std::string readOutput(ChooserRun& run, int output)
{
    constexpr int lookMilliseconds = 50;
    std::string bytes;
    char buffer[4096];
    bool ended = false;
    for (;;)
    {
        pollfd readable { output, POLLIN, 0 };
        const int ready = ::poll(&readable, 1, ended ? 0 : lookMilliseconds);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready == 0)
        {
            if (ended)
                break;
            ended = hasEnded(run.process);
            continue;
        }
        const auto count = ::read(output, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            break;
        bytes.append(buffer, static_cast<size_t>(count));
        if (isPastChooserOutputCap(bytes.size()))
        {
            const std::lock_guard<std::mutex> hold(run.processLock);
            ::kill(run.process, SIGKILL);
            break;
        }
    }
    ::close(output);
    return bytes;
}

// Waits for the program to end without reaping it, then reaps it under the
// lock; whether it exited with status 0.
bool waitForProgram(ChooserRun& run)
{
    siginfo_t ending {};
    while (::waitid(P_PID, static_cast<id_t>(run.process), &ending, WEXITED | WNOWAIT) != 0 && errno == EINTR)
        continue;
    const std::lock_guard<std::mutex> hold(run.processLock);
    int status = 0;
    const auto reaped = ::waitpid(run.process, &status, 0);
    run.process = 0;
    return reaped > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void runProgram(ChooserRun& run)
{
    const auto found = findDesktopChooserProgram(run.searchPath, run.isKdeSession);
    if (!found)
        return;
    run.request.startFolder = getUserHomeFolder().getFullPathName().toStdString();
    const auto output = startProgram(run, *found, desktopChooserArguments(found->program, run.request));
    // A program that cannot be started is as good as none.
    if (output < 0)
        return;
    const auto bytes = readOutput(run, output);
    const bool succeeded = waitForProgram(run);
    run.answer = readDesktopChooserAnswer(bytes, succeeded, separatorAskedFor(found->program, run.request));
}

// The program's own window once it shows one, made transient for the
// window that asked; 0 until then.
unsigned long ownProgramsWindow(ChooserRun& run)
{
    pid_t process = 0;
    {
        const std::lock_guard<std::mutex> hold(run.processLock);
        process = run.process;
    }
    const auto window = process > 0 ? findShownWindowOfProcess(process) : 0;
    if (window != 0)
        makeForeignWindowTransientFor(window, run.request.parentWindow);
    return window;
}

std::string environmentValue(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}
} // namespace

std::optional<DesktopChooserAnswer> runDesktopFileChooser(DesktopChooserRequest request,
                                                          const std::function<void(unsigned long)>& windowShown)
{
    ChooserRun run;
    run.request = std::move(request);
    run.searchPath = environmentValue("PATH");
    run.isKdeSession = ::strcasecmp(environmentValue("KDE_FULL_SESSION").c_str(), "true") == 0;
    run.environment = currentEnvironment();

    std::thread worker([&run] {
        runProgram(run);
        run.finished.store(true, std::memory_order_release);
    });

    // The round trips made here to find the program's window, and the
    // framework's own, read the user's clicks and keys into the client
    // library's queue on the way, where the framework would not see them
    // until the next event arrives: they are handed over while this waits,
    // whoever else shows windows meanwhile.
    const WindowSystemEventPump pump;
    // zenity does not make its file chooser transient for the window given
    // to it: that is done here once its window shows, so that it stays above
    // that window, as a dialog of ours does. Looked for until it shows, and
    // again once it is gone (the program ended, or shows another window):
    // the window told of is never one that no longer exists, whose number
    // the server may give to another client's window.
    unsigned long shown = 0;
    while (!run.finished.load(std::memory_order_acquire))
    {
        if (shown != 0 && !isShownWindow(shown))
        {
            shown = 0;
            if (windowShown)
                windowShown(0);
        }
        if (shown == 0 && (shown = ownProgramsWindow(run)) != 0 && windowShown)
            windowShown(shown);
        if (!juce::MessageManager::getInstance()->runDispatchLoopUntil(20))
        {
            {
                const std::lock_guard<std::mutex> hold(run.processLock);
                run.abandoned = true;
                if (run.process > 0)
                    ::kill(run.process, SIGKILL);
            }
            // Ended at once: the program is gone, and its reader sees so
            // within its next look.
            worker.join();
            return DesktopChooserAnswer { DesktopChooserAnswer::Outcome::cancelled, {} };
        }
    }
    worker.join();
    return run.answer;
}
} // namespace platform
