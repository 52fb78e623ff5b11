#pragma once

#include <juce_core/juce_core.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "support/ScopedEnvironment.h"

namespace testsupport
{
// Another process: this test program started again to run one disabled
// helper test (named "Suite.DISABLED_Name"). It inherits the display and is
// told what to do through the environment; it is killed if still running
// when this goes.
class HelperProcess
{
public:
    HelperProcess(const juce::String& helperTest, const std::map<std::string, juce::String>& settings)
    {
        ScopedEnvironment environment;
        for (const auto& [name, value] : settings)
            environment.set(name, value.toRawUTF8());
        const auto self = juce::File::getSpecialLocation(juce::File::currentExecutableFile);
        started = process.start(
            juce::StringArray { self.getFullPathName(), "--gtest_filter=" + helperTest, "--gtest_also_run_disabled_tests" },
            juce::ChildProcess::wantStdOut);
    }

    ~HelperProcess()
    {
        if (process.isRunning())
            process.kill();
    }

    bool hasStarted() const noexcept { return started; }
    // The helper test ran and passed. Its own report is the judge: the
    // framework gives the exit code of a process a signal ended as 0.
    bool finishedWell(int timeoutMs = 20000)
    {
        if (!process.waitForProcessToFinish(timeoutMs))
            return false;
        const auto report = process.readAllProcessOutput();
        const bool passed = process.getExitCode() == 0 && report.contains("[  PASSED  ] 1 test.");
        if (!passed)
            std::fprintf(stderr, "%s", report.toRawUTF8());
        return passed;
    }

private:
    juce::ChildProcess process;
    bool started = false;
};

// A setting handed to a helper process; empty when unset.
inline juce::String helperSetting(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? juce::String::fromUTF8(value) : juce::String();
}
} // namespace testsupport
