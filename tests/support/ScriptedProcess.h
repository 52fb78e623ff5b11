/*
 * A midi::MidiCommunicationProcess whose run is a function the test supplies, and that function
 * receives the process itself. A result of 0 counts as success, and the title and cancellability
 * are fixed at construction.
 */
#pragma once

#include <functional>

#include "midi/MidiCommunicationProcess.h"

namespace testsupport
{
// A communication process whose run is given by the test.
class ScriptedProcess : public midi::MidiCommunicationProcess
{
public:
    explicit ScriptedProcess(std::function<int(ScriptedProcess&)> script, bool cancellable = true,
                             juce::String title = "Scripted")
        : body(std::move(script)), cancellable(cancellable), title(std::move(title))
    {
    }

    int run() override { return body(*this); }
    bool isSuccess(int result) override { return result == 0; }
    juce::String getTitle() override { return title; }
    bool isCancellable() override { return cancellable; }

private:
    std::function<int(ScriptedProcess&)> body;
    bool cancellable;
    juce::String title;
};
} // namespace testsupport
