#pragma once

#include <juce_events/juce_events.h>

#include <functional>

namespace testsupport
{
// Calls step every few milliseconds on the message thread while it lives,
// within whatever loop runs there (a modal loop, a chooser's wait): for a
// test's steps that wait for the state the program shows.
class TimerSteps : private juce::Timer
{
public:
    explicit TimerSteps(std::function<void()> stepToCall) : step(std::move(stepToCall)) { startTimer(5); }
    ~TimerSteps() override { stopTimer(); }

private:
    void timerCallback() override { step(); }

    std::function<void()> step;
};
} // namespace testsupport
