#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/DefaultLookAndFeel.h"

// The content of the program's alerts: a message above one to three buttons.
// Its dialog ends with 1 for OK or Yes, 2 for No and 0 for Cancel (closing
// the window or Escape give 0 as well). Message thread only.
class AlertDialogComponent : public juce::Component, public juce::Button::Listener
{
public:
    enum Kind
    {
        okKind = 0,          // OK
        okCancelKind = 1,    // OK and Cancel
        yesNoCancelKind = 2, // Yes, No and Cancel
    };

    static constexpr int width = 420;

    // The component is sized to show the whole message: 420 wide, the
    // buttons 25 pixels below the laid-out text. Any other kind shows OK alone.
    AlertDialogComponent(int kind, const juce::String& message);
    ~AlertDialogComponent() override;

    void paint(juce::Graphics& g) override;
    void resized() override;
    void buttonClicked(juce::Button* button) override;

    juce::TextEditor& getMessageEditor() noexcept { return messageEditor; }
    // Button 1 is OK or Yes, button 2 No, button 3 Cancel.
    juce::TextButton& getButton(int number) noexcept;

private:
    x58316_ui::DefaultLookAndFeel lookAndFeel;
    int kind;
    juce::String message;
    juce::TextEditor messageEditor { "new text editor" };
    juce::TextButton button1 { "new button" };
    juce::TextButton button2 { "new button" };
    juce::TextButton button3 { "new button" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(AlertDialogComponent)
};

// Shows message under title in an OK alert and returns when it is closed.
// Shows nothing while another modal dialog is open.
void showAlert(const juce::String& title, const juce::String& message);
