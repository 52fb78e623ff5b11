#include "ui/ShowingInPlace.h"

#include "platform/WindowManagerPlacement.h"
#include "ui/AskingWindow.h"
#include "ui/WindowIcon.h"

namespace ui
{
namespace
{
// A window manager takes a new window within a few frames; one that never
// maps it is not waited for longer than this. Counted, not timed.
constexpr int checkIntervalMilliseconds = 10;
constexpr int numberOfChecks = 500;
} // namespace

ShowingInPlace::ShowingInPlace(juce::Component& windowToShow) : window(windowToShow)
{
    window.addComponentListener(this);
}

ShowingInPlace::~ShowingInPlace()
{
    stopTimer();
    window.removeComponentListener(this);
}

void ShowingInPlace::show(const juce::Image& icon)
{
    if (!window.isOnDesktop())
    {
        if (auto* topLevel = dynamic_cast<juce::TopLevelWindow*>(&window))
            topLevel->addToDesktop();
        else
            window.addToDesktop(juce::ComponentPeer::windowAppearsOnTaskbar);
    }
    auto* peer = window.getPeer();
    if (peer == nullptr)
    {
        window.setVisible(true);
        return;
    }
    showIconToWindowManager(window, icon);
    belongToModalWindow(window);
    // The framework's first paint of a native window asks for its bounds
    // once more (a move that a window manager may read as the frame's, and
    // after which the framework replaces the hints): it happens here, before
    // the window manager is told anything.
    peer->repaint(window.getLocalBounds());
    peer->performAnyPendingRepaintsNow();
    platform::handOverPlaceForMapping(*peer);
    waiting = true;
    remainingChecks = numberOfChecks;
    window.setVisible(true);
    checkTaken();
    if (waiting)
        startTimer(checkIntervalMilliseconds);
}

void ShowingInPlace::componentBroughtToFront(juce::Component&)
{
    // Also when the window has been mapped.
    checkTaken();
}

void ShowingInPlace::timerCallback()
{
    checkTaken();
    if (waiting && --remainingChecks <= 0)
        waiting = false;
    if (!waiting)
        stopTimer();
}

void ShowingInPlace::checkTaken()
{
    if (!waiting)
        return;
    auto* peer = window.getPeer();
    if (peer == nullptr || !platform::isShown(*peer))
        return;
    waiting = false;
    platform::rereadPlace(*peer);
}

int runModalInPlace(juce::Component& dialog)
{
    ShowingInPlace showing(dialog);
    showing.show();
    return dialog.runModalLoop();
}
} // namespace ui
