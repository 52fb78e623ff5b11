#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

#include "data/DataChangeBroadcaster.h"
#include "ui/ImageTextButton.h"
#include "ui/tuningeditor/KbdDisplayComponent.h"
#include "ui/tuningeditor/KbdDisplayComponentListener.h"
#include "ui/tuningeditor/KbdGuidDisplayComponent.h"
#include "ui/tuningeditor/KbdGuidDisplayComponentListener.h"
#include "ui/tuningeditor/KeyboardPictures.h"
#include "ui/tuningeditor/OctGuidDisplayComponent.h"
#include "ui/tuningeditor/TuningSlider.h"

namespace x58316_midi
{
class NoteOnOffReceiver;
}

// The MICROTUNING page: edits the six user scales and six user octaves of
// the library through the tuning edit buffers. Two rows of selector buttons
// choose the tuning; twelve note and twelve cent sliders on a drawn octave
// show an octave, or one 12-note page of a scale chosen with the page cells
// or the arrow keys; guides mark the keys held on the instrument.
//
// Looking never changes a tuning: sliders are loaded without notification,
// only the entry the user moves is written into the edit buffer, and each
// finished edit is one undoable step ("PasteTuneScale" or "PasteTuneOct").
// A drag released where it began leaves nothing behind.
//
// Message thread only. Needs the data centre and the application undo
// manager; listens to the device manager's port for notes when a device
// manager exists.
class TuningEditComponent : public juce::Component,
                            public KbdDisplayComponentListener,
                            public juce::AsyncUpdater,
                            public data::DataChangeObserver,
                            public KbdGuidDisplayComponentListener,
                            public juce::Slider::Listener,
                            public juce::ChangeListener,
                            public juce::KeyListener,
                            public juce::Button::Listener
{
public:
    static constexpr int pageWidth = 790, pageHeight = 450;
    static constexpr int numSlots = 12;
    static constexpr int numSelectors = 6;
    static constexpr int microtuningTabIndex = 1;

    TuningEditComponent();
    ~TuningEditComponent() override;

    // WRITE, RECEIVE and TEMPLATE trigger their commands through this
    // manager, which must outlive the page.
    void bindCommands(juce::ApplicationCommandManager& commandManager);

    // Makes user tuning `index` the one edited: 0-5 user octave 1-6, 6-11
    // user scale 1-6. Reloads the edit buffer from the library.
    void selectTuning(int index);

    // Writes the edit buffer into the library's tuning when it differs from
    // it; while live transmission is on, the tuning also goes to the
    // instrument.
    void commitEditedTuning();

    void paint(juce::Graphics&) override;
    void resized() override;

    void changeListenerCallback(juce::ChangeBroadcaster* source) override;
    void dataChanged() override;
    void pageSelected(int page) override;
    void guideNoteChanged(int note) override;
    void sliderValueChanged(juce::Slider* slider) override;
    void sliderDragEnded(juce::Slider* slider) override;
    bool keyPressed(const juce::KeyPress& key, juce::Component* originatingComponent) override;
    void buttonClicked(juce::Button* button) override;
    void handleAsyncUpdate() override;

    // For the owner and for tests.
    TuningEditor::Slider& getNoteSlider(int slot) { return noteSliders[(size_t) slot]; }
    TuningEditor::Slider& getCentSlider(int slot) { return centSliders[(size_t) slot]; }
    juce::Button& getScaleButton(int n) { return scaleButtons[(size_t) n]; }
    juce::Button& getOctaveButton(int n) { return octaveButtons[(size_t) n]; }
    juce::Button& getInitializeButton() { return initializeButton; }
    juce::Button& getWriteButton() { return writeButton; }
    juce::Button& getReceiveButton() { return receiveButton; }
    juce::Button& getTemplateButton() { return templateButton; }
    KbdDisplayComponent& getPageCell(int page) { return *pageCells[(size_t) page]; }
    juce::Label& getOctaveLabel(int page) { return octaveLabels[(size_t) page]; }
    x58316_midi::NoteOnOffReceiver* getNoteReceiver() const noexcept { return noteReceiver.get(); }

private:
    void configureCommandButton(ui::ImageTextButton& button, const char* text, int x, int y);
    void setSliderRanges();
    void loadSliders();
    void showSlot(int slot, bool hasNote);
    void updateSelectorImages();
    void updateOctaveLabels();
    void clearPlayedNoteClassesAndRepaint();
    void repaintAllGuides();

    // Which slider this is: its slot, and whether it is a cent slider.
    bool findSlot(juce::Slider* slider, int& slot, bool& isCentSlider) const;
    // Writes the user's value of the slot's slider into the edit buffer;
    // false for an empty slot.
    bool writeSliderEdit(int slot, bool isCentSlider);
    // Puts the library's entry of the slot back into the edit buffer.
    void restoreSlotFromLibrary(int slot);
    void performEditAction();
    void initializeTuning();
    // Loads the edit buffer from the library's tuning of the selection and
    // remembers which version of it the buffer holds.
    void loadEditBuffer();

    // The hash of the library's tuning that the edit buffer was loaded from
    // or last committed to. When the library's tuning no longer has it (a
    // file was opened or a library received meanwhile), the buffer is stale
    // and is loaded again instead of being committed over the new data.
    juce::String bufferSourceHash;

    ui::ImageTextButton writeButton { "new button" };
    ui::ImageTextButton receiveButton { "new button" };
    ui::ImageTextButton initializeButton { "new button" };
    std::array<ui::ImageTextButton, numSelectors> scaleButtons {
        ui::ImageTextButton("new button"), ui::ImageTextButton("new button"), ui::ImageTextButton("new button"),
        ui::ImageTextButton("new button"), ui::ImageTextButton("new button"), ui::ImageTextButton("new button")
    };
    std::array<ui::ImageTextButton, numSelectors> octaveButtons {
        ui::ImageTextButton("new button"), ui::ImageTextButton("new button"), ui::ImageTextButton("new button"),
        ui::ImageTextButton("new button"), ui::ImageTextButton("new button"), ui::ImageTextButton("new button")
    };
    std::array<TuningEditor::Slider, numSlots> noteSliders;
    std::array<TuningEditor::Slider, numSlots> centSliders;
    std::array<juce::Label, 11> octaveLabels;
    ui::ImageTextButton templateButton { "new button" };
    std::array<std::unique_ptr<KbdDisplayComponent>, 11> pageCells;
    std::array<std::unique_ptr<OctGuidDisplayComponent>, 12> octaveGuides;
    std::array<std::unique_ptr<KbdGuidDisplayComponent>, 128> noteGuides;

    x58316_ui::KeyboardPicturesOnDemand pictures;
    juce::Image upImage, pressedImage;

    // The note value each slot's entry really has, which its note slider may
    // only show clamped to its range.
    std::array<int, numSlots> slotNoteValues {};

    std::unique_ptr<x58316_midi::NoteOnOffReceiver> noteReceiver;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(TuningEditComponent)
};
