#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace ui
{
// Shows a top-level window where it is to stay from its first frame, under
// a window manager as without one: its native window is made once, with
// every setting, and before it is mapped the window manager is handed its
// icon and its place (platform/WindowManagerPlacement), without waiting for
// the window manager to say how it will frame the window. Once the window is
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

    // True from show() until the window is shown (at once without a window
    // manager).
    bool isWaitingForWindowManager() const noexcept { return waiting; }

    // Asks the display server whether the window is shown, and when it is,
    // lets the framework read its place again.
    // Call it before moving the window while isWaitingForWindowManager().
    void checkTaken();

private:
    void componentBroughtToFront(juce::Component&) override;
    void timerCallback() override;

    juce::Component& window;
    bool waiting = false;
    int remainingChecks = 0;
};

// Shows a dialog window (centred by its owner or placed) through
// ShowingInPlace and runs its modal loop; returns the loop's result.
int runModalInPlace(juce::Component& dialog);
} // namespace ui
