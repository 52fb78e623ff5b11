/*
 * Builds the preset information dialog, with text fields, two stepping sliders and OK and Cancel
 * at fixed places, and hands the entered information to askForPresetInformation. OK is enabled
 * only while the typed data ID gives a non-empty result from makePresetDataID, and the data ID
 * field is the only one watched for changes. Pressing OK copies every field into information,
 * marks the dialog confirmed and closes it with confirmedResult. askForPresetInformation runs the
 * dialog inside a modal bracket and returns nothing when another dialog is open or the dialog was
 * not confirmed.
 */
#include "ui/PresetInformationEditComponent.h"

#include "file/FileExtensions.h"
#include "file/PresetFileManager.h"
#include "ui/CDWXResource.h"
#include "ui/DialogWidgetStyle.h"
#include "ui/ModalDialogState.h"
#include "ui/ProgramDialog.h"

namespace
{
// Each editor is a single line in which Return adds no new line; Escape typed in it is passed on
// to the enclosing dialog. The parent shows the editor, and the returned pointer owns it.
std::unique_ptr<juce::TextEditor> makeEditor(juce::Component& parent, juce::Rectangle<int> bounds)
{
    auto editor = std::make_unique<juce::TextEditor>("new text editor");
    parent.addAndMakeVisible(*editor);
    editor->setMultiLine(false);
    editor->setReturnKeyStartsNewLine(false);
    editor->setReadOnly(false);
    editor->setScrollbarsShown(true);
    editor->setCaretVisible(true);
    editor->setPopupMenuEnabled(true);
    editor->setText({}, false);
    // Outlined like the program's lists, so the empty fields can be seen on
    // the white dialog.
    editor->setColour(juce::TextEditor::outlineColourId, juce::Colour(0xff808080));
    editor->setColour(juce::TextEditor::focusedOutlineColourId, juce::Colours::black);
    editor->setBounds(bounds);
    ui::passEscapeToEnclosingDialog(*editor);
    return editor;
}

std::unique_ptr<juce::Label> makeLabel(juce::Component& parent, const char* text, juce::Rectangle<int> bounds)
{
    auto label = std::make_unique<juce::Label>("new label", juce::translate(text));
    parent.addAndMakeVisible(*label);
    ui::styleDialogLabel(*label);
    label->setBounds(bounds);
    return label;
}

// Values run from 1 to maximum in whole steps with increment and decrement buttons; the text box
// is read-only, so a value is set only through the buttons. The start value of 1 is set without
// notifying.
std::unique_ptr<juce::Slider> makeSlider(juce::Component& parent, double maximum, juce::Rectangle<int> bounds)
{
    auto slider = std::make_unique<juce::Slider>("new slider");
    parent.addAndMakeVisible(*slider);
    slider->setRange(1.0, maximum, 1.0);
    slider->setSliderStyle(juce::Slider::IncDecButtons);
    slider->setTextBoxStyle(juce::Slider::TextBoxLeft, true, 80, 20);
    slider->setValue(1.0, juce::dontSendNotification);
    slider->setBounds(bounds);
    return slider;
}

std::unique_ptr<juce::TextButton> makeButton(juce::Component& parent, const char* text, juce::Rectangle<int> bounds)
{
    auto button = std::make_unique<juce::TextButton>("new button");
    parent.addAndMakeVisible(*button);
    button->setButtonText(juce::translate(text));
    button->setBounds(bounds);
    return button;
}
} // namespace

PresetInformationEditComponent::PresetInformationEditComponent()
{
    nameEditor = makeEditor(*this, { 152, 64, 288, 24 });
    authorEditor = makeEditor(*this, { 152, 104, 288, 24 });
    dateEditor = makeEditor(*this, { 152, 144, 288, 24 });
    copyrightEditor = makeEditor(*this, { 152, 184, 288, 24 });
    // The version can go up to 1000, the program count up to 100.
    versionSlider = makeSlider(*this, 1000.0, { 152, 224, 150, 24 });
    nameLabel = makeLabel(*this, "preset name", { 24, 64, 120, 24 });
    authorLabel = makeLabel(*this, "author", { 24, 104, 120, 24 });
    dateLabel = makeLabel(*this, "date", { 24, 144, 120, 24 });
    copyrightLabel = makeLabel(*this, "copyright", { 24, 184, 120, 24 });
    versionLabel = makeLabel(*this, "version", { 24, 224, 120, 24 });
    cancelButton = makeButton(*this, "Cancel", { 360, 320, 78, 24 });
    okButton = makeButton(*this, "OK", { 272, 320, 78, 24 });
    dataIDEditor = makeEditor(*this, { 152, 24, 288, 24 });
    dataIDLabel = makeLabel(*this, "data ID", { 24, 24, 120, 24 });
    programsLabel = makeLabel(*this, "Program  1 ~", { 24, 264, 96, 24 });
    programsSlider = makeSlider(*this, 100.0, { 152, 264, 150, 24 });

    versionSlider->addListener(this);
    programsSlider->addListener(this);
    okButton->addListener(this);
    cancelButton->addListener(this);
    // Only the data ID editor is listened to, as it alone decides whether OK is enabled.
    dataIDEditor->addListener(this);

    for (auto* child : getChildren())
        child->setLookAndFeel(&lookAndFeel);
    // Called once all widgets exist, so OK starts disabled: the empty data ID field gives an empty
    // ID.
    updateOkButton();
    setSize(480, 380);
}

PresetInformationEditComponent::~PresetInformationEditComponent()
{
    for (auto* child : getChildren())
        child->setLookAndFeel(nullptr);
}

void PresetInformationEditComponent::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colours::white);
}

void PresetInformationEditComponent::resized() {}

// The slider values are read only when OK is pressed.
void PresetInformationEditComponent::sliderValueChanged(juce::Slider*) {}

void PresetInformationEditComponent::textEditorTextChanged(juce::TextEditor& editor)
{
    if (&editor == dataIDEditor.get())
        updateOkButton();
}

void PresetInformationEditComponent::updateOkButton()
{
    // Blank text, such as "   ", trims to empty and leaves OK disabled.
    okButton->setEnabled(x58316_ui::makePresetDataID(dataIDEditor->getText()).isNotEmpty());
}

void PresetInformationEditComponent::buttonClicked(juce::Button* button)
{
    if (button == okButton.get())
    {
        // The ID is derived again from the text at this moment; an empty one leaves the dialog
        // open and information unchanged.
        const auto dataID = x58316_ui::makePresetDataID(dataIDEditor->getText());
        if (dataID.isEmpty())
            return;
        information.dataID = dataID;
        information.name = nameEditor->getText();
        information.author = authorEditor->getText();
        information.date = dateEditor->getText();
        information.copyright = copyrightEditor->getText();
        // Both sliders step by 1 from 1, so the casts lose nothing.
        information.version = (int) versionSlider->getValue();
        information.numOfProg = (int) programsSlider->getValue();
        confirmed = true;
        ui::closeEnclosingDialog(*this, confirmedResult);
    }
    else if (button == cancelButton.get())
    {
        ui::closeEnclosingDialog(*this, cancelledResult);
    }
}

namespace x58316_ui
{
juce::String makePresetDataID(const juce::String& typed)
{
    // Text that is empty after trimming gives an empty ID, which keeps OK disabled.
    if (typed.trim().isEmpty())
        return {};
    // Otherwise the ID is the stored file name made from the text, with as many trailing
    // characters dropped as the stored preset extension has.
    return x58316_file::PresetFileManager::makeStoredFileName(typed).dropLastCharacters(
        x58316_file::FileExtensions::storedPreset.length());
}

std::optional<x58316_data::PresetInformation> askForPresetInformation()
{
    // The bracket is held until the function returns; when another dialog is already open, nothing
    // is shown.
    ui::ScopedModalDialog modal;
    if (modal.anotherDialogIsOpen())
        return std::nullopt;

    PresetInformationEditComponent dialog;
    const int result = ui::runProgramDialog(dialog, CDWXResource::getString("PresetInformationEditTitle"));
    // Both the result and the confirmed flag are required, so a dialog ended by Cancel or in any
    // other way yields nothing.
    if (result != PresetInformationEditComponent::confirmedResult || !dialog.isConfirmed())
        return std::nullopt;
    return dialog.getInformation();
}
} // namespace x58316_ui
