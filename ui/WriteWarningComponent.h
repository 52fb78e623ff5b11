#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/DefaultLookAndFeel.h"

// The confirmation shown before data is written to the instrument: two lines
// of warning, a "don't ask again" toggle, OK and Cancel. OK stores the
// preference "WarnBeforeWriting" as the opposite of the toggle and ends the
// dialog with 1; Cancel ends it with 0 and changes nothing. Message thread only.
class WriteWarningComponent : public juce::Component, public juce::Button::Listener
{
public:
    WriteWarningComponent();
    ~WriteWarningComponent() override;

    void paint(juce::Graphics& g) override;
    void resized() override;
    void buttonClicked(juce::Button* button) override;

    juce::ToggleButton& getDontWarnToggle() noexcept { return dontWarnToggle; }
    juce::TextButton& getOkButton() noexcept { return okButton; }
    juce::TextButton& getCancelButton() noexcept { return cancelButton; }

private:
    x58316_ui::DefaultLookAndFeel lookAndFeel;
    juce::Label line1 { "new label" };
    juce::Label line2 { "new label" };
    juce::TextButton okButton { "OkButton" };
    juce::TextButton cancelButton { "CancelButton" };
    juce::ToggleButton dontWarnToggle { "DontWarning" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(WriteWarningComponent)
};
