#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "platform/WindowSystemEventPump.h"

#include <functional>

namespace testsupport
{
// The dialog window running the innermost modal loop, or null.
juce::DialogWindow* findModalDialog();

// The first showing button below root whose text is text, or null.
juce::Button* findButtonByText(juce::Component& root, const juce::String& text);

// The first component of class T below root (root included), or null.
template <class T>
T* findComponentOfClass(juce::Component& root)
{
    if (auto* found = dynamic_cast<T*>(&root))
        return found;
    for (auto* child : root.getChildren())
        if (auto* found = findComponentOfClass<T>(*child))
            return found;
    return nullptr;
}

// Clicks the showing button with that text below root, as the user would
// (the click is delivered by the message loop). False when there is none.
bool clickButton(juce::Component& root, const juce::String& text);

// Sends the Escape key to the window's focused component, which passes it
// up to the window like a real key press.
void pressEscape(juce::Component& window);

// How long a test waits for a window to take input before it goes on all
// the same: a window manager activates a window it has just framed within a
// few frames, on a busy machine within seconds.
constexpr int activationWaitMilliseconds = 60000;

// Whether a modal window takes input as the user's now: a top-level window
// once it is the active window (the framework ignores a dialog's title-bar
// buttons until then, and a window manager activates a new window a while
// after it shows), anything else (a pop-up menu) once it shows.
bool takesInput(juce::Component& window);

// Gives the component the keyboard focus and waits until it has it, asking
// again meanwhile: a request made while its window is not the active one is
// dropped. False when it has not got it within the time.
bool giveKeyboardFocus(juce::Component& component, int timeoutMilliseconds = activationWaitMilliseconds);

// Runs an action on the first modal dialog window that shows, from inside its
// modal loop (so the action can press its buttons), once the dialog takes
// input (see takesInput); one that does not within activationWaitMilliseconds
// gets the action all the same. A dialog still open five seconds after the
// action is closed with -1, so a failing test does not hang. Create it before
// the call that shows the dialog.
class WhenModalDialogShows : private juce::Timer
{
public:
    explicit WhenModalDialogShows(std::function<void(juce::DialogWindow&)> action);
    ~WhenModalDialogShows() override;

    bool dialogWasShown() const noexcept { return shown; }
    // Whether the dialog took input when the action ran.
    bool dialogWasActive() const noexcept { return wasActive; }
    bool dialogHadToBeForcedClosed() const noexcept { return forcedClose; }
    // The title of the dialog when it showed.
    const juce::String& getDialogTitle() const noexcept { return title; }

private:
    void timerCallback() override;

    std::function<void(juce::DialogWindow&)> action;
    juce::Component::SafePointer<juce::DialogWindow> dialog;
    bool shown = false;
    bool acted = false;
    bool wasActive = false;
    bool forcedClose = false;
    juce::String title;
    juce::uint32 shownTime = 0;
    juce::uint32 actionTime = 0;
    // The application handles the display server's events as they come, from
    // its first window on; a window shown on its own here is handled alike.
    platform::WindowSystemEventPump eventPump;
};
} // namespace testsupport
