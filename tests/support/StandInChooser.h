#pragma once

#include <juce_core/juce_core.h>

#include "support/ScopedEnvironment.h"

#include <cstdlib>
#include <string>

namespace testsupport
{
// A stand-in for the desktop's chooser program (zenity, kdialog) in a bin
// folder of its own inside folder: when run it writes its arguments, one a
// line, to a file, then prints the bytes of the answer file (nothing when
// there is none) and exits with the given status, as if the user had
// chosen. Put getSearchPath() in PATH so that it is found before any real
// chooser the machine has.
class StandInChooser
{
public:
    StandInChooser(const juce::File& folder, const char* programName, int exitStatus = 0)
        : bin(folder.getChildFile("bin")), answer(folder.getChildFile(juce::String(programName) + "-answer")),
          arguments(folder.getChildFile(juce::String(programName) + "-arguments"))
    {
        bin.createDirectory();
        const auto program = bin.getChildFile(programName);
        program.replaceWithText("#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + arguments.getFullPathName() + "'\n"
                                + "[ -f '" + answer.getFullPathName() + "' ] && /bin/cat '"
                                    + answer.getFullPathName() + "'\nexit " + juce::String(exitStatus) + "\n",
                                false, false, "\n");
        program.setExecutePermission(true);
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
    juce::File bin, answer, arguments;
};
} // namespace testsupport
