/*
 * Spawns a program with its standard output sent into a pipe, collects all it writes until the
 * pipe closes, then waits for it and reports wall time and output.
 */
#include "ProcessTimer.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

extern char** environ;

namespace processtimer
{
namespace
{
// Retries waitpid when a signal interrupts it; true only for a normal exit with status 0.
bool endedWell(pid_t child)
{
    int status = 0;
    pid_t ended;
    do
        ended = waitpid(child, &status, 0);
    while (ended < 0 && errno == EINTR);
    return ended == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
} // namespace

std::optional<FinishedProcess> run(const std::vector<std::string>& commandLine)
{
    std::vector<char*> arguments;
    for (const auto& argument : commandLine)
        arguments.push_back(const_cast<char*>(argument.c_str()));
    arguments.push_back(nullptr);

    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);

    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    const bool started = posix_spawnp(&child, arguments[0], &actions, nullptr, arguments.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its write end, or read would never see end of file after the child
    // exits.
    close(pipeEnds[1]);

    FinishedProcess finished;
    char buffer[4096];
    for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0 || (got < 0 && errno == EINTR);)
        if (got > 0)
            finished.output.append(buffer, (size_t) got);
    close(pipeEnds[0]);

    // When starting failed, child is never waited for; the read loop has already ended at once.
    if (!started || !endedWell(child))
        return std::nullopt;
    finished.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return finished;
}
} // namespace processtimer
