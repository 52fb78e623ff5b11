#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/DefaultLookAndFeel.h"

// The content of the preferences dialog (540 x 315): whether the MIDI ports
// are chosen by hand and which, whether the library is received after
// start-up, whether a warning comes before writing, and the program list's
// row height as a size from 1 to 5. It shows the ports present when it was
// built. OK writes the choices into the in-memory preferences and ends the
// dialog with 1; Cancel puts the row height read at construction back,
// announces a preferences change and ends it with 0; Escape and the close
// button end it with 0 and store nothing. Message thread only.
class PreferencesEditComponent : public juce::Component,
                                 public juce::ComboBox::Listener,
                                 public juce::Button::Listener,
                                 public juce::Slider::Listener
{
public:
    PreferencesEditComponent();
    ~PreferencesEditComponent() override;

    void paint(juce::Graphics& g) override;
    void resized() override;
    void comboBoxChanged(juce::ComboBox* box) override;
    void buttonClicked(juce::Button* button) override;
    void sliderValueChanged(juce::Slider* slider) override;
    void sliderDragStarted(juce::Slider* slider) override;
    void sliderDragEnded(juce::Slider* slider) override;

    juce::ComboBox& getMidiInList() noexcept { return *midiInList; }
    juce::ComboBox& getMidiOutList() noexcept { return *midiOutList; }
    juce::ToggleButton& getManualPortsToggle() noexcept { return *manualPortsToggle; }
    juce::ToggleButton& getAutoReceiveToggle() noexcept { return *autoReceiveToggle; }
    juce::ToggleButton& getWriteWarningToggle() noexcept { return *writeWarningToggle; }
    juce::Slider& getSizeSlider() noexcept { return *sizeSlider; }
    juce::Label& getSizeValueLabel() noexcept { return *sizeValueLabel; }
    juce::TextButton& getOkButton() noexcept { return *okButton; }
    juce::TextButton& getCancelButton() noexcept { return *cancelButton; }

private:
    void fillPortList(juce::ComboBox& list, juce::StringArray& names, int count, juce::String (*nameAt)(int),
                      const juce::String& saved);
    void enablePortLists();
    void storeChoices();

    x58316_ui::DefaultLookAndFeel lookAndFeel;
    juce::StringArray inputPortNames;
    juce::StringArray outputPortNames;
    int initialRowHeight = 0;

    std::unique_ptr<juce::GroupComponent> otherGroup;
    std::unique_ptr<juce::GroupComponent> portGroup;
    std::unique_ptr<juce::ComboBox> midiInList;
    std::unique_ptr<juce::ComboBox> midiOutList;
    std::unique_ptr<juce::ToggleButton> manualPortsToggle;
    std::unique_ptr<juce::ToggleButton> autoReceiveToggle;
    std::unique_ptr<juce::ToggleButton> writeWarningToggle;
    std::unique_ptr<juce::Label> midiInLabel;
    std::unique_ptr<juce::Label> midiOutLabel;
    std::unique_ptr<juce::TextButton> cancelButton;
    std::unique_ptr<juce::TextButton> okButton;
    std::unique_ptr<juce::Label> sizeLabel;
    std::unique_ptr<juce::Slider> sizeSlider;
    std::unique_ptr<juce::Label> sizeValueLabel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PreferencesEditComponent)
};

namespace x58316_ui
{
// What follows a confirmed preferences dialog: the preferences file is
// written, the port settings go to the device manager, a new instrument scan
// starts when the ports are found automatically, and the list fonts follow
// the row height (its observers hear of the change). Message thread only.
void applyConfirmedPreferences();
} // namespace x58316_ui
