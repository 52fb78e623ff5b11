#include "ui/WaitForChooserProgram.h"

#include "platform/TransientWindow.h"

namespace ui
{
WaitForChooserProgram::WaitForChooserProgram(juce::Component* askingWindow)
{
    if (askingWindow == nullptr)
        return;
    // Inside the window, so that its keys stop here: the framework gives a
    // blocked window's keys to the modal component and then to its parents.
    setBounds(0, 0, 0, 0);
    askingWindow->addChildComponent(this);
    enterModalState(false);
}

WaitForChooserProgram::~WaitForChooserProgram()
{
    exitModalState(0);
    if (auto* parent = getParentComponent())
        parent->removeChildComponent(this);
}

void WaitForChooserProgram::inputAttemptWhenModal()
{
    platform::bringForwardWithFocus(chooserWindow);
}

bool WaitForChooserProgram::keyPressed(const juce::KeyPress&)
{
    inputAttemptWhenModal();
    return true;
}
} // namespace ui
