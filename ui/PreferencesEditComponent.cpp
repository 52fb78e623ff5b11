/*
 * Builds the preferences dialog's widgets at fixed places, fills them from the shared preferences
 * store, and writes them back only when OK is pressed. The constructor reads the stored flags, the
 * row height and the saved port names. fillPortList keeps its own copy of each list's port names,
 * so storeChoices can turn the selected index back into a name. buttonClicked ends the enclosing
 * dialog with 1 after storeChoices, or with 0 after writing back the row height read at
 * construction. applyConfirmedPreferences is the step that follows a confirmed dialog: it saves
 * the store, applies the ports, rescans in automatic mode and applies the font height.
 */
#include "ui/PreferencesEditComponent.h"

#include "application/ApplicationFonts.h"
#include "application/MidiPortPreferences.h"
#include "application/PreferencesDataChangeBroadcaster.h"
#include "midi/CDWXMidi.h"
#include "midi/MidiDeviceManager.h"
#include "preferences/PreferencesData.h"
#include "preferences/ProgramListHeight.h"
#include "ui/CDWXResource.h"
#include "ui/DialogWidgetStyle.h"
#include "ui/ProgramDialog.h"

namespace
{
namespace prefs = x58316_preferences;

// Every read and write in this file goes through the one shared store; the dialog keeps no copy of
// its own except initialRowHeight.
prefs::PreferencesData& preferences()
{
    return *prefs::PreferencesData::getInstance();
}

} // namespace

PreferencesEditComponent::PreferencesEditComponent()
    : otherGroup(std::make_unique<juce::GroupComponent>("new group", "Misc.")),
      portGroup(std::make_unique<juce::GroupComponent>("new group", "MIDI port")),
      midiInList(std::make_unique<juce::ComboBox>("new combo box")),
      midiOutList(std::make_unique<juce::ComboBox>("new combo box")),
      manualPortsToggle(std::make_unique<juce::ToggleButton>("new toggle button")),
      autoReceiveToggle(std::make_unique<juce::ToggleButton>("new toggle button")),
      writeWarningToggle(std::make_unique<juce::ToggleButton>("new toggle button")),
      midiInLabel(std::make_unique<juce::Label>("new label", "MIDI IN")),
      midiOutLabel(std::make_unique<juce::Label>("new label", "MIDI OUT")),
      cancelButton(std::make_unique<juce::TextButton>("new button")),
      okButton(std::make_unique<juce::TextButton>("new button")),
      sizeLabel(std::make_unique<juce::Label>("new label", "Program list font size")),
      sizeSlider(std::make_unique<juce::Slider>("new slider")),
      sizeValueLabel(std::make_unique<juce::Label>("new label", "3"))
{
    addAndMakeVisible(*otherGroup);
    otherGroup->setBounds(8, 144, 520, 120);
    addAndMakeVisible(*portGroup);
    portGroup->setBounds(8, 8, 520, 136);

    // Both port lists share the dialog styling and this component as listener; comboBoxChanged
    // does nothing, so a selection is read only when OK is pressed.
    for (auto* list : { midiInList.get(), midiOutList.get() })
    {
        addAndMakeVisible(*list);
        ui::styleDialogList(*list);
        list->addListener(this);
    }
    midiInList->setBounds(120, 64, 376, 24);
    midiOutList->setBounds(120, 96, 376, 24);

    manualPortsToggle->setButtonText("Set MIDI ports manually");
    manualPortsToggle->setBounds(32, 32, 344, 24);
    autoReceiveToggle->setButtonText("Receive library data automatically");
    autoReceiveToggle->setBounds(32, 168, 416, 24);
    writeWarningToggle->setButtonText("Warn before writing data");
    writeWarningToggle->setBounds(32, 192, 416, 24);

    midiInLabel->setBounds(32, 64, 80, 24);
    midiOutLabel->setBounds(32, 96, 80, 24);
    cancelButton->setButtonText("cancel");
    cancelButton->setBounds(328, 278, 94, 24);
    okButton->setButtonText("ok");
    okButton->setBounds(432, 278, 94, 24);
    sizeLabel->setBounds(48, 224, 160, 24);
    sizeValueLabel->setBounds(416, 224, 32, 24);

    // The casts give the initializer list the single element type juce::Button*, as toggle buttons
    // and text buttons are different types.
    for (juce::Button* button : { (juce::Button*) manualPortsToggle.get(), (juce::Button*) autoReceiveToggle.get(),
                                  (juce::Button*) writeWarningToggle.get(), (juce::Button*) cancelButton.get(),
                                  (juce::Button*) okButton.get() })
    {
        addAndMakeVisible(*button);
        button->addListener(this);
    }
    for (auto* label : { midiInLabel.get(), midiOutLabel.get(), sizeLabel.get(), sizeValueLabel.get() })
    {
        addAndMakeVisible(*label);
        ui::styleDialogLabel(*label);
    }

    addAndMakeVisible(*sizeSlider);
    // Slider positions run from 0 to numProgramListRowHeights - 1 in whole steps, and the value
    // label shows the position plus one; with five heights, positions 0 to 4 are shown as 1 to 5.
    sizeSlider->setRange(0.0, x58316_preferences::numProgramListRowHeights - 1, 1.0);
    sizeSlider->setSliderStyle(juce::Slider::LinearHorizontal);
    sizeSlider->setTextBoxStyle(juce::Slider::NoTextBox, false, 80, 20);
    sizeSlider->setBounds(216, 224, 184, 24);
    sizeSlider->addListener(this);

    // These resource strings replace the literal texts set on the same widgets above.
    otherGroup->setText(CDWXResource::getString("PreferencesDialogGroupOther"));
    portGroup->setText(CDWXResource::getString("PreferencesDialogGroupMidiPort"));
    manualPortsToggle->setButtonText(CDWXResource::getString("PreferencesDialogMidiPortManualSetting"));
    autoReceiveToggle->setButtonText(CDWXResource::getString("PreferencesDialogAutoReceive"));
    writeWarningToggle->setButtonText(CDWXResource::getString("PreferencesDialogWarningBeforeWriting"));
    midiInLabel->setText(CDWXResource::getString("PreferencesDialogMidiInPort"), juce::dontSendNotification);
    midiOutLabel->setText(CDWXResource::getString("PreferencesDialogMidiOutPort"), juce::dontSendNotification);
    cancelButton->setButtonText(CDWXResource::getString("CommonCancel"));
    okButton->setButtonText(CDWXResource::getString("CommonOK"));
    sizeLabel->setText(CDWXResource::getString("PreferencesDialogFontSize"), juce::dontSendNotification);

    // Cancel writes this value back into the store, whatever the slider shows by then.
    initialRowHeight = prefs::readProgramListHeight();

    // The store keeps the automatic-scan flag, the inverse of this toggle; with the default of
    // true, a store without the key starts the toggle off.
    manualPortsToggle->setToggleState(!preferences().getBool(prefs::midiPortAutoScanKey, true),
                                      juce::dontSendNotification);
    autoReceiveToggle->setToggleState(preferences().getBool(prefs::autoReceiveKey, true), juce::dontSendNotification);
    writeWarningToggle->setToggleState(preferences().getBool(prefs::warnBeforeWritingKey, true),
                                       juce::dontSendNotification);

    // sendNotificationAsync makes sliderValueChanged run later from the message loop and set the
    // label again; the next line sets it now, so the label is right before that happens.
    const int position = prefs::programListHeightPosition(initialRowHeight);
    sizeSlider->setValue(position, juce::sendNotificationAsync);
    sizeValueLabel->setText(juce::String(position + 1), juce::dontSendNotification);

    // Runs after the toggle's state is set, so the lists start enabled only in manual mode.
    enablePortLists();
    // Each list shows the ports CDWXMidi reports at this moment, and the saved port name
    // preselects its entry when one of them matches.
    fillPortList(*midiInList, inputPortNames, CDWXMidi::getNumberOfSources(), &CDWXMidi::getSourceName,
                 preferences().getString(prefs::midiInPortKey, {}));
    fillPortList(*midiOutList, outputPortNames, CDWXMidi::getNumberOfDestinations(), &CDWXMidi::getDestinationName,
                 preferences().getString(prefs::midiOutPortKey, {}));

    // The destructor takes this look-and-feel off every child again.
    for (auto* child : getChildren())
        child->setLookAndFeel(&lookAndFeel);
    setSize(540, 315);
}

PreferencesEditComponent::~PreferencesEditComponent()
{
    for (auto* child : getChildren())
        child->setLookAndFeel(nullptr);
}

// names mirrors the list's entries by index, and item IDs are index + 1 because a ComboBox item ID
// of 0 is not allowed. The first matching name wins: ports "A", "B", "A" with saved "A" select
// index 0. When nothing matches, nothing is selected and storeChoices later stores an empty name.
void PreferencesEditComponent::fillPortList(juce::ComboBox& list, juce::StringArray& names, int count,
                                            juce::String (*nameAt)(int), const juce::String& saved)
{
    names.clear();
    int chosen = -1;
    for (int i = 0; i < count; ++i)
    {
        const auto name = nameAt(i);
        names.add(name);
        list.addItem(name, i + 1);
        if (chosen < 0 && name == saved)
            chosen = i;
    }
    if (chosen >= 0)
        list.setSelectedItemIndex(chosen, juce::sendNotificationAsync);
}

void PreferencesEditComponent::enablePortLists()
{
    // The lists can be changed only in manual mode; their selections stay as they are while
    // disabled.
    const bool manual = manualPortsToggle->getToggleState();
    midiInList->setEnabled(manual);
    midiOutList->setEnabled(manual);
}

void PreferencesEditComponent::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colours::white);
}

void PreferencesEditComponent::resized() {}

void PreferencesEditComponent::comboBoxChanged(juce::ComboBox*) {}

void PreferencesEditComponent::sliderValueChanged(juce::Slider*)
{
    // Only the label follows the slider; the store is written with the new height on OK alone.
    sizeValueLabel->setText(juce::String((int) sizeSlider->getValue() + 1), juce::dontSendNotification);
}

void PreferencesEditComponent::sliderDragStarted(juce::Slider*) {}

void PreferencesEditComponent::sliderDragEnded(juce::Slider*) {}

void PreferencesEditComponent::buttonClicked(juce::Button* button)
{
    // The manual toggle only switches the lists on or off; nothing is stored until OK.
    if (button == manualPortsToggle.get())
    {
        enablePortLists();
    }
    else if (button == okButton.get())
    {
        storeChoices();
        ui::closeEnclosingDialog(*this, 1);
    }
    else if (button == cancelButton.get())
    {
        // Restores the height read at construction and announces a preferences change
        // asynchronously, so observers of the broadcaster see the store as it was before the
        // dialog.
        preferences().setInt(prefs::programListHeightKey, initialRowHeight);
        application::PreferencesDataChangeBroadcaster::getInstance()->triggerAsyncUpdate();
        ui::closeEnclosingDialog(*this, 0);
    }
}

void PreferencesEditComponent::storeChoices()
{
    // Writes into the in-memory store only; the file is written by applyConfirmedPreferences.
    auto& store = preferences();
    store.setBool(prefs::warnBeforeWritingKey, writeWarningToggle->getToggleState());
    store.setBool(prefs::autoReceiveKey, autoReceiveToggle->getToggleState());
    store.setBool(prefs::midiPortAutoScanKey, !manualPortsToggle->getToggleState());

    // Port names are stored even while the lists are disabled.
    const auto chosenName = [](const juce::ComboBox& list, const juce::StringArray& names) {
        // An index of -1 (no selection) or one beyond the saved names yields an empty name.
        const int index = list.getSelectedItemIndex();
        return index >= 0 && index < names.size() ? names[index] : juce::String();
    };
    store.setString(prefs::midiInPortKey, chosenName(*midiInList, inputPortNames));
    store.setString(prefs::midiOutPortKey, chosenName(*midiOutList, outputPortNames));

    // jlimit keeps the index inside programListRowHeights, and the height at that position is
    // stored, not the position: position 2 stores programListRowHeights[2].
    const int position = juce::jlimit(0, prefs::numProgramListRowHeights - 1, (int) sizeSlider->getValue());
    store.setInt(prefs::programListHeightKey, prefs::programListRowHeights[position]);
}

namespace x58316_ui
{
// The store is saved before the MIDI port preferences are applied from it.
void applyConfirmedPreferences()
{
    auto* store = x58316_preferences::PreferencesData::getInstance();
    store->save();
    x58316_application::applyMidiPortPreferences();
    // A new scan, with the manager's familyId and memberId, starts only in automatic mode;
    // scanDone is cleared before it starts.
    if (store->getBool(x58316_preferences::midiPortAutoScanKey, true))
    {
        auto* manager = midi::MidiDeviceManager::getInstance();
        manager->scanDone = false;
        manager->scanner.startScan(manager->familyId, manager->memberId);
    }
    // Runs last, after the scan has been started.
    x58316_application::applyProgramListFontHeight();
}
} // namespace x58316_ui
