#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace ui
{
// Shows a top-level window where it is to stay from its first frame, under
// a window manager as without one: its native window is made once, with
// every setting, and before it is mapped the window manager is handed its
// icon and its place (platform/WindowManagerPlacement). Once the window is
// shown, the framework reads its place from the display server again. Every
// window of the program is shown through this.
class ShowingInPlace : private juce::ComponentListener, private juce::Timer
{
public:
    explicit ShowingInPlace(juce::Component& window);
    ~ShowingInPlace() override;

    // Shows the window at its bounds now, with the icon when it is valid.
    // The window is added to the desktop here unless it is there already:
    // settings that make the native window again (the title bar, the
    // resizing mode) are made before.
    void show(const juce::Image& icon = {});

    // Called in show(), before the window is mapped, when the window manager
    // has told the frame it will give the window and the framework counts it
    // out of the window's position from now on: size limits that count the
    // frame in are to be set then.
    std::function<void()> onFrameKnownBeforeMapping;

    // True from show() until the window is shown (at once without a window
    // manager).
    bool isWaitingForWindowManager() const noexcept { return waiting; }

    // Asks the display server whether the window is shown, and when it is,
    // lets the framework read its place again, and positions asked for from
    // now on be the frame's, as the framework counts them.
    // Call it before moving the window while isWaitingForWindowManager().
    void checkTaken();

private:
    void componentMovedOrResized(juce::Component&, bool wasMoved, bool wasResized) override;
    void componentBroughtToFront(juce::Component&) override;
    void timerCallback() override;

    juce::Component& window;
    bool waiting = false;
    bool placeReread = false;
    int remainingChecks = 0;
};

// Shows a dialog window (centred by its owner or placed) through
// ShowingInPlace and runs its modal loop; returns the loop's result.
int runModalInPlace(juce::Component& dialog);
} // namespace ui
