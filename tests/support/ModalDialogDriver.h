#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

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

// Runs an action on the first modal dialog window that shows, from inside its
// modal loop (so the action can press its buttons). A dialog still open five
// seconds after the action is closed with -1, so a failing test does not
// hang. Create it before the call that shows the dialog.
class WhenModalDialogShows : private juce::Timer
{
public:
    explicit WhenModalDialogShows(std::function<void(juce::DialogWindow&)> action);
    ~WhenModalDialogShows() override;

    bool dialogWasShown() const noexcept { return shown; }
    bool dialogHadToBeForcedClosed() const noexcept { return forcedClose; }
    // The title of the dialog when it showed.
    const juce::String& getDialogTitle() const noexcept { return title; }

private:
    void timerCallback() override;

    std::function<void(juce::DialogWindow&)> action;
    juce::Component::SafePointer<juce::DialogWindow> dialog;
    bool shown = false;
    bool forcedClose = false;
    juce::String title;
    juce::uint32 actionTime = 0;
};
} // namespace testsupport
