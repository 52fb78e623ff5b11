/*
 * Polls every 5 ms from inside the modal loop. The first showing modal component is remembered,
 * its steps run in order, and the ten-second limit counts from when it showed.
 */
#include "support/ModalWindowScript.h"

namespace testsupport
{
ModalWindowScript::ModalWindowScript(std::vector<Step> stepsToRun) : steps(std::move(stepsToRun))
{
    startTimer(5);
}

ModalWindowScript::~ModalWindowScript()
{
    stopTimer();
}

void ModalWindowScript::timerCallback()
{
    if (!shown)
    {
        auto* modal = juce::Component::getCurrentlyModalComponent();
        if (modal == nullptr || !modal->isShowing())
            return;
        shown = true;
        window = modal;
        shownTime = juce::Time::getMillisecondCounter();
    }

    if (window == nullptr || !window->isCurrentlyModal())
    {
        stopTimer();
        return;
    }

    // A step returning false is called again on the next tick; at most one step advances per tick.
    if (nextStep < steps.size() && steps[nextStep](*window))
        ++nextStep;

    if (window != nullptr && window->isCurrentlyModal()
        && juce::Time::getMillisecondCounter() - shownTime > 10000)
    {
        forcedClose = true;
        window->exitModalState(-1);
        stopTimer();
    }
}
} // namespace testsupport
