#pragma once

#include <juce_core/juce_core.h>

#include "support/ScopedEnvironment.h"

#include <cstdlib>
#include <optional>
#include <sys/types.h>
#include <string>

namespace testsupport
{
// A stand-in for the desktop's chooser program (zenity, kdialog) in a bin
// folder of its own inside folder: when run it writes its arguments, one a
// line, to a file, then prints the bytes of the answer file (nothing when
// there is none) and exits with the given status, as if the user had
// chosen. Put getSearchPath() in PATH so that it is found before any real
// chooser the machine has. It also writes its process number to a file
// before anything else.
class StandInChooser
{
public:
    StandInChooser(const juce::File& folder, const char* programName, int exitStatus = 0)
        : bin(folder.getChildFile("bin")), answer(folder.getChildFile(juce::String(programName) + "-answer")),
          arguments(folder.getChildFile(juce::String(programName) + "-arguments")),
          processNumber(folder.getChildFile(juce::String(programName) + "-process")),
          program(bin.getChildFile(programName)),
          report(folder.getChildFile(juce::String(programName) + "-window-report")),
          keys(folder.getChildFile(juce::String(programName) + "-keys"))
    {
        bin.createDirectory();
        runInstead("[ -f '" + answer.getFullPathName() + "' ] && /bin/cat '" + answer.getFullPathName()
                   + "'\nexit " + juce::String(exitStatus) + "\n");
    }

    // Makes the stand-in run these shell lines once it has written its
    // arguments, in place of answering.
    // What an earlier run wrote is gone from then on.
    void runInstead(const juce::String& lines) const
    {
        processNumber.deleteFile();
        arguments.deleteFile();
        report.deleteFile();
        keys.deleteFile();
        // Each file appears whole, the arguments before the process number,
        // so that whoever saw the stand-in run finds them complete.
        const auto number = processNumber.getFullPathName();
        const auto written = arguments.getFullPathName();
        program.replaceWithText("#!/bin/sh\n/bin/rm -f '" + number + "'\nprintf '%s\\n' \"$@\" > '" + written
                                    + ".new' && /bin/mv '" + written + ".new' '" + written + "'\necho $$ > '" + number
                                    + ".new' && /bin/mv '" + number + ".new' '" + number + "'\n" + lines,
                                false, false, "\n");
        program.setExecutePermission(true);
    }

    // A user who never answers: the process number stays that of the
    // stand-in (exec).
    void neverAnswer() const { runInstead("exec /bin/sleep 100000\n"); }

    // The stand-in's process number once it has run that far; nothing when
    // it has not within the time.
    std::optional<pid_t> waitUntilRunning(int timeoutMs) const
    {
        for (const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;;)
        {
            // Never 0 or less: a signal to that would reach the test itself.
            if (processNumber.existsAsFile())
                if (const auto number = (pid_t) processNumber.loadFileAsString().trim().getIntValue(); number > 0)
                    return number;
            if (juce::Time::getMillisecondCounter() >= deadline)
                return std::nullopt;
            juce::Thread::sleep(10);
        }
    }

#ifdef SZO_CHOOSER_WINDOW
    // Makes the stand-in become a program that shows a window of its own
    // process and answers once that window is transient for another
    // (tests/chooserwindow: options "--impostor-first", "--withdraw N",
    // "--until FILE", and keysOption()).
    void showWindowOfItsOwn(const juce::String& options = {}) const
    {
        runInstead("exec '" SZO_CHOOSER_WINDOW "' '" + answer.getFullPathName() + "' '" + report.getFullPathName()
                   + "' " + options + "\n");
    }
#endif

    // What the window shown by showWindowOfItsOwn was made transient for, as
    // it saw just before it answered; nothing before it answered.
    struct WindowReport
    {
        unsigned long window = 0, owner = 0, impostor = 0, impostorOwner = 0;
    };
    std::optional<WindowReport> windowReport() const
    {
        juce::StringArray numbers;
        numbers.addTokens(report.loadFileAsString(), " \n", "");
        numbers.removeEmptyStrings();
        if (numbers.size() != 4)
            return std::nullopt;
        const auto number = [&numbers](int index) { return (unsigned long) numbers[index].getLargeIntValue(); };
        return WindowReport { number(0), number(1), number(2), number(3) };
    }

    // The option that makes the window shown by showWindowOfItsOwn note the
    // keys pressed on it, for keysPressed.
    juce::String keysOption() const { return "--keys '" + keys.getFullPathName() + "'"; }
    // The names of the keys pressed on that window so far ("a", "Return"),
    // in their order; "a withdrawn" for the key of a round of --withdraw
    // that reached the window withdrawn in that round.
    juce::StringArray keysPressed() const
    {
        juce::StringArray names;
        names.addLines(keys.loadFileAsString());
        names.removeEmptyStrings();
        return names;
    }

    // What the user chooses, as the program prints it.
    void answerWith(const std::string& bytes) const { answer.replaceWithData(bytes.data(), bytes.size()); }

    // PATH with the stand-in's folder first.
    std::string getSearchPath() const
    {
        const char* path = std::getenv("PATH");
        return bin.getFullPathName().toStdString() + ":" + (path != nullptr ? path : "/usr/bin:/bin");
    }

    // Makes this process find the stand-in, outside a KDE session, while
    // environment lives.
    void putFirstOnPath(ScopedEnvironment& environment) const
    {
        environment.set("PATH", getSearchPath().c_str());
        environment.set("KDE_FULL_SESSION", nullptr);
    }

    bool wasRun() const { return arguments.existsAsFile(); }
    juce::StringArray getArguments() const
    {
        juce::StringArray lines;
        lines.addLines(arguments.loadFileAsString());
        lines.removeEmptyStrings();
        return lines;
    }

private:
    juce::File bin, answer, arguments, processNumber, program, report, keys;
};
} // namespace testsupport
