#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace ui
{
// Shows a top-level window where it is to stay from its first frame, under
// a window manager as without one, and without waiting for the window
// manager: its native window is made once, with every setting, and before it
// is mapped the window manager is handed its icon and its place
// (platform/WindowManagerPlacement), which it reads as the content's, so the
// content is where it was asked to be from the first frame whatever frame
// the window gets. Once the window is shown, the framework reads its place
// from the display server again, and counts the frame in as soon as the
// window manager tells it. Every window of the program is shown through this.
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

    // True from show() until the window is shown and, when a window manager
    // frames it, the framework counts the frame in (at once without one).
    bool isWaitingForWindowManager() const noexcept { return waiting; }

    // Asks the display server whether the window is shown and framed, and
    // when it is, lets the framework read its place and count the frame in.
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
