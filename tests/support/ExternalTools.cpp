#include "support/ExternalTools.h"

#include <cstdlib>

namespace testsupport
{
bool toolIsInstalled(const juce::String& program)
{
    const char* path = std::getenv("PATH");
    if (path == nullptr)
        return false;

    for (const auto& folder : juce::StringArray::fromTokens(path, ":", ""))
    {
        if (folder.isEmpty())
            continue;
        const auto candidate = juce::File(folder).getChildFile(program);
        if (candidate.existsAsFile() && candidate.hasReadAccess())
            return true;
    }
    return false;
}

ToolRun runTool(const juce::StringArray& commandLine, int timeoutMilliseconds)
{
    ToolRun run;
    juce::ChildProcess process;
    if (!process.start(commandLine, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
        return run;

    run.started = true;
    run.output = process.readAllProcessOutput();
    if (process.waitForProcessToFinish(timeoutMilliseconds))
        run.exitCode = (int) process.getExitCode();
    else
        process.kill();
    return run;
}

ToolRun runPython(const juce::String& script, const juce::StringArray& arguments)
{
    juce::StringArray commandLine { "python3", "-c", script };
    commandLine.addArray(arguments);
    return runTool(commandLine);
}
} // namespace testsupport
