#include "platform/DesktopFileChooser.h"

#include "platform/UserFolders.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <spawn.h>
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

// The program with its standard output into a pipe, its input and error
// from and to nowhere, and none of this process's other descriptors. The
// reading end of the pipe, or -1.
int startProgram(ChooserRun& run, const FoundChooserProgram& found, std::vector<std::string> arguments)
{
    int pipeEnds[2] {};
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0)
        return -1;
    auto variables = environmentFor(run, found.program);
    auto argumentPointers = pointersTo(arguments);
    auto variablePointers = pointersTo(variables);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    pid_t child = 0;
    const bool started = ::posix_spawn(&child, found.path.c_str(), &actions, nullptr, argumentPointers.data(),
                                       variablePointers.data())
                         == 0;
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    if (!started)
    {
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

// Everything the program writes, up to one byte more than any answer may
// hold; past that the program is ended. Read until the output closes or,
// once the program has ended, until nothing more is there: a process the
// program started may keep the output open after the program itself is gone.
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
        bytes.append(buffer, std::min(static_cast<size_t>(count), maximumChooserOutputSize + 1 - bytes.size()));
        if (bytes.size() > maximumChooserOutputSize)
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

std::string environmentValue(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}
} // namespace

std::optional<DesktopChooserAnswer> runDesktopFileChooser(DesktopChooserRequest request)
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

    while (!run.finished.load(std::memory_order_acquire))
    {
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
