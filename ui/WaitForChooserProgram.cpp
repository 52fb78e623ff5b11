#include "ui/WaitForChooserProgram.h"

#include "ui/AskingWindow.h"

namespace ui
{
namespace
{
WaitForChooserProgram* innermost = nullptr;
} // namespace

WaitForChooserProgram::WaitForChooserProgram(juce::Component* askingWindow) : outer(innermost)
{
    innermost = this;
    if (askingWindow == nullptr)
        return;
    keepTheFocusOffBlockedWindows();
    // Inside the window, so that its keys stop here: the framework gives a
    // blocked window's keys to the modal component and then to its parents.
    setBounds(0, 0, 0, 0);
    askingWindow->addChildComponent(this);
    enterModalState(false);
}

WaitForChooserProgram::~WaitForChooserProgram()
{
    innermost = outer;
    exitModalState(0);
    if (auto* parent = getParentComponent())
        parent->removeChildComponent(this);
}

std::optional<unsigned long> WaitForChooserProgram::chooserWindowWaitedForBy(const juce::Component* modal) noexcept
{
    for (auto* waiting = innermost; waiting != nullptr; waiting = waiting->outer)
        if (static_cast<const juce::Component*>(waiting) == modal)
            return waiting->chooserWindow;
    return std::nullopt;
}

void WaitForChooserProgram::inputAttemptWhenModal()
{
    bringModalWindowForward();
}

bool WaitForChooserProgram::keyPressed(const juce::KeyPress&)
{
    inputAttemptWhenModal();
    return true;
}
} // namespace ui
