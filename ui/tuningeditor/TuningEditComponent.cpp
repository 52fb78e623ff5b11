/*
 * Builds and drives the tuning editor page: six user-scale and six user-octave selector buttons,
 * twelve pairs of note and cent sliders over a keyboard picture, eleven page cells with note
 * guides, twelve octave guides and the command buttons. Slider edits go into the shared edit
 * buffer of the selected user scale or user octave through the tuningslider mapping. A finished
 * drag commits that buffer as an undo step. bufferSourceHash records which library contents the
 * buffer was loaded from, so commitEditedTuning reloads instead of writing over a library that
 * changed since. Most refreshes are deferred through triggerAsyncUpdate, whose handler repaints
 * the cells, reloads sliders and labels, and commits when tuningRefreshCommits is set.
 */
#include "ui/tuningeditor/TuningEditComponent.h"

#include <cmath>
#include <cstring>

#include "data/CurrentDataHandOver.h"
#include "data/CurrentTuneOctData.h"
#include "data/CurrentTuneScaleData.h"
#include "data/DataCenter.h"
#include "data/TuningEditState.h"
#include "menu/CommandIds.h"
#include "midi/MidiDeviceManager.h"
#include "midi/NoteOnOffReceiver.h"
#include "ui/BundleImage.h"
#include "ui/FontLibrary.h"
#include "ui/tuningeditor/TuningEditorState.h"
#include "ui/tuningeditor/TuningSliderMapping.h"

namespace
{
namespace mapping = x58316_ui::tuningslider;

constexpr int keyboardLeft = 113;
// The x of each of the six selector columns; the last column, 579, also holds the command buttons.
constexpr int selectorX[6] = { 113, 206, 299, 393, 486, 579 };
constexpr int scaleButtonY = 40, octaveButtonY = 104;
constexpr int buttonWidth = 80, buttonHeight = 24;
constexpr int cellY = 364, labelY = 385;
constexpr int octaveGuideY = 163;

// Where a slot's note and cent sliders sit, and whether the slot lies on a black key; a black key
// gets white slider text.
struct SlotLayout
{
    int noteX, noteY, centX, centY;
    bool blackKey;
};

// Slots in semitone order from C. Each cent slider is 3 pixels right of and 32 pixels above its
// note slider, and black-key slots sit 80 pixels higher.
constexpr SlotLayout slotLayout[12] = {
    { 127, 320, 130, 288, false }, { 152, 240, 155, 208, true },  { 191, 320, 194, 288, false },
    { 230, 240, 233, 208, true },  { 255, 320, 258, 288, false }, { 319, 320, 322, 288, false },
    { 344, 240, 347, 208, true },  { 383, 320, 386, 288, false }, { 415, 240, 418, 208, true },
    { 447, 320, 450, 288, false }, { 486, 240, 489, 208, true },  { 511, 320, 514, 288, false },
};
constexpr int noteSliderWidth = 38, centSliderWidth = 32, sliderHeight = 18;
constexpr int firstSlotOfLastPageGap = 8; // slots 8-11 have no note on the last scale page

// A light overlay with low alpha, drawn over the command buttons when hovered or pressed.
constexpr juce::uint32 overlayColour = 0x25e4e4e4;
constexpr juce::uint32 highlightColour = 0xff808080;
// Fully transparent, so a slot without a note shows no text or outline.
constexpr juce::uint32 invisibleColour = 0x00ffffff;
constexpr juce::uint32 fadedLabelColour = 0x80ffffff;

juce::Colour keyTextColour(int slot)
{
    return slotLayout[slot].blackKey ? juce::Colours::white : juce::Colours::black;
}

// Cuts toward zero: 3.7 gives 3 and -3.7 gives -3.
int truncated(double value)
{
    return (int) std::trunc(value);
}

// The edit buffer of whichever kind is selected, seen as TuneNote entries, with its carry-flag
// table and whether it is an octave.
mapping::EditedTuning editedTuning()
{
    if (x58316_data::isUserOctaveSelected())
        return { reinterpret_cast<x58316_data::TuneNote*>(x58316_data::editTuneOctNotes),
                 x58316_ui::octaveNoteCarryFlags, true };
    return { reinterpret_cast<x58316_data::TuneNote*>(x58316_data::editTuneScaleNotes),
             x58316_ui::scaleNoteCarryFlags, false };
}

// Compared with bufferSourceHash to find out whether the library copy changed since the buffer was
// loaded.
const juce::String& libraryHashOfSelection()
{
    auto& library = x58316_data::DataCenter::getInstance()->getLibraryData();
    if (x58316_data::isUserOctaveSelected())
        return library.getTuneOctData(x58316_data::selectedUserOctaveIndex()).hash;
    return library.getTuneScaleData(x58316_data::selectedUserScaleIndex()).hash;
}

// The library's bytes of the selection, tuneNoteSize bytes per entry: note, high cent part, low
// cent part.
const uint8_t* libraryNotesOfSelection()
{
    auto& library = x58316_data::DataCenter::getInstance()->getLibraryData();
    if (x58316_data::isUserOctaveSelected())
        return library.getTuneOctData(x58316_data::selectedUserOctaveIndex()).getNoteBytes();
    return library.getTuneScaleData(x58316_data::selectedUserScaleIndex()).getNoteBytes();
}
} // namespace

TuningEditComponent::TuningEditComponent()
    : upImage(ui::loadBundleImage(ui::buttonFaceImageName)),
      pressedImage(ui::loadBundleImage(ui::buttonFaceLitImageName))
{
    // Only INITIALIZE is handled here; WRITE, RECEIVE and TEMPLATE act through commands once
    // bindCommands has run.
    configureCommandButton(writeButton, "WRITE", 579, 198);
    configureCommandButton(receiveButton, "RECEIVE", 579, 163);
    configureCommandButton(initializeButton, "INITIALIZE", 579, 286);
    initializeButton.addListener(this);

    for (int n = 0; n < numSelectors; ++n)
        for (auto* row : { &scaleButtons, &octaveButtons })
        {
            // Selector n appears in both rows, labelled n + 1.
            auto& button = (*row)[(size_t) n];
            button.setButtonText(juce::translate(juce::String(n + 1)));
            button.setImages(false, true, false, upImage, 1.0f, {}, upImage, 1.0f, {}, pressedImage, 1.0f, {});
            button.setBounds(selectorX[n], row == &scaleButtons ? scaleButtonY : octaveButtonY, buttonWidth,
                             buttonHeight);
            // Buttons take no focus, so the arrow keys stay with the page.
            button.setWantsKeyboardFocus(false);
            button.addListener(this);
            addAndMakeVisible(button);
        }

    auto setUpSlider = [this](TuningEditor::Slider& slider, int slot, juce::Slider::SliderStyle style,
                              juce::Rectangle<int> bounds, bool ownHighlight) {
        slider.setSliderStyle(style);
        slider.setTextBoxStyle(juce::Slider::TextBoxAbove, false, 80, 20);
        slider.setTextBoxIsEditable(true);
        slider.setSliderSnapsToMousePosition(false);
        slider.setColour(juce::Slider::textBoxTextColourId, keyTextColour(slot));
        slider.setColour(juce::Slider::textBoxOutlineColourId, keyTextColour(slot));
        if (ownHighlight)
            slider.setColour(juce::Slider::textBoxHighlightColourId, juce::Colour(highlightColour));
        slider.setBounds(bounds);
        slider.addListener(this);
        addAndMakeVisible(slider);
    };
    for (int k = 0; k < numSlots; ++k)
    {
        const auto& layout = slotLayout[k];
        // A starting range only; setSliderRanges replaces it later in the constructor.
        noteSliders[(size_t) k].setRange(0.0, 127.0, 1.0);
        setUpSlider(noteSliders[(size_t) k], k, juce::Slider::LinearBarVertical,
                    { layout.noteX, layout.noteY, noteSliderWidth, sliderHeight }, true);
    }
    for (int k = 0; k < numSlots; ++k)
    {
        const auto& layout = slotLayout[k];
        // Cents run from -50 to 49 in whole steps.
        centSliders[(size_t) k].setRange(-50.0, 49.0, 1.0);
        // The D cent slider keeps the default highlight.
        setUpSlider(centSliders[(size_t) k], k, juce::Slider::LinearVertical,
                    { layout.centX, layout.centY, centSliderWidth, sliderHeight }, k != 2);
    }

    const auto labelFont = juce::Font(juce::Font::getDefaultSansSerifFontName(), 11.0f, juce::Font::plain);
    for (int i = 0; i < (int) octaveLabels.size(); ++i)
    {
        auto& label = octaveLabels[(size_t) i];
        // Label 0 reads "C-1" and label i reads "C " followed by i - 1; label 3 reads "C 2" at x
        // 113 + 126, under its 42-pixel page cell.
        label.setText(i == 0 ? "C-1" : "C " + juce::String(i - 1), juce::dontSendNotification);
        label.setFont(labelFont);
        label.setJustificationType(juce::Justification::centredLeft);
        label.setEditable(false, false, false);
        label.setBounds(keyboardLeft + 42 * i, labelY, 27, 15);
        addAndMakeVisible(label);
    }

    configureCommandButton(templateButton, "TEMPLATE", 579, 325);

    for (int i = 0; i < (int) pageCells.size(); ++i)
    {
        auto cell = std::make_unique<KbdDisplayComponent>();
        cell->setPageIndex(i);
        cell->setSize(KbdDisplayComponent::cellWidth, KbdDisplayComponent::cellHeight);
        cell->setName("Kbd :" + juce::String(i));
        cell->addListener(this);
        addAndMakeVisible(*cell);
        pageCells[(size_t) i] = std::move(cell);
    }
    // Guides: markers only, over the large keyboard and over the page cells.
    auto makeGuides = [this](auto& guides, auto setIndex, const char* namePrefix, int width, int height) {
        for (int i = 0; i < (int) guides.size(); ++i)
        {
            // The guide type is taken from the array's unique_ptr element type, so one lambda
            // builds both kinds; setIndex is a member-function pointer called with the guide's
            // index.
            auto guide = std::make_unique<typename std::decay_t<decltype(guides[0])>::element_type>();
            ((*guide).*setIndex)(i);
            guide->setSize(width, height);
            guide->setName(namePrefix + juce::String(i));
            addAndMakeVisible(*guide);
            guides[(size_t) i] = std::move(guide);
        }
    };
    // Octave guides get note classes 0 to 11; note guides get note numbers, one per array element.
    makeGuides(octaveGuides, &OctGuidDisplayComponent::setNoteClass, "KbdGuid :", OctGuidDisplayComponent::guideWidth, OctGuidDisplayComponent::guideHeight);
    makeGuides(noteGuides, &KbdGuidDisplayComponent::setNoteNumber, "OctGuid :", KbdGuidDisplayComponent::guideWidth, KbdGuidDisplayComponent::guideHeight);

    // The sliders lie above the octave guides, the cells below the note guides.
    for (auto& cell : pageCells)
        cell->toBack();
    for (auto& slider : noteSliders)
        slider.toFront(false);
    for (auto& slider : centSliders)
        slider.toFront(false);

    // The page hears its own key presses, which it needs for the arrow keys of keyPressed.
    addKeyListener(this);
    setWantsKeyboardFocus(true);
    setSize(pageWidth, pageHeight);

    data::DataChangeBroadcaster::getInstance()->addListener(this);
    // The page opens on the first user scale.
    x58316_data::selectedTuningIndex = x58316_data::firstUserScaleTuningIndex;
    // Called only so that the CurrentTuneOctData instance exists from construction.
    x58316_data::CurrentTuneOctData::getInstance();
    loadEditBuffer();
    setSliderRanges();
    updateSelectorImages();
    // The sliders are first filled by the asynchronous handler.
    triggerAsyncUpdate();

    // The receiver gets the MIDI device manager's port when the manager exists, and null
    // otherwise.
    noteReceiver = std::make_unique<x58316_midi::NoteOnOffReceiver>(
        midi::MidiDeviceManager::hasInstance() ? &midi::MidiDeviceManager::getInstance()->port : nullptr);
    noteReceiver->addListener(this);
}

TuningEditComponent::~TuningEditComponent()
{
    // Note callbacks stop before the pending update and the data listener go, so none reaches a
    // page being destroyed.
    noteReceiver->removeListener(this);
    noteReceiver.reset();
    cancelPendingUpdate();
    if (data::DataChangeBroadcaster::hasInstance())
        data::DataChangeBroadcaster::getInstance()->removeListener(this);
    removeKeyListener(this);
}

// Gives a command button the shared face images with the overlay on hover and press. The template
// button alone can still take focus.
void TuningEditComponent::configureCommandButton(ui::ImageTextButton& button, const char* text, int x, int y)
{
    button.setButtonText(juce::translate(text));
    button.setImages(false, true, false, upImage, 1.0f, {}, upImage, 1.0f, juce::Colour(overlayColour),
                     pressedImage, 1.0f, juce::Colour(overlayColour));
    button.setTextFont(ui::FontLibrary::getInstance()->getFont("HeaderModeButton"));
    button.setTextColour(juce::Colours::white);
    button.setBounds(x, y, buttonWidth, buttonHeight);
    if (&button != &templateButton)
        button.setWantsKeyboardFocus(false);
    addAndMakeVisible(button);
}

// The false means no tooltip is generated from the command.
void TuningEditComponent::bindCommands(juce::ApplicationCommandManager& commandManager)
{
    writeButton.setCommandToTrigger(&commandManager, x58316_menu::midiWriteTuning, false);
    receiveButton.setCommandToTrigger(&commandManager, x58316_menu::midiReceiveTuning, false);
    templateButton.setCommandToTrigger(&commandManager, x58316_menu::fileTuningTemplate, false);
}

// The index is clamped to 0 to 11, so 14 selects 11. The buffer is loaded before the ranges are
// set, and the async refresh that follows also commits, because tuningRefreshCommits is set.
void TuningEditComponent::selectTuning(int index)
{
    x58316_data::selectedTuningIndex = (uint8_t) juce::jlimit(0, 11, index);
    loadEditBuffer();
    setSliderRanges();
    if (x58316_ui::isUserScaleSelected())
        clearPlayedNoteClassesAndRepaint();
    updateSelectorImages();
    x58316_ui::tuningRefreshCommits = 1;
    triggerAsyncUpdate();
}

// Copies the library's scale or octave into its edit buffer and records the hash it came from.
void TuningEditComponent::loadEditBuffer()
{
    if (x58316_ui::isUserScaleSelected())
        x58316_data::CurrentTuneScaleData::getInstance()->loadTuneScale(x58316_data::selectedUserScaleIndex());
    else
        x58316_data::CurrentTuneOctData::getInstance()->loadTuneOct(x58316_data::selectedUserOctaveIndex());
    bufferSourceHash = libraryHashOfSelection();
}

// If the library changed since loading, the buffer is reloaded and not written back. Otherwise a
// buffer that differs is written to the tuning list and the hash is renewed. An unchanged buffer
// is queued for sending when live transmission is on.
void TuningEditComponent::commitEditedTuning()
{
    if (libraryHashOfSelection() != bufferSourceHash)
    {
        selectTuning(x58316_data::selectedTuningIndex);
        return;
    }

    const bool octave = x58316_data::isUserOctaveSelected();
    const auto* buffer = octave ? x58316_data::editTuneOctNotes : x58316_data::editTuneScaleNotes;
    const int size = octave ? x58316_data::TuneOctData::notesSize : x58316_data::TuneScaleData::notesSize;
    const auto* stored = libraryNotesOfSelection();

    bool unchanged = true;
    // Only the low 7 bits count: 0x85 and 0x05 are equal. The loop stops at the first difference.
    for (int i = 0; i < size && unchanged; ++i)
        unchanged = (buffer[i] & 0x7f) == (stored[i] & 0x7f);

    auto& library = x58316_data::DataCenter::getInstance()->getLibraryData();
    if (! unchanged)
    {
        if (octave)
            x58316_data::CurrentTuneOctData::setTuneOctToTuningList(x58316_data::selectedUserOctaveIndex());
        else
            x58316_data::CurrentTuneScaleData::setTuneScaleToTuningList(x58316_data::selectedUserScaleIndex());
        bufferSourceHash = libraryHashOfSelection();
    }
    else if (x58316_data::tuningLiveTransmitEnabled != 0)
    {
        if (octave)
            x58316_data::CurrentDataHandOver::queueCurrentTuneOct(
                library.getTuneOctData(x58316_data::selectedUserOctaveIndex()));
        else
            x58316_data::CurrentDataHandOver::queueCurrentTuneScale(
                library.getTuneScaleData(x58316_data::selectedUserScaleIndex()));
    }
}

void TuningEditComponent::paint(juce::Graphics& g)
{
    g.setOpacity(1.0f);
    // The background is drawn at about half size with its aspect kept, centred in the 545 x 349
    // area at x 113.
    g.drawImage(pictures->pageBackground, juce::Rectangle<float>(113.0f, 0.0f, 545.0f, 349.0f),
                juce::RectanglePlacement::centred);
}

void TuningEditComponent::resized()
{
    // Cells are laid left to right from x 113 at their own width, so cell i starts at 113 + 42 i.
    int x = keyboardLeft;
    for (auto& cell : pageCells)
    {
        cell->setTopLeftPosition(x, cellY);
        x += cell->getWidth();
    }
    for (auto& guide : octaveGuides)
        guide->setTopLeftPosition(keyboardLeft, octaveGuideY);
    for (int n = 0; n < (int) noteGuides.size(); ++n)
    {
        // Note n lies on cell n / 12: note 60 is at x 113 + 210. Bringing the guide to the front
        // keeps it over its cell.
        noteGuides[(size_t) n]->setTopLeftPosition(keyboardLeft + 42 * (n / 12), cellY);
        noteGuides[(size_t) n]->toFront(false);
    }
}

void TuningEditComponent::changeListenerCallback(juce::ChangeBroadcaster* source)
{
    auto* bar = dynamic_cast<juce::TabbedButtonBar*>(source);
    // Only a switch of a tab bar to the microtuning tab counts; every other change source is
    // ignored.
    if (bar == nullptr || bar->getCurrentTabIndex() != microtuningTabIndex)
        return;

    // Turns live transmission on, sends or saves the buffer, then clears stale played-note marks.
    x58316_data::tuningLiveTransmitEnabled = 1;
    commitEditedTuning();
    if (x58316_ui::isUserScaleSelected())
        x58316_ui::clearPlayedNoteClasses();
    x58316_ui::clearPlayedNotes();
    repaintAllGuides();
    if (isShowing())
        grabKeyboardFocus(); // for the arrow keys
}

void TuningEditComponent::dataChanged()
{
    // Any library change reloads the selected tuning and so drops its unsaved buffer state.
    selectTuning(x58316_data::selectedTuningIndex);
}

// The cell has already moved tuningScalePage, so only the display follows here.
void TuningEditComponent::pageSelected(int)
{
    for (auto& cell : pageCells)
        cell->repaint();
    setSliderRanges();
    loadSliders();
    updateOctaveLabels();
    if (x58316_ui::isUserScaleSelected())
        clearPlayedNoteClassesAndRepaint();
    if (isShowing())
        grabKeyboardFocus();
}

void TuningEditComponent::guideNoteChanged(int note)
{
    // Note 61 repaints octave guide 1 and note guide 61.
    octaveGuides[(size_t) (note % 12)]->repaint();
    noteGuides[(size_t) (note & 0x7f)]->repaint();
}

// Finds the slot of a slider and which of its two sliders it is; false for any other slider.
bool TuningEditComponent::findSlot(juce::Slider* slider, int& slot, bool& isCentSlider) const
{
    for (int k = 0; k < numSlots; ++k)
    {
        if (slider == &noteSliders[(size_t) k] || slider == &centSliders[(size_t) k])
        {
            slot = k;
            isCentSlider = slider == &centSliders[(size_t) k];
            return true;
        }
    }
    return false;
}

// A negative entry means the slot has no note on this page, and nothing is written. A cent edit
// reuses the slot's stored note value; a note edit stores the new note and keeps the current
// cents.
bool TuningEditComponent::writeSliderEdit(int slot, bool isCentSlider)
{
    const auto tuning = editedTuning();
    const int entry = mapping::entryOfSlot(tuning.octave, x58316_ui::tuningScalePage, slot);
    if (entry < 0)
        return false;

    const int cents = truncated(centSliders[(size_t) slot].getValue());
    if (isCentSlider)
    {
        mapping::writeCents(tuning, entry, cents, slotNoteValues[(size_t) slot]);
    }
    else
    {
        slotNoteValues[(size_t) slot] = truncated(noteSliders[(size_t) slot].getValue());
        mapping::writeNote(tuning, entry, slotNoteValues[(size_t) slot], cents);
    }
    x58316_ui::tuningSliderEditPending = 1;
    return true;
}

// Puts the library's 7-bit bytes back into the buffer entry and recomputes its carry flag and the
// slot's note value. The sliders are reloaded by the async update that sliderDragEnded then
// triggers.
void TuningEditComponent::restoreSlotFromLibrary(int slot)
{
    const auto tuning = editedTuning();
    const int entry = mapping::entryOfSlot(tuning.octave, x58316_ui::tuningScalePage, slot);
    if (entry < 0)
        return;
    const auto* stored = libraryNotesOfSelection() + entry * x58316_data::tuneNoteSize;
    auto& target = tuning.entries[entry];
    target.note = stored[0] & 0x7f;
    target.centH = stored[1] & 0x7f;
    target.centL = stored[2] & 0x7f;
    const auto shown = mapping::slidersOfEntry(target, tuning.octave);
    tuning.carryFlags[entry] = shown.carry ? 1 : 0;
    slotNoteValues[(size_t) slot] = shown.noteValue;
}

// Every move writes to the buffer at once; committing waits for the end of the drag.
void TuningEditComponent::sliderValueChanged(juce::Slider* slider)
{
    int slot = 0;
    bool isCentSlider = false;
    if (findSlot(slider, slot, isCentSlider))
        writeSliderEdit(slot, isCentSlider);
}

void TuningEditComponent::sliderDragEnded(juce::Slider* slider)
{
    int slot = 0;
    bool isCentSlider = false;
    if (! findSlot(slider, slot, isCentSlider))
        return;

    auto& moved = isCentSlider ? centSliders[(size_t) slot] : noteSliders[(size_t) slot];
    // A drag that ended on its starting whole value is not committed, but any buffer writes made
    // during it are taken back from the library.
    if (truncated(moved.getValue()) != truncated(moved.getValueAtMouseDown()))
    {
        if (writeSliderEdit(slot, isCentSlider))
            performEditAction();
    }
    else if (x58316_ui::tuningSliderEditPending != 0)
    {
        // The drag came back to where it began: nothing of it stays.
        restoreSlotFromLibrary(slot);
    }

    // Clearing the flag before the update keeps each finished drag to one refresh.
    if (x58316_ui::tuningSliderEditPending != 0)
    {
        x58316_ui::tuningSliderEditPending = 0;
        triggerAsyncUpdate();
    }
}

void TuningEditComponent::performEditAction()
{
    if (x58316_ui::isUserScaleSelected())
        x58316_data::CurrentTuneScaleData::commitEditBufferAsUndoStep();
    else
        x58316_data::CurrentTuneOctData::commitEditBufferAsUndoStep();
    // Renews the hash after the commit, so the next commitEditedTuning does not take the page's
    // own change for an outside change and reload.
    bufferSourceHash = libraryHashOfSelection();
}

bool TuningEditComponent::keyPressed(const juce::KeyPress& key, juce::Component*)
{
    // Arrow keys page only while the page shows and a user scale is selected; unhandled keys
    // return false so others get them.
    if (! isShowing() || ! x58316_ui::isUserScaleSelected())
        return false;
    const auto code = key.getKeyCode();
    if (code != juce::KeyPress::leftKey && code != juce::KeyPress::rightKey)
        return false;
    if (key.getModifiers().isAnyModifierKeyDown())
        return false;

    const int step = code == juce::KeyPress::leftKey ? -1 : 1;
    // Clamped at both ends: left on page 0 stays on page 0.
    x58316_ui::tuningScalePage =
        (uint8_t) juce::jlimit(0, x58316_ui::numScalePages - 1, (int) x58316_ui::tuningScalePage + step);
    triggerAsyncUpdate();
    return true;
}

void TuningEditComponent::buttonClicked(juce::Button* button)
{
    if (button == &initializeButton)
    {
        initializeTuning();
        triggerAsyncUpdate();
        return;
    }
    for (int n = 0; n < numSelectors; ++n)
    {
        // Scale button n selects n + firstUserScaleTuningIndex, and octave button n selects n.
        if (button == &scaleButtons[(size_t) n])
            selectTuning(n + x58316_data::firstUserScaleTuningIndex);
        else if (button == &octaveButtons[(size_t) n])
            selectTuning(n);
    }
}

void TuningEditComponent::initializeTuning()
{
    // An octave gets the default octave. A scale gets template 0 and is then announced as changed.
    if (x58316_data::isUserOctaveSelected())
    {
        x58316_data::CurrentTuneOctData::getInstance()->pasteDefaultTuneOct();
        return;
    }
    auto* scale = x58316_data::CurrentTuneScaleData::getInstance();
    scale->pasteTuningTemplate(0);
    scale->changed();
}

void TuningEditComponent::handleAsyncUpdate()
{
    for (auto& cell : pageCells)
        cell->repaint();
    loadSliders();
    updateOctaveLabels();
    // Commits only when tuningRefreshCommits is set, which selectTuning sets.
    if (x58316_ui::tuningRefreshCommits != 0)
        commitEditedTuning();
}

void TuningEditComponent::setSliderRanges()
{
    const bool octave = x58316_data::isUserOctaveSelected();
    for (auto& slider : noteSliders)
    {
        // Octave sliders show offsets and scale sliders show note numbers, each with the mapping's
        // range.
        slider.setNoteTextMode(octave ? TuningEditor::octaveOffsetText : TuningEditor::noteNumberText);
        if (octave)
            slider.setRange(mapping::lowestOctaveOffset, mapping::highestOctaveOffset, 1.0);
        else
            slider.setRange(mapping::lowestScaleNote, mapping::highestScaleNote, 1.0);
    }
}

void TuningEditComponent::loadSliders()
{
    const auto tuning = editedTuning();
    for (int k = 0; k < numSlots; ++k)
    {
        const int entry = mapping::entryOfSlot(tuning.octave, x58316_ui::tuningScalePage, k);
        // A slot with no entry on this page is zeroed without notification and hidden.
        if (entry < 0)
        {
            centSliders[(size_t) k].setValue(0.0, juce::dontSendNotification);
            noteSliders[(size_t) k].setValue(0.0, juce::dontSendNotification);
            slotNoteValues[(size_t) k] = 0;
            showSlot(k, false);
            continue;
        }
        const auto shown = mapping::slidersOfEntry(tuning.entries[entry], tuning.octave);
        // The carry flag is recomputed from the entry, so the flags follow what the sliders show.
        tuning.carryFlags[entry] = shown.carry ? 1 : 0;
        slotNoteValues[(size_t) k] = shown.noteValue;
        centSliders[(size_t) k].setValue(shown.cents, juce::dontSendNotification);
        noteSliders[(size_t) k].setValue(shown.noteValue, juce::dontSendNotification);
        // Only slots from 8 up are shown again here: firstSlotOfLastPageGap marks them as the
        // slots that lose their note on the last scale page.
        if (k >= firstSlotOfLastPageGap)
            showSlot(k, true);
    }
}

void TuningEditComponent::showSlot(int slot, bool hasNote)
{
    // A hidden slot gets transparent text and accepts no mouse or text editing.
    const auto colour = hasNote ? keyTextColour(slot) : juce::Colour(invisibleColour);
    for (auto* slider : { &noteSliders[(size_t) slot], &centSliders[(size_t) slot] })
    {
        slider->setColour(juce::Slider::textBoxTextColourId, colour);
        slider->setColour(juce::Slider::textBoxOutlineColourId, colour);
        slider->setMouseEditingEnabled(hasNote);
        slider->setTextBoxIsEditable(hasNote);
    }
}

void TuningEditComponent::updateSelectorImages()
{
    const int selected = x58316_data::selectedTuningIndex;
    for (int n = 0; n < numSelectors; ++n)
    {
        // The button of the selected tuning gets the pressed face on all three states. Scale
        // buttons are compared with n + 6 and octave buttons with n.
        for (auto [button, index] : { std::pair { &scaleButtons[(size_t) n], n + 6 },
                                      std::pair { &octaveButtons[(size_t) n], n } })
        {
            const auto& image = index == selected ? pressedImage : upImage;
            button->setImages(false, true, true, image, 1.0f, {}, image, 1.0f, {}, image, 1.0f, {});
        }
    }
}

void TuningEditComponent::updateOctaveLabels()
{
    const bool scale = x58316_ui::isUserScaleSelected();
    // Only the label of the page shown is white, and only while a user scale is selected;
    // otherwise every label is faded.
    for (int i = 0; i < (int) octaveLabels.size(); ++i)
        octaveLabels[(size_t) i].setColour(juce::Label::textColourId,
                                           scale && i == x58316_ui::tuningScalePage
                                               ? juce::Colours::white
                                               : juce::Colour(fadedLabelColour));
}

void TuningEditComponent::clearPlayedNoteClassesAndRepaint()
{
    // Clears the played note-class table and repaints the octave guides that draw from it.
    x58316_ui::clearPlayedNoteClasses();
    for (auto& guide : octaveGuides)
        guide->repaint();
}

void TuningEditComponent::repaintAllGuides()
{
    // Repaints every guide after both played-note tables were cleared.
    for (auto& guide : octaveGuides)
        guide->repaint();
    for (auto& guide : noteGuides)
        guide->repaint();
}
