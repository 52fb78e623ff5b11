#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace midi
{
// The window of the progress dialog: it has no title-bar buttons, so the
// user leaves the dialog only through the dialog's own buttons.
class DialogWithNoCloseButton : public juce::DocumentWindow
{
public:
    DialogWithNoCloseButton(const juce::String& title, juce::Colour backgroundColour);
    ~DialogWithNoCloseButton() override;

    // A click or key on a window it blocks brings it forward
    // (ui::bringModalWindowForward).
    void inputAttemptWhenModal() override;

private:
    JUCE_DECLARE_NON_COPYABLE(DialogWithNoCloseButton)
};
} // namespace midi
