#pragma once

#include <juce_core/juce_core.h>

#include <sys/types.h>

#include <fstream>
#include <functional>
#include <string>

namespace testsupport
{
// Looks at a state another process changes (a window it shows, a file it
// writes) until it holds or the time is up; true when it holds. The message
// loop of this process does not run meanwhile.
inline bool waitUntil(const std::function<bool()>& state, int timeoutMs)
{
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (!state())
    {
        if (juce::Time::getMillisecondCounter() >= deadline)
            return false;
        juce::Thread::sleep(10);
    }
    return true;
}

// Whether the process has ended: gone, or a zombie that nobody has reaped yet
// (the process that started it may be gone too).
inline bool hasEnded(pid_t process)
{
    std::ifstream status("/proc/" + std::to_string(process) + "/stat");
    std::string number, name, state;
    // The name is in brackets and holds no space for the programs the tests
    // start ("sleep", "sh", the application's).
    if (!(status >> number >> name >> state))
        return true;
    return state == "Z" || state == "X";
}

inline bool waitUntilEnded(pid_t process, int timeoutMs)
{
    return waitUntil([process] { return hasEnded(process); }, timeoutMs);
}
} // namespace testsupport
