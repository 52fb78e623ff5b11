#pragma once

#include <juce_core/juce_core.h>

namespace x58316_application
{
class ApplicationStartupProcess;

// Opens the file a command line's arguments name (at start, or handed over
// by a later launch): a library replaces the document after the unsaved-changes
// question, a program goes into the first selected program as one undoable
// step, a preset goes into the preset store. A library or program that was
// opened keeps the automatic receive after start-up from overwriting it.
// A name that cannot be resolved (platform::resolveFileName) shows the same
// open error as a missing file. Ignored while a modal dialog is open.
// Message thread only.
class CommandLineProcessor
{
public:
    explicit CommandLineProcessor(ApplicationStartupProcess& startupProcess) : startupProcess(startupProcess) {}

    void process(const juce::StringArray& arguments);

private:
    ApplicationStartupProcess& startupProcess;
};
} // namespace x58316_application
