#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "data/ProgramTuning.h"
#include "ui/DefaultLookAndFeel.h"

// The content of the program tuning dialog (206 x 100): one list of the 35
// scale sets a program can use and OK and Cancel. OK stores the chosen entry
// (0-34) in the result and ends the dialog with 1; Cancel, Escape and the
// close button end it with 0 and leave the result alone. The command that
// shows it chooses the entry of the program's scale set first. Message
// thread only.
class ProgramTuningEditComponent : public juce::Component,
                                   public juce::ComboBox::Listener,
                                   public juce::Button::Listener
{
public:
    static constexpr int numChoices = 35;

    // The texts of the entries in order, before translation.
    static const char* const choiceTexts[numChoices];

    ProgramTuningEditComponent();
    ~ProgramTuningEditComponent() override;

    // Chooses entry index (0-34) with an asynchronous notification, which
    // the dialog ignores; any other index chooses nothing.
    void chooseEntry(int index);

    // The entry OK stored; read it after the dialog ended with 1.
    const x58316_data::ProgramTuning& getResult() const noexcept { return result; }

    void paint(juce::Graphics& g) override;
    void resized() override;
    void comboBoxChanged(juce::ComboBox* box) override;
    void buttonClicked(juce::Button* button) override;

    juce::ComboBox& getList() noexcept { return *list; }
    juce::TextButton& getOkButton() noexcept { return *okButton; }
    juce::TextButton& getCancelButton() noexcept { return *cancelButton; }

private:
    x58316_ui::DefaultLookAndFeel lookAndFeel;
    x58316_data::ProgramTuning result;
    std::unique_ptr<juce::ComboBox> list;
    std::unique_ptr<juce::TextButton> okButton;
    std::unique_ptr<juce::TextButton> cancelButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ProgramTuningEditComponent)
};
