/*
 * Fills the combo box with the 35 translated scale-set names, with ids 1 to 35, and places OK and
 * Cancel under it at fixed positions. The component uses its own look-and-feel member and clears
 * it again in the destructor. OK turns the selected id back into an entry index, stores it in
 * result.scaleSet and closes the enclosing dialog with 1. Cancel closes it with 0 and does not
 * touch the result. chooseEntry is the way to preselect an entry before the dialog is shown.
 */
#include "ui/programlist/ProgramTuningEditComponent.h"

#include "ui/DialogWidgetStyle.h"
#include "ui/ProgramDialog.h"

const char* const ProgramTuningEditComponent::choiceTexts[numChoices] = {
    "Equal Temp",  "Pure Major",  "Pure Minor",  "Pythagorean", "Werckmeister", "Kirnberger",  "Slendro",
    "Pelog",       "Ionian",      "Dorian",      "Aeolian",     "Major Penta",  "Minor Penta", "Reverse",
    "QZV001",      "QZV002",      "QZV003",      "QZV004",      "QZV005",       "QZV006",      "QJ001",
    "QJ002",       "QJ003",       "UserScale1",  "UserScale2",  "UserScale3",   "UserScale4",  "UserScale5",
    "UserScale6",  "UserOctave1", "UserOctave2", "UserOctave3", "UserOctave4",  "UserOctave5", "UserOctave6",
};

ProgramTuningEditComponent::ProgramTuningEditComponent()
    : list(std::make_unique<juce::ComboBox>("new combo box")),
      okButton(std::make_unique<juce::TextButton>("new button")),
      cancelButton(std::make_unique<juce::TextButton>("new button"))
{
    addAndMakeVisible(*list);
    ui::styleDialogList(*list);
    for (int i = 0; i < numChoices; ++i)
        list->addItem(juce::translate(choiceTexts[i]), i + 1);
    list->addListener(this);
    list->setBounds(32, 24, 150, 24);

    addAndMakeVisible(*okButton);
    okButton->setButtonText(juce::translate("OK"));
    okButton->addListener(this);
    okButton->setBounds(16, 64, 78, 24);

    addAndMakeVisible(*cancelButton);
    cancelButton->setButtonText(juce::translate("Cancel"));
    cancelButton->addListener(this);
    cancelButton->setBounds(112, 64, 78, 24);

    // Like every dialog of the program, drawn in the program's own look.
    setLookAndFeel(&lookAndFeel);
    setSize(206, 100);
}

ProgramTuningEditComponent::~ProgramTuningEditComponent()
{
    // The component must stop pointing at the member look-and-feel before that member is
    // destroyed.
    setLookAndFeel(nullptr);
}

void ProgramTuningEditComponent::chooseEntry(int index)
{
    // Index 34 selects id 35; 35 or -1 are ignored, and the earlier selection stays.
    if (index >= 0 && index < numChoices)
        list->setSelectedId(index + 1, juce::sendNotificationAsync);
}

void ProgramTuningEditComponent::paint(juce::Graphics& g)
{
    // The dialog's plain white background.
    g.fillAll(juce::Colours::white);
}

void ProgramTuningEditComponent::resized() {}

// A change of selection does nothing here; only OK reads it.
void ProgramTuningEditComponent::comboBoxChanged(juce::ComboBox*) {}

void ProgramTuningEditComponent::buttonClicked(juce::Button* button)
{
    if (button == okButton.get())
    {
        // With nothing chosen the id is 0: keep the result an entry.
        result.scaleSet = juce::jmax(0, list->getSelectedId() - 1);
        // Id 5 stores entry 4.
        ui::closeEnclosingDialog(*this, 1);
    }
    else if (button == cancelButton.get())
    {
        ui::closeEnclosingDialog(*this, 0);
    }
}
