#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "application/ApplicationFonts.h"
#include "platform/WindowSystemEventPump.h"
#include "support/MessageLoop.h"
#include "support/ModalDialogDriver.h"
#include "ui/ModalDialogState.h"
#include "ui/ProgramDialog.h"

namespace testsupport
{
// How a test ends a dialog it drives.
enum class DialogClose
{
    escape,
    closeButton,
};

// Ends the dialog the way the user would without its own buttons.
inline void closeDialog(juce::DialogWindow& dialog, DialogClose how)
{
    if (how == DialogClose::escape)
        pressEscape(dialog);
    else if (auto* button = dialog.getCloseButton())
        button->triggerClick();
}

// Ends the dialog with the button of that text, or, when buttonText is
// null, the other way.
inline void endDialog(juce::DialogWindow& dialog, const char* buttonText, DialogClose otherwise)
{
    if (buttonText != nullptr)
        EXPECT_TRUE(clickButton(dialog, buttonText)) << buttonText;
    else
        closeDialog(dialog, otherwise);
}

// The fonts the dialogs take from the registry, as at start-up.
inline void prepareDialogFonts()
{
    x58316_application::initialiseLanguageAndFonts();
    x58316_application::registerApplicationFonts();
}

// After a dialog test: every dialog closed and the modal-dialog state clear.
inline void expectNoDialogLeftOpen()
{
    pumpMessages(10);
    EXPECT_EQ(juce::Component::getCurrentlyModalComponent(), nullptr) << "a dialog was left open";
    EXPECT_FALSE(ui::ModalDialogState::getInstance()->isModal());
}

// Shows content the way the program shows its dialogs, inside the
// modal-dialog bracket, runs action from inside the modal loop, and returns
// the dialog's result (-1 when it had to be closed by force).
inline int runDialogContent(juce::Component& content, std::function<void(juce::DialogWindow&)> action)
{
    WhenModalDialogShows driver(std::move(action));
    ui::ScopedModalDialog modal;
    const int result = ui::runProgramDialog(content, "dialog under test");
    EXPECT_TRUE(driver.dialogWasShown());
    EXPECT_TRUE(driver.dialogWasActive()) << "the dialog never became the active window";
    EXPECT_FALSE(driver.dialogHadToBeForcedClosed());
    return result;
}

// Drives dialogs that open over one another: each step is called every few
// milliseconds with the foremost modal window, once it takes input (see
// takesInput), until it returns true, then the next one. Windows still modal
// ten seconds after the last step went through, or after the foremost
// window took input while no step went through, are closed with -1, so a
// failing test does not hang. Create it before the call that shows the first
// dialog.
class NestedDialogScript : private juce::Timer
{
public:
    using Step = std::function<bool(juce::Component& foremost)>;

    explicit NestedDialogScript(std::vector<Step> stepsToRun)
        : steps(std::move(stepsToRun)), idleSince(juce::Time::getMillisecondCounter())
    {
        startTimer(5);
    }
    ~NestedDialogScript() override { stopTimer(); }

    bool isComplete() const noexcept { return nextStep == steps.size(); }

private:
    void timerCallback() override
    {
        const auto now = juce::Time::getMillisecondCounter();
        auto* foremost = juce::Component::getCurrentlyModalComponent();
        if (foremost != waitedFor.getComponent())
        {
            waitedFor = foremost;
            waitingSince = now;
        }
        const bool ready = foremost != nullptr && foremost->isShowing()
                           && (takesInput(*foremost) || now - waitingSince > (juce::uint32) activationWaitMilliseconds);
        const bool stepsLeft = nextStep < steps.size();
        if (ready && stepsLeft && steps[nextStep](*foremost))
        {
            ++nextStep;
            idleSince = now;
        }
        else if (foremost == nullptr || (!ready && stepsLeft))
        {
            idleSince = now;
        }
        else if (now - idleSince > 10000)
        {
            stopTimer();
            for (int i = 0; i < juce::Component::getNumCurrentlyModalComponents(); ++i)
                if (auto* modal = juce::Component::getCurrentlyModalComponent(i))
                    modal->exitModalState(-1);
        }
    }

    std::vector<Step> steps;
    size_t nextStep = 0;
    juce::Component::SafePointer<juce::Component> waitedFor;
    juce::uint32 waitingSince = 0;
    juce::uint32 idleSince;
    // As in the application (see ModalWindowScript).
    platform::WindowSystemEventPump eventPump;
};
} // namespace testsupport
