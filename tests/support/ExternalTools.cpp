/*
 * Finds programs on the PATH and runs command lines as child processes for tests, collecting the
 * exit code and the combined output through a temporary file; runPython builds a python3 -c
 * command line and hands it to runTool with its default timeout.
 */
#include "support/ExternalTools.h"
#include "support/OwnedProcess.h"

#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace testsupport
{
bool toolIsInstalled(const juce::String& program)
{
    const char* path = std::getenv("PATH");
    if (path == nullptr)
        return false;

    for (const auto& folder : juce::StringArray::fromTokens(path, ":", ""))
    {
        // Empty entries, as between two adjacent colons, are skipped.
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
    // The output goes to a file: a pipe read only at the end could fill.
    const juce::TemporaryFile outputFile(".tool-output");
    const int output = ::open(outputFile.getFile().getFullPathName().toRawUTF8(),
                              O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    // Without the file there is nowhere to collect output, so started stays false.
    if (output < 0)
        return run;
    OwnedProcess::Start start;
    for (const auto& argument : commandLine)
        start.commandLine.push_back(argument.toStdString());
    // Standard output and standard error share one descriptor, so their text interleaves in the
    // order it was written.
    start.descriptors = { { output, STDOUT_FILENO }, { output, STDERR_FILENO } };
    // Ended with whatever it started when it takes too long.
    OwnedProcess process(start);
    ::close(output);
    if (!process.hasStarted())
        return run;

    run.started = true;
    // exitCode stays -1 when the wait runs out or no exit status is reported.
    if (process.waitForEnd(timeoutMilliseconds) && process.getExitStatus())
        run.exitCode = *process.getExitStatus();
    // Called whatever the wait returned, before the file is read.
    process.end();
    run.output = outputFile.getFile().loadFileAsString();
    return run;
}

ToolRun runPython(const juce::String& script, const juce::StringArray& arguments)
{
    juce::StringArray commandLine { "python3", "-c", script };
    commandLine.addArray(arguments);
    return runTool(commandLine);
}
} // namespace testsupport
