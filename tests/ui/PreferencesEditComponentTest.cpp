/*
 * Tests the preferences dialog, PreferencesEditComponent, and applyConfirmedPreferences over
 * virtual MIDI ports. The fixture shortens protocol timeouts, writes a default preferences file,
 * and creates the ports and a FakeSearchResponder that answers device scans. It also counts
 * preference-change broadcasts, and TearDown undoes all of this. The dialog tests check that the
 * size slider starts from the stored row height and that the port lists show the MIDI layer's
 * ports and the stored choices. They also check that only OK stores choices. The last test checks
 * that confirming saves the file, applies the ports and starts a single scan only in automatic
 * mode.
 */
#include <gtest/gtest.h>

#include "application/PreferencesDataChangeBroadcaster.h"
#include "midi/MidiDeviceManager.h"
#include "midi/ProtocolTimeout.h"
#include "preferences/PreferencesData.h"
#include "support/DialogContentRun.h"
#include "support/FakeSearchResponder.h"
#include "support/MessageLoop.h"
#include "support/VirtualMidi.h"
#include "ui/CDWXResource.h"
#include "ui/FontLibrary.h"
#include "ui/PreferencesEditComponent.h"

using testsupport::DialogClose;
namespace prefs = x58316_preferences;

namespace
{
// Counts preference-change broadcasts, so a test can tell which way of closing the dialog applies
// preferences.
struct PreferencesChangeCounter : application::PreferencesDataChangeBroadcasterObserver
{
    int calls = 0;
    void preferencesDataChanged() override { ++calls; }
};

// Counts finished device scans.
struct ScanCounter : midi::MidiDeviceManagerListener
{
    int calls = 0;
    void deviceScanFinished() override { ++calls; }
};

// Three sources, two of them with the same name, and two destinations, one
// of them an instrument that answers the scan.
class PreferencesDialog : public testing::Test
{
protected:
    void SetUp() override
    {
        // Timeouts run at a fifth of their length so scans finish sooner; TearDown sets the scale
        // back to 1.0.
        midi::setProtocolTimeoutScaleForTesting(0.2);
        testsupport::prepareDialogFonts();
        // The file is deleted before the defaults are written, so no file from an earlier run
        // shapes the test.
        prefs::PreferencesData::getPreferencesFile().deleteFile();
        preferences().writeDefaults();

        virtualMidi->addSource("Keys", "Out");
        // The instrument answers on the first of two sources with the same name; the second source
        // tests duplicate names.
        instrumentSource = virtualMidi->addSource("solvarine", "MIDI OUT");
        virtualMidi->addSource("solvarine", "MIDI OUT");
        virtualMidi->addDestination("Synth", "In", [](const std::vector<uint8_t>&) {});
        // The responder answers each search request with a reply built from the byte it is given.
        instrument = std::make_unique<testsupport::FakeSearchResponder>(
            *virtualMidi, "solvarine", instrumentSource, [](uint8_t e) { return testsupport::makeSearchReply(e); });

        application::PreferencesDataChangeBroadcaster::getInstance()->addListener(&preferenceChanges);
    }

    void TearDown() override
    {
        // The counter is removed from the broadcaster before the broadcaster is deleted, so the
        // broadcaster is not left holding this fixture's observer.
        testsupport::expectNoDialogLeftOpen();
        application::PreferencesDataChangeBroadcaster::getInstance()->removeListener(&preferenceChanges);
        delete application::PreferencesDataChangeBroadcaster::getInstance();
        delete midi::MidiDeviceManager::getInstance();
        instrument.reset();
        delete prefs::PreferencesData::getInstance();
        prefs::PreferencesData::getPreferencesFile().deleteFile();
        midi::setProtocolTimeoutScaleForTesting(1.0);
    }

    static prefs::PreferencesData& preferences() { return *prefs::PreferencesData::getInstance(); }

    testsupport::ScopedVirtualMidi virtualMidi;
    // Handle of the source the instrument answers on; it stays 0 until SetUp assigns it.
    platform::midi::EndpointRef instrumentSource = 0;
    std::unique_ptr<testsupport::FakeSearchResponder> instrument;
    PreferencesChangeCounter preferenceChanges;
};
} // namespace

TEST_F(PreferencesDialog, TheSliderStartsAtTheFirstSizeAtLeastAsTallAsTheStoredRowHeight)
{
    struct Case
    {
        const char* stored; // null: no preference
        int position;
        const char* shown;
    };
    // Slider positions 0 to 4 show the sizes 1 to 5, and the stored height picks the first
    // position whose size is at least that tall. Since 25 reaches position 1, 27 is taller than
    // that size and gets position 2. Both 40 and 50 end at the top position, while 0, -3 and a
    // missing value start at position 0.
    const Case cases[] = {
        { "25", 1, "2" }, { "27", 2, "3" }, { "50", 4, "5" }, { "0", 0, "1" },
        { "40", 4, "5" }, { "-3", 0, "1" }, { nullptr, 0, "1" },
    };
    for (const auto& c : cases)
    {
        if (c.stored != nullptr)
            preferences().setString(prefs::programListHeightKey, c.stored);
        else
            preferences().getOrCreateElement(prefs::programListHeightKey)->removeAttribute(prefs::PreferencesData::valueAttribute);
        PreferencesEditComponent dialog;
        EXPECT_EQ(dialog.getSizeSlider().getValue(), c.position) << (c.stored ? c.stored : "missing");
        EXPECT_EQ(dialog.getSizeValueLabel().getText(), c.shown) << (c.stored ? c.stored : "missing");
    }

    PreferencesEditComponent dialog;
    EXPECT_EQ(dialog.getWidth(), 540);
    EXPECT_EQ(dialog.getHeight(), 315);
    EXPECT_EQ(dialog.getSizeSlider().getMinimum(), 0.0);
    EXPECT_EQ(dialog.getSizeSlider().getMaximum(), 4.0);
    // The label is one more than the slider position and is updated when the change is sent
    // synchronously.
    dialog.getSizeSlider().setValue(3.0, juce::sendNotificationSync);
    EXPECT_EQ(dialog.getSizeValueLabel().getText(), "4");
}

TEST_F(PreferencesDialog, ThePortListsOfferThePortsOfTheMidiLayer)
{
    preferences().setBool(prefs::midiPortAutoScanKey, false);
    // Port preferences hold the device name and the port name joined by " - ".
    preferences().setString(prefs::midiInPortKey, "solvarine - MIDI OUT");
    // A port that no longer exists.
    preferences().setString(prefs::midiOutPortKey, "gone - away");

    PreferencesEditComponent dialog;
    auto& inputs = dialog.getMidiInList();
    auto& outputs = dialog.getMidiOutList();
    // All three sources are listed, the duplicate name included; item ids are one more than the
    // index.
    ASSERT_EQ(inputs.getNumItems(), 3);
    EXPECT_EQ(inputs.getItemText(0), "Keys - Out");
    EXPECT_EQ(inputs.getItemText(1), "solvarine - MIDI OUT");
    EXPECT_EQ(inputs.getItemId(2), 3);
    EXPECT_EQ(inputs.getSelectedItemIndex(), 1) << "the first of two equal names";
    ASSERT_EQ(outputs.getNumItems(), 2);
    EXPECT_EQ(outputs.getItemText(0), "Synth - In");
    // Two destinations: Synth and the instrument's.
    EXPECT_EQ(outputs.getSelectedItemIndex(), -1) << "a saved port that is gone chooses nothing";

    // Automatic scanning is stored as off, so manual ports are chosen and the lists are enabled.
    EXPECT_TRUE(dialog.getManualPortsToggle().getToggleState());
    EXPECT_TRUE(inputs.isEnabled());
    dialog.getManualPortsToggle().triggerClick();
    // Switching to automatic disables the lists through the message loop, hence the wait.
    testsupport::pumpMessagesUntil([&] { return !inputs.isEnabled(); });
    EXPECT_FALSE(inputs.isEnabled());
    EXPECT_FALSE(outputs.isEnabled());
    EXPECT_EQ(preferences().getBool(prefs::midiPortAutoScanKey, true), false) << "nothing is stored before OK";
}

TEST_F(PreferencesDialog, OkStoresEveryChoiceCancelRestoresTheRowHeightEscapeStoresNothing)
{
    struct Case
    {
        const char* what;
        const char* buttonKey; // null: closed by the user another way
        DialogClose close;
        int result;
    };
    // Button cases give the localisation key of the button text; cases without a key close the
    // dialog by Escape or by the close button.
    const Case cases[] = {
        { "OK", "CommonOK", DialogClose::escape, 1 },
        { "Cancel", "CommonCancel", DialogClose::escape, 0 },
        { "Escape", nullptr, DialogClose::escape, 0 },
        { "close button", nullptr, DialogClose::closeButton, 0 },
    };
    for (const auto& c : cases)
    {
        // Each case starts from the same stored choices. The counter is zeroed after pumping, so
        // broadcasts caused by these setters are not counted.
        preferences().writeDefaults();
        preferences().setInt(prefs::programListHeightKey, 25);
        preferences().setBool(prefs::midiPortAutoScanKey, false);
        preferences().setBool(prefs::autoReceiveKey, true);
        preferences().setBool(prefs::warnBeforeWritingKey, true);
        preferences().setString(prefs::midiInPortKey, "Keys - Out");
        preferences().setString(prefs::midiOutPortKey, "");
        testsupport::pumpMessages(10);
        preferenceChanges.calls = 0;

        PreferencesEditComponent dialog;
        const int result = testsupport::runDialogContent(dialog, [&](juce::DialogWindow& window) {
            // Every choice is changed from its stored value: both lists go to index 1, scanning
            // goes back to automatic, both toggles are flipped and the slider moves to its top
            // position.
            dialog.getMidiInList().setSelectedItemIndex(1);
            dialog.getMidiOutList().setSelectedItemIndex(1);
            dialog.getManualPortsToggle().triggerClick(); // back to automatic: the lists are disabled
            dialog.getAutoReceiveToggle().triggerClick();
            dialog.getWriteWarningToggle().triggerClick();
            dialog.getSizeSlider().setValue(4.0);
            const auto buttonText = c.buttonKey != nullptr ? CDWXResource::getString(c.buttonKey) : juce::String();
            testsupport::endDialog(window, c.buttonKey != nullptr ? buttonText.toRawUTF8() : nullptr, c.close);
        });
        testsupport::pumpMessages(20);
        EXPECT_EQ(result, c.result) << c.what;

        // With OK every changed choice is stored, slider position 4 becoming a row height of 40.
        // Any other way out leaves the stored values as they were.
        const bool ok = c.result == 1;
        EXPECT_EQ(preferences().getBool(prefs::midiPortAutoScanKey, false), ok) << c.what;
        EXPECT_EQ(preferences().getBool(prefs::autoReceiveKey, false), !ok) << c.what;
        EXPECT_EQ(preferences().getBool(prefs::warnBeforeWritingKey, false), !ok) << c.what;
        EXPECT_EQ(preferences().getString(prefs::midiInPortKey, {}), ok ? "solvarine - MIDI OUT" : "Keys - Out")
            << c.what;
        EXPECT_EQ(preferences().getString(prefs::midiOutPortKey, {}), ok ? "solvarine - MIDI IN" : "") << c.what;
        EXPECT_EQ(preferences().getInt(prefs::programListHeightKey, 0), ok ? 40 : 25) << c.what;
        // Only Cancel broadcasts, once; OK and the other exits broadcast nothing from the dialog
        // itself.
        EXPECT_EQ(preferenceChanges.calls, juce::String(c.what) == "Cancel" ? 1 : 0)
            << c.what << ": Cancel has the row height applied again";
    }
}

TEST_F(PreferencesDialog, ConfirmingSavesTheFileAppliesThePortsAndStartsOneScan)
{
    auto* manager = midi::MidiDeviceManager::getInstance();
    manager->familyId = 0x0144;
    ScanCounter scans;
    manager->addListener(&scans);

    // Automatic: one scan, which finds the instrument.
    preferences().setBool(prefs::midiPortAutoScanKey, true);
    preferences().setInt(prefs::programListHeightKey, 35);
    prefs::PreferencesData::getPreferencesFile().deleteFile();
    // scanDone is set beforehand, so the test can see that applying clears it.
    manager->scanDone = true;
    // The file was deleted just before, so its existence afterwards shows that applying saves it.
    x58316_ui::applyConfirmedPreferences();
    EXPECT_TRUE(prefs::PreferencesData::getPreferencesFile().existsAsFile());
    EXPECT_TRUE(manager->autoScan);
    EXPECT_FALSE(manager->scanDone) << "the earlier scan's result is no longer trusted";
    // Waits, with a time limit, for the scan started by applying to finish.
    ASSERT_TRUE(testsupport::pumpMessagesUntil([&] { return manager->scanDone; }, 20000));
    testsupport::pumpMessages(50);
    // One finished scan and one request seen by the instrument show that applying started exactly
    // one scan.
    EXPECT_EQ(scans.calls, 1);
    EXPECT_EQ(instrument->requests.load(), 1);
    EXPECT_TRUE(manager->scanner.hasFound());
    // A stored row height of 35 gives the program-list name font a height of 21.
    EXPECT_FLOAT_EQ(ui::FontLibrary::getInstance()->getFont("ProgramListName").getHeight(), 21.0f);
    EXPECT_GE(preferenceChanges.calls, 1);

    // Manual: the saved names, and no scan.
    preferences().setBool(prefs::midiPortAutoScanKey, false);
    preferences().setString(prefs::midiInPortKey, "Keys - Out");
    preferences().setString(prefs::midiOutPortKey, "Synth - In");
    // In manual mode the stored port names are handed to the manager and no scan starts, so both
    // counts stay at 1.
    x58316_ui::applyConfirmedPreferences();
    testsupport::pumpMessages(100);
    EXPECT_FALSE(manager->autoScan);
    EXPECT_EQ(manager->inPortName, "Keys - Out");
    EXPECT_EQ(manager->outPortName, "Synth - In");
    EXPECT_FALSE(manager->scanner.isScanning());
    EXPECT_EQ(scans.calls, 1);
    EXPECT_EQ(instrument->requests.load(), 1);
    // The new out port appears in the saved file, so this apply saved the file as well.
    EXPECT_TRUE(prefs::PreferencesData::getPreferencesFile().loadFileAsString().contains("Synth - In"));

    manager->removeListener(&scans);
}
