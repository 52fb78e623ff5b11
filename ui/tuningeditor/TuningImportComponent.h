#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

#include "data/UserTuning.h"
#include "file/ReadError.h"
#include "ui/DefaultLookAndFeel.h"

// The content of the tuning import dialog (470 x 144): import a Scala scale
// (".scl") into the user tuning it was opened for, import a keyboard map
// (".kbm") for later Scala imports, see which map is in effect and clear it.
// OK ends the dialog with 1, Escape and the close button with 0. Message
// thread only.
//
// The imports are given as actions, each choosing its file and importing
// it; an action answers noError when it imported or the user chose no file.
// A failure is shown in an alert over this dialog.
class TuningImportComponent : public juce::Component, public juce::AsyncUpdater, public juce::Button::Listener
{
public:
    using ImportAction = std::function<file::ReadError()>;
    // The file the user chose; a default File when they chose none.
    using FileChoice = std::function<juce::File()>;

    // The Scala import of the chosen file into the given user tuning (the
    // one selected when the dialog was asked for).
    static ImportAction makeScalaImport(const x58316_data::UserTuning& target, FileChoice chooseFile);
    // The keyboard map read from the chosen file into the map in effect.
    static ImportAction makeMapImport(FileChoice chooseFile);

    TuningImportComponent(ImportAction importScala, ImportAction importMap);
    ~TuningImportComponent() override;

    void paint(juce::Graphics& g) override;
    void resized() override;
    void buttonClicked(juce::Button* button) override;
    // Shows the name of the keyboard-map file in effect (empty without one).
    void handleAsyncUpdate() override;

    juce::Label& getMapFileLabel() noexcept { return *mapFileLabel; }
    juce::TextButton& getScalaImportButton() noexcept { return *scalaImportButton; }
    juce::TextButton& getMapImportButton() noexcept { return *mapImportButton; }
    juce::TextButton& getClearButton() noexcept { return *clearButton; }
    juce::TextButton& getOkButton() noexcept { return *okButton; }

private:
    void runImport(const ImportAction& action);

    ImportAction importScala;
    ImportAction importMap;
    x58316_ui::DefaultLookAndFeel lookAndFeel;
    std::unique_ptr<juce::Label> mapCaption;
    std::unique_ptr<juce::Label> scalaCaption;
    std::unique_ptr<juce::TextButton> scalaImportButton;
    std::unique_ptr<juce::TextButton> mapImportButton;
    std::unique_ptr<juce::Label> mapFileLabel;
    std::unique_ptr<juce::TextButton> clearButton;
    std::unique_ptr<juce::TextButton> okButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(TuningImportComponent)
};
