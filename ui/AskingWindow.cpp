#include "ui/AskingWindow.h"

#include "platform/TransientWindow.h"

namespace ui
{
namespace
{
juce::Component* shownOnDesktop(juce::Component* component)
{
    if (component == nullptr)
        return nullptr;
    auto* window = component->getTopLevelComponent();
    return window->isOnDesktop() && window->isVisible() ? window : nullptr;
}
} // namespace

juce::Component* modalWindow()
{
    return shownOnDesktop(juce::Component::getCurrentlyModalComponent());
}

juce::Component* askingWindow()
{
    if (auto* modal = modalWindow())
        return modal;
    if (auto* active = shownOnDesktop(juce::TopLevelWindow::getActiveTopLevelWindow()))
        return active;
    for (int index = 0; index < juce::TopLevelWindow::getNumTopLevelWindows(); ++index)
        if (auto* shown = shownOnDesktop(juce::TopLevelWindow::getTopLevelWindow(index)))
            return shown;
    return nullptr;
}

void belongToAskingWindow(juce::Component& window)
{
    auto* owner = askingWindow();
    if (owner == nullptr || owner == &window || window.getPeer() == nullptr)
        return;
    platform::makeTransientFor(*window.getPeer(), *owner->getPeer());
}

void bringModalWindowForward()
{
    if (auto* modal = modalWindow())
        platform::bringForwardWithFocus(
            static_cast<unsigned long>(reinterpret_cast<juce::pointer_sized_uint>(modal->getWindowHandle())));
}
} // namespace ui
