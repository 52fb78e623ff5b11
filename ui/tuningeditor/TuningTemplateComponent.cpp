/*
 * Builds the template dialog content: a reselectable list of template names and an OK button, both
 * laid out at fixed positions. Each list change applies the selected template at once to the
 * component's own copy of the target tuning. OK only closes the dialog.
 */
#include "ui/tuningeditor/TuningTemplateComponent.h"

#include "data/TuningTemplates.h"
#include "ui/DialogWidgetStyle.h"
#include "ui/ProgramDialog.h"
#include "ui/tuningeditor/TuningTemplateApplication.h"

TuningTemplateComponent::TuningTemplateComponent(const x58316_data::UserTuning& tuning)
    : target(tuning),
      templateList(std::make_unique<ui::ReselectableComboBox>("new combo box")),
      okButton(std::make_unique<juce::TextButton>("new button"))
{
    addAndMakeVisible(*templateList);
    ui::styleDialogList(*templateList);
    for (int i = 0; i < x58316_data::numTuningTemplates; ++i)
        templateList->addItem(juce::translate(x58316_data::tuningTemplateNames[i]), i + 1);
    templateList->addListener(this);
    templateList->setBounds(32, 24, 184, 24);

    addAndMakeVisible(*okButton);
    okButton->setButtonText(juce::translate("OK"));
    okButton->addListener(this);
    okButton->setBounds(136, 64, 78, 24);

    // The look and feel is detached again in the destructor, before the member that owns it is
    // destroyed.
    templateList->setLookAndFeel(&lookAndFeel);
    setLookAndFeel(&lookAndFeel);
    setSize(250, 100);
}

TuningTemplateComponent::~TuningTemplateComponent()
{
    templateList->setLookAndFeel(nullptr);
    setLookAndFeel(nullptr);
}

void TuningTemplateComponent::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colours::white);
}

void TuningTemplateComponent::resized() {}

void TuningTemplateComponent::comboBoxChanged(juce::ComboBox* box)
{
    if (box == templateList.get())
        x58316_ui::applyTuningTemplate(templateList->getSelectedId(), target);
}

void TuningTemplateComponent::buttonClicked(juce::Button* button)
{
    if (button == okButton.get())
        ui::closeEnclosingDialog(*this, 1);
}
