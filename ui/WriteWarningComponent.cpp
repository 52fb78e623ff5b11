/*
 * Builds the write confirmation with fixed pixel positions in a 455 by 110 area and answers its
 * buttons. The preference is stored only on OK. The constructor lays out the children, wires their
 * listeners, sets their texts and then gives each child the member look and feel. The destructor
 * takes that look and feel off the children again.
 */
#include "ui/WriteWarningComponent.h"

#include "preferences/PreferencesData.h"
#include "ui/CDWXResource.h"
#include "ui/FontLibrary.h"
#include "ui/ProgramDialog.h"

WriteWarningComponent::WriteWarningComponent()
{
    const auto labelFont = ui::FontLibrary::getInstance()->makeFont(15.0f);
    for (auto* line : { &line1, &line2 })
    {
        addAndMakeVisible(*line);
        line->setFont(labelFont);
        line->setJustificationType(juce::Justification::centredLeft);
        line->setEditable(false, false, false);
    }
    line1.setBounds(16, 16, 424, 16);
    line2.setBounds(16, 40, 424, 16);

    addAndMakeVisible(okButton);
    okButton.setBounds(368, 72, 72, 24);
    addAndMakeVisible(cancelButton);
    cancelButton.setBounds(288, 72, 72, 24);
    addAndMakeVisible(dontWarnToggle);
    dontWarnToggle.setBounds(16, 72, 256, 24);
    // All three buttons report to buttonClicked, but a click on the toggle changes nothing there;
    // OK reads the toggle's state later.
    for (juce::Button* button : { (juce::Button*) &okButton, (juce::Button*) &cancelButton,
                                  (juce::Button*) &dontWarnToggle })
        button->addListener(this);

    dontWarnToggle.setButtonText(CDWXResource::getString("WriteWarningDialogDontConfirmNext"));
    line1.setText(CDWXResource::getString("WriteWarningDialogLine1"), juce::dontSendNotification);
    line2.setText(CDWXResource::getString("WriteWarningDialogLine2"), juce::dontSendNotification);
    okButton.setButtonText(CDWXResource::getString("CommonOK"));
    cancelButton.setButtonText(CDWXResource::getString("CommonCancel"));

    // This runs after every child is added, so the loop reaches each of them.
    for (auto* child : getChildren())
        child->setLookAndFeel(&lookAndFeel);
    setSize(455, 110);
}

WriteWarningComponent::~WriteWarningComponent()
{
    // Clears each child's pointer to the member look and feel, so no child keeps referring to it
    // once this component is gone.
    for (auto* child : getChildren())
        child->setLookAndFeel(nullptr);
}

void WriteWarningComponent::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(0xffffffff));
}

void WriteWarningComponent::resized() {}

void WriteWarningComponent::buttonClicked(juce::Button* button)
{
    if (button == &okButton)
    {
        // The toggle is inverted: with "don't confirm next" ticked, false is stored, and with it
        // unticked, true is stored.
        x58316_preferences::PreferencesData::getInstance()->setBool(x58316_preferences::warnBeforeWritingKey,
                                                                   !dontWarnToggle.getToggleState());
        ui::closeEnclosingDialog(*this, 1);
    }
    else if (button == &cancelButton)
    {
        ui::closeEnclosingDialog(*this, 0);
    }
}
