#include "ui/AskingWindow.h"

#include "platform/BlockedWindowFocus.h"
#include "platform/TransientWindow.h"
#include "ui/WaitForChooserProgram.h"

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
unsigned long onTheDisplay(juce::Component& window)
{
    return static_cast<unsigned long>(reinterpret_cast<juce::pointer_sized_uint>(window.getWindowHandle()));
}

// The native window that is to have the keyboard focus while modal is the
// innermost modal component: the chooser program's window it waits for, or
// the window of ours it is in; 0 when none is shown. The chooser's window is
// asked for again here: it may be gone since the wait last looked (the
// program ended, and a window manager hands the focus back to the window
// that asked at once), and the server may give its number to another
// client's window.
unsigned long modalWindowOnTheDisplay(juce::Component* modal)
{
    if (modal == nullptr)
        return 0;
    if (const auto chooser = WaitForChooserProgram::chooserWindowWaitedForBy(modal))
        return *chooser != 0 && platform::isShownWindow(*chooser) ? *chooser : 0;
    auto* window = shownOnDesktop(modal);
    return window != nullptr ? onTheDisplay(*window) : 0;
}

// Where the framework's focus for a window of ours goes: to the modal window
// when one blocks it.
unsigned long whereTheKeysGo(unsigned long window)
{
    for (int index = 0; index < juce::ComponentPeer::getNumPeers(); ++index)
    {
        auto* peer = juce::ComponentPeer::getPeer(index);
        if ((unsigned long) (juce::pointer_sized_uint) peer->getNativeHandle() != window)
            continue;
        if (!peer->getComponent().isCurrentlyBlockedByAnotherModalComponent())
            return window;
        // A pop-up menu is modal too, but takes its keys through the window
        // it belongs to, and ends on a click there.
        auto* modal = juce::Component::getCurrentlyModalComponent();
        if (auto* modalPeer = modal != nullptr ? modal->getPeer() : nullptr;
            modalPeer != nullptr && (modalPeer->getStyleFlags() & juce::ComponentPeer::windowIsTemporary) != 0)
            return window;
        return modalWindowOnTheDisplay(modal);
    }
    return window;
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
    platform::bringForwardWithFocus(modalWindowOnTheDisplay(juce::Component::getCurrentlyModalComponent()));
}

void keepTheFocusOffBlockedWindows()
{
    platform::redirectFocusOfBlockedWindows(&whereTheKeysGo);
    platform::passOnFocusGivenToBlockedWindows();
    platform::putWindowsBehindAsTheFrameworkMeans();
}
} // namespace ui
