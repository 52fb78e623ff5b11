#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

#include "data/PresetInformation.h"
#include "ui/DefaultLookAndFeel.h"

// The content of the preset information dialog (480 x 380), in which the
// save-preset command asks for the record of the preset it writes: data ID,
// name, author, date, copyright, version (1-1000) and number of programs
// (1-100). OK is offered only once a data ID is typed; it fills the record,
// with the data ID made into a safe file name of the preset store, and ends
// the dialog with 1. Cancel, Escape and the close button end it with 0 and
// leave the record as constructed. Message thread only.
class PresetInformationEditComponent : public juce::Component,
                                       public juce::Slider::Listener,
                                       public juce::Button::Listener,
                                       public juce::TextEditor::Listener
{
public:
    static constexpr int confirmedResult = 1;
    static constexpr int cancelledResult = 0;

    PresetInformationEditComponent();
    ~PresetInformationEditComponent() override;

    // The record OK filled; as constructed until then.
    const x58316_data::PresetInformation& getInformation() const noexcept { return information; }
    // Whether OK closed the dialog.
    bool isConfirmed() const noexcept { return confirmed; }

    void paint(juce::Graphics& g) override;
    void resized() override;
    void sliderValueChanged(juce::Slider* slider) override;
    void buttonClicked(juce::Button* button) override;
    void textEditorTextChanged(juce::TextEditor& editor) override;

    juce::TextEditor& getDataIDEditor() noexcept { return *dataIDEditor; }
    juce::TextEditor& getNameEditor() noexcept { return *nameEditor; }
    juce::TextEditor& getAuthorEditor() noexcept { return *authorEditor; }
    juce::TextEditor& getDateEditor() noexcept { return *dateEditor; }
    juce::TextEditor& getCopyrightEditor() noexcept { return *copyrightEditor; }
    juce::Slider& getVersionSlider() noexcept { return *versionSlider; }
    juce::Slider& getProgramsSlider() noexcept { return *programsSlider; }
    juce::TextButton& getOkButton() noexcept { return *okButton; }
    juce::TextButton& getCancelButton() noexcept { return *cancelButton; }

private:
    void updateOkButton();

    x58316_ui::DefaultLookAndFeel lookAndFeel;
    x58316_data::PresetInformation information;
    bool confirmed = false;

    std::unique_ptr<juce::TextEditor> nameEditor;
    std::unique_ptr<juce::TextEditor> authorEditor;
    std::unique_ptr<juce::TextEditor> dateEditor;
    std::unique_ptr<juce::TextEditor> copyrightEditor;
    std::unique_ptr<juce::Slider> versionSlider;
    std::unique_ptr<juce::Label> nameLabel;
    std::unique_ptr<juce::Label> authorLabel;
    std::unique_ptr<juce::Label> dateLabel;
    std::unique_ptr<juce::Label> copyrightLabel;
    std::unique_ptr<juce::Label> versionLabel;
    std::unique_ptr<juce::TextButton> cancelButton;
    std::unique_ptr<juce::TextButton> okButton;
    std::unique_ptr<juce::TextEditor> dataIDEditor;
    std::unique_ptr<juce::Label> dataIDLabel;
    std::unique_ptr<juce::Label> programsLabel;
    std::unique_ptr<juce::Slider> programsSlider;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PresetInformationEditComponent)
};

namespace x58316_ui
{
// The DataID a typed data ID becomes: the name the preset store gives its
// stored file, without the extension. Empty when nothing but blanks was typed.
juce::String makePresetDataID(const juce::String& typed);

// Shows the preset information dialog under the title of
// "PresetInformationEditTitle" inside the modal-dialog bracket and gives the
// record the user confirmed with OK; nothing when they cancelled, closed the
// dialog or another dialog was open.
std::optional<x58316_data::PresetInformation> askForPresetInformation();
} // namespace x58316_ui
