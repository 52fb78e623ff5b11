#pragma once

#include <juce_core/juce_core.h>

#include <fcntl.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>

#include "support/OwnedProcess.h"

namespace testsupport
{
// Another process: this test program started again to run one disabled
// helper test (named "Suite.DISABLED_Name"). It inherits the display and is
// told what to do through the environment; it is killed, with whatever it
// started, when this goes or the test process dies.
class HelperProcess
{
public:
    HelperProcess(const juce::String& helperTest, const std::map<std::string, juce::String>& settings)
        : report(juce::File::createTempFile(".helper-report"))
    {
        std::vector<std::pair<std::string, std::optional<std::string>>> changes;
        for (const auto& [name, value] : settings)
            changes.emplace_back(name, value.toStdString());
        const auto self = juce::File::getSpecialLocation(juce::File::currentExecutableFile);
        OwnedProcess::Start start;
        start.commandLine = { self.getFullPathName().toStdString(), ("--gtest_filter=" + helperTest).toStdString(),
                              "--gtest_also_run_disabled_tests" };
        start.environment = environmentWith(changes);
        // Its report goes to a file: a pipe nobody reads while it runs could
        // fill and stop it.
        const int output = ::open(report.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (output < 0)
            return;
        start.descriptors = { { output, STDOUT_FILENO } };
        process = std::make_unique<OwnedProcess>(start);
        ::close(output);
    }

    ~HelperProcess()
    {
        process.reset();
        report.deleteFile();
    }

    bool hasStarted() const noexcept { return process != nullptr && process->hasStarted(); }
    // The helper test ran and passed. Its own report is the judge, with its
    // exit status.
    bool finishedWell(int timeoutMs = 20000)
    {
        if (!hasEnded(timeoutMs))
            return false;
        const auto output = report.loadFileAsString();
        const bool passed = process->getExitStatus() == 0 && output.contains("[  PASSED  ] 1 test.");
        if (!passed)
            std::fprintf(stderr, "%s", output.toRawUTF8());
        return passed;
    }
    // The helper process has ended within the time, however it ended.
    bool hasEnded(int timeoutMs) { return hasStarted() && process->waitForEnd(timeoutMs); }

private:
    juce::File report;
    std::unique_ptr<OwnedProcess> process;
};

// A setting handed to a helper process; empty when unset.
inline juce::String helperSetting(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? juce::String::fromUTF8(value) : juce::String();
}
} // namespace testsupport
