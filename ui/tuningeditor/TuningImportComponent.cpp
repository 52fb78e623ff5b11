/*
 * Builds the dialog's import actions and runs them from its buttons. Each action asks its
 * FileChoice for a file and treats no choice as success. runImport broadcasts a data change after
 * success and shows an alert on failure. The map-file label is refreshed once asynchronously after
 * construction, and directly after a map import or a clear.
 */
#include "ui/tuningeditor/TuningImportComponent.h"

#include "data/DataChangeBroadcaster.h"
#include "file/ScalaDataImporter.h"
#include "file/TuneMapState.h"
#include "ui/AlertOverOpenDialog.h"
#include "ui/CDWXResource.h"
#include "ui/DialogWidgetStyle.h"
#include "ui/ProgramDialog.h"

TuningImportComponent::ImportAction TuningImportComponent::makeScalaImport(const x58316_data::UserTuning& target,
                                                                          FileChoice chooseFile)
{
    // The lambda captures target by value, so it holds its own copy of the tuning rather than the
    // caller's reference.
    return [target, chooseFile = std::move(chooseFile)] {
        const auto file = chooseFile();
        // A default File means the user chose nothing. That answers noError, so a cancelled choice
        // shows no alert but still triggers the data-change broadcast in runImport.
        if (file == juce::File())
            return file::ReadError::noError;
        return x58316_file::ScalaDataImporter(target).read(file);
    };
}

TuningImportComponent::ImportAction TuningImportComponent::makeMapImport(FileChoice chooseFile)
{
    return [chooseFile = std::move(chooseFile)] {
        const auto file = chooseFile();
        if (file == juce::File())
            return file::ReadError::noError;
        return x58316_file::readTuneMapFile(file);
    };
}

TuningImportComponent::TuningImportComponent(ImportAction scalaAction, ImportAction mapAction)
    : importScala(std::move(scalaAction)),
      importMap(std::move(mapAction)),
      mapCaption(std::make_unique<juce::Label>("new label", juce::translate("Map File"))),
      scalaCaption(std::make_unique<juce::Label>("new label", juce::translate("Scala File"))),
      scalaImportButton(std::make_unique<juce::TextButton>("new button")),
      mapImportButton(std::make_unique<juce::TextButton>("new button")),
      mapFileLabel(std::make_unique<juce::Label>("new label", juce::String())),
      clearButton(std::make_unique<juce::TextButton>("new button")),
      okButton(std::make_unique<juce::TextButton>("new button"))
{
    // The three labels share the dialog style with black text; only the file-name label then gets
    // a white box with an outline.
    for (auto* label : { mapCaption.get(), scalaCaption.get(), mapFileLabel.get() })
    {
        addAndMakeVisible(*label);
        ui::styleDialogLabel(*label);
        label->setColour(juce::Label::textColourId, juce::Colours::black);
    }
    mapFileLabel->setColour(juce::Label::backgroundColourId, juce::Colours::white);
    mapFileLabel->setColour(juce::Label::outlineColourId, juce::Colours::black);

    mapCaption->setBounds(24, 24, 64, 24);
    scalaCaption->setBounds(24, 65, 64, 24);
    mapFileLabel->setBounds(200, 24, 160, 24);

    addAndMakeVisible(*scalaImportButton);
    scalaImportButton->setButtonText("import");
    scalaImportButton->setBounds(96, 65, 88, 24);
    addAndMakeVisible(*mapImportButton);
    mapImportButton->setButtonText("import");
    mapImportButton->setBounds(96, 24, 88, 24);
    addAndMakeVisible(*clearButton);
    clearButton->setButtonText("clear");
    clearButton->setBounds(376, 24, 62, 24);
    addAndMakeVisible(*okButton);
    okButton->setButtonText(juce::translate("OK"));
    okButton->setBounds(368, 112, 94, 24);
    for (auto* button : { scalaImportButton.get(), mapImportButton.get(), clearButton.get(), okButton.get() })
        button->addListener(this);

    // These resource strings replace the plain "import" and "clear" texts set above.
    scalaImportButton->setButtonText(CDWXResource::getString("CommonImport"));
    mapImportButton->setButtonText(CDWXResource::getString("CommonImport"));
    clearButton->setButtonText(CDWXResource::getString("CommonClr"));

    setLookAndFeel(&lookAndFeel);
    setSize(470, 144);
    // Queues the first refresh of the map-file label, which runs once the message loop gets to it.
    triggerAsyncUpdate();
}

TuningImportComponent::~TuningImportComponent()
{
    // A queued label refresh must not run after destruction, and the look and feel is detached
    // before the member it points to is destroyed.
    cancelPendingUpdate();
    setLookAndFeel(nullptr);
}

void TuningImportComponent::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colours::white);
}

void TuningImportComponent::resized() {}

void TuningImportComponent::buttonClicked(juce::Button* button)
{
    if (button == scalaImportButton.get())
    {
        runImport(importScala);
    }
    else if (button == mapImportButton.get())
    {
        // Only the map import and the clear change which map is in effect, so only they refresh
        // the label at once instead of waiting for an asynchronous update.
        runImport(importMap);
        handleAsyncUpdate();
    }
    else if (button == clearButton.get())
    {
        x58316_file::clearTuneMap();
        handleAsyncUpdate();
    }
    else if (button == okButton.get())
    {
        // OK ends the enclosing dialog with result 1.
        ui::closeEnclosingDialog(*this, 1);
    }
}

void TuningImportComponent::handleAsyncUpdate()
{
    mapFileLabel->setText(x58316_file::tuneMapFileName, juce::dontSendNotification);
}

void TuningImportComponent::runImport(const ImportAction& action)
{
    // An empty action does nothing: no file choice, no broadcast and no alert.
    if (!action)
        return;
    const auto result = action();
    if (result == file::ReadError::noError)
    {
        // On success, including a cancelled file choice, observers learn asynchronously that the
        // data changed.
        data::DataChangeBroadcaster::getInstance()->triggerAsyncUpdate();
        return;
    }
    // This dialog is modal, so the usual alert would refuse to show; the
    // failure is shown over it instead.
    ui::showAlertOverOpenDialog(CDWXResource::getString("CommonErrorDialogTitle"),
                                CDWXResource::getString(file::getReadErrorKey(result)));
}
