/*
 * Test helpers that find a modal dialog, press its buttons or keys, and wait for focus.
 * WhenModalDialogShows polls every 10 ms from inside the modal loop. It waits for a showing
 * dialog, then waits until the dialog takes input, then runs the action once and watches until the
 * dialog is no longer modal.
 */
#include "support/ModalDialogDriver.h"

#include "support/MessageLoop.h"

namespace testsupport
{
juce::DialogWindow* findModalDialog()
{
    // Also null when the modal component is not a dialog window, such as a pop-up menu.
    return dynamic_cast<juce::DialogWindow*>(juce::Component::getCurrentlyModalComponent());
}

juce::Button* findButtonByText(juce::Component& root, const juce::String& text)
{
    // Depth first, root before its children; a hidden button with the same text is passed over.
    if (auto* button = dynamic_cast<juce::Button*>(&root))
        if (button->isShowing() && button->getButtonText() == text)
            return button;
    for (auto* child : root.getChildren())
        if (auto* found = findButtonByText(*child, text))
            return found;
    return nullptr;
}

bool clickButton(juce::Component& root, const juce::String& text)
{
    auto* button = findButtonByText(root, text);
    if (button == nullptr)
        return false;
    button->triggerClick();
    return true;
}

void pressEscape(juce::Component& window)
{
    const juce::KeyPress escape(juce::KeyPress::escapeKey);
    if (auto* peer = window.getPeer())
        peer->handleKeyPress(escape);
    else
        window.keyPressed(escape);
}

bool takesInput(juce::Component& window)
{
    if (!window.isShowing())
        return false;
    if (auto* topLevel = dynamic_cast<juce::TopLevelWindow*>(&window))
        return topLevel->isActiveWindow();
    return true;
}

bool giveKeyboardFocus(juce::Component& component, int timeoutMilliseconds)
{
    return pumpMessagesUntil(
        [&component] {
            if (!component.hasKeyboardFocus(false))
                component.grabKeyboardFocus();
            return component.hasKeyboardFocus(false);
        },
        timeoutMilliseconds);
}

WhenModalDialogShows::WhenModalDialogShows(std::function<void(juce::DialogWindow&)> actionToRun)
    : action(std::move(actionToRun))
{
    startTimer(10);
}

WhenModalDialogShows::~WhenModalDialogShows()
{
    stopTimer();
}

void WhenModalDialogShows::timerCallback()
{
    if (!shown)
    {
        auto* modal = findModalDialog();
        // A component can be modal before it shows, so polling goes on until it does.
        if (modal == nullptr || !modal->isShowing())
            return;

        shown = true;
        dialog = modal;
        title = modal->getName();
        shownTime = juce::Time::getMillisecondCounter();
    }

    // The SafePointer turns null if the dialog is deleted; either way there is nothing left to
    // drive.
    if (dialog == nullptr || !dialog->isCurrentlyModal())
    {
        stopTimer();
        return;
    }

    if (!acted)
    {
        wasActive = takesInput(*dialog);
        // Unsigned subtraction stays right when the millisecond counter wraps.
        if (!wasActive && juce::Time::getMillisecondCounter() - shownTime < (juce::uint32) activationWaitMilliseconds)
            return;
        acted = true;
        actionTime = juce::Time::getMillisecondCounter();
        action(*dialog);
        return;
    }

    // Counted from the action, so a slow activation does not shorten the time the action gets.
    if (juce::Time::getMillisecondCounter() - actionTime > 5000)
    {
        forcedClose = true;
        dialog->exitModalState(-1);
        stopTimer();
    }
}
} // namespace testsupport
