#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "data/UserTuning.h"
#include "ui/DefaultLookAndFeel.h"
#include "ui/ReselectableComboBox.h"

// The content of the tuning template dialog (250 x 100): a list of the 23
// factory tunings and OK. Every choice in the list applies that template to
// the user tuning the dialog was opened for at once, as its own undo step
// (the same template chosen twice applies twice); OK ends the
// dialog with 1, Escape and the close button with 0, keeping what was
// applied. Message thread only.
class TuningTemplateComponent : public juce::Component,
                                public juce::ComboBox::Listener,
                                public juce::Button::Listener
{
public:
    explicit TuningTemplateComponent(const x58316_data::UserTuning& target);
    ~TuningTemplateComponent() override;

    void paint(juce::Graphics& g) override;
    void resized() override;
    void comboBoxChanged(juce::ComboBox* box) override;
    void buttonClicked(juce::Button* button) override;

    juce::ComboBox& getTemplateList() noexcept { return *templateList; }
    juce::TextButton& getOkButton() noexcept { return *okButton; }

private:
    const x58316_data::UserTuning target;
    x58316_ui::DefaultLookAndFeel lookAndFeel;
    std::unique_ptr<ui::ReselectableComboBox> templateList;
    std::unique_ptr<juce::TextButton> okButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(TuningTemplateComponent)
};
