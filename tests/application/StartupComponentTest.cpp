/*
 * Drives the application's start against a fresh preferences home: languages and fonts first, then
 * the startup process object, then the startup sequence. The tests check the defaults a first run
 * writes and their order, the import of the factory preset into an empty store only, and the list
 * font size that follows from the row height. They also check that finishing a device scan
 * triggers the receive command at most once and postpones it while a modal dialog is open, and
 * that the locale decides whether framework texts are translated. Services and preferences are
 * forgotten before and after each test, so each test begins as a first run.
 */
#include <gtest/gtest.h>

#include "application/ApplicationFonts.h"
#include "application/ApplicationStartupProcess.h"
#include "application/CurrentLanguageModel.h"
#include "application/StartupSequence.h"
#include "data/DataCenter.h"
#include "file/PresetFileManager.h"
#include "menu/ApplicationMenuManager.h"
#include "menu/CommandIds.h"
#include "midi/MidiDeviceManager.h"
#include "preferences/PreferencesData.h"
#include "support/ApplicationServices.h"
#include "support/MessageLoop.h"
#include "support/ScopedEnvironment.h"
#include "ui/CDWXResource.h"
#include "ui/FontLibrary.h"
#include "ui/ModalDialogState.h"

namespace
{
using x58316_preferences::PreferencesData;

class Startup : public testing::Test
{
protected:
    void SetUp() override
    {
        testsupport::forgetApplicationServicesAndPreferences(); // an empty home: the first run
    }

    void TearDown() override
    {
        // The startup process is destroyed first, so it is gone before the services and
        // preferences it was started against are forgotten.
        startup.reset();
        testsupport::forgetApplicationServicesAndPreferences();
    }

    void start()
    {
        // Languages and fonts come first. The startup process object must exist before the
        // sequence runs, because the tests later call deviceScanFinished on it.
        x58316_application::initialiseLanguageAndFonts();
        startup = std::make_unique<x58316_application::ApplicationStartupProcess>();
        x58316_application::runStartupSequence();
    }

    // The receive command records that it ran instead of receiving.
    void recordReceives()
    {
        // Replaces the action behind midiReceiveLibrary with one that only appends its id to
        // invoked and reports success, so a test can count receives without MIDI.
        x58316_menu::ApplicationMenuManager::getInstance()->getCommands().setActionForTesting(
            x58316_menu::midiReceiveLibrary, [this](auto&) {
                invoked.push_back(x58316_menu::midiReceiveLibrary);
                return true;
            });
    }

    std::unique_ptr<x58316_application::ApplicationStartupProcess> startup;
    // Ids of the replaced commands, in the order they ran.
    std::vector<int> invoked;
};

TEST_F(Startup, TheFirstRunWritesTheDefaultsInOrderAndFillsThePresetStore)
{
    start();

    const auto& root = PreferencesData::getInstance()->getRoot();
    const char* const expected[][2] = {
        { "MidiPortAutoScan", "1" }, { "AutoReceive", "1" }, { "WarnBeforeWriting", "1" },
        { "MidiInPort", "" },        { "MidiOutPort", "" },  { "LastSavedFolder", "" },
        { "ShowPresetWindow", "0" }, { "ProgramListHeight", "25" },
    };
    // The count is asserted first, so the loop never reads a child that has no entry in expected.
    ASSERT_EQ(root.getNumChildElements(), (int) std::size(expected));
    for (int i = 0; i < root.getNumChildElements(); ++i)
    {
        EXPECT_EQ(root.getChildElement(i)->getTagName(), expected[i][0]) << i;
        EXPECT_EQ(root.getChildElement(i)->getStringAttribute("Value"), expected[i][1]) << expected[i][0];
    }

    // The factory preset, read from the resources into the store and the list.
    EXPECT_EQ(x58316_file::PresetFileManager::getInstance()->getStoredPresetFiles().size(), 1);
    ASSERT_EQ(x58316_data::DataCenter::getInstance()->getPresetLibrary().presets.size(), 1u);
    EXPECT_EQ(x58316_data::DataCenter::getInstance()->getPresetLibrary().presets[0].information.name, "Factory Preset");

    // Row height 25 gives list fonts of 15 points.
    for (const auto& key : x58316_application::getProgramListFontKeys())
        EXPECT_EQ(ui::FontLibrary::getInstance()->getFont(key).getHeight(), 15.0f) << key;

    EXPECT_EQ(midi::MidiDeviceManager::getInstance()->familyId, 0x0144);
    EXPECT_TRUE(midi::MidiDeviceManager::getInstance()->autoScan);

    // A reset library.
    const x58316_data::LibraryData defaults;
    // Program 0 of a default-constructed library serves as the reference for a reset library,
    // compared by hash.
    EXPECT_EQ(x58316_data::DataCenter::getInstance()->getLibraryData().getProgramData(0).hash,
              defaults.getProgramData(0).hash);
}

TEST_F(Startup, TheFactoryPresetIsImportedOnlyIntoAnEmptyStore)
{
    start();
    // Only the services are deleted and the preferences are kept, so the second start finds a
    // non-empty preset store and imports nothing: the counts stay 1 rather than 2.
    testsupport::deleteApplicationServices();
    startup.reset();

    start();
    EXPECT_EQ(x58316_file::PresetFileManager::getInstance()->getStoredPresetFiles().size(), 1);
    EXPECT_EQ(x58316_data::DataCenter::getInstance()->getPresetLibrary().presets.size(), 1u);
}

TEST_F(Startup, TheCompletionReceivesTheLibraryOnceWhenAskedTo)
{
    start();
    recordReceives();

    startup->deviceScanFinished();
    testsupport::pumpMessages(20);
    // The second finish runs nothing more; invoked still holds one id.
    startup->deviceScanFinished(); // a later scan, after the preferences dialog
    testsupport::pumpMessages(20);

    EXPECT_EQ(invoked, std::vector<int> { x58316_menu::midiReceiveLibrary });
    EXPECT_TRUE(startup->done);
}

TEST_F(Startup, AScanThatEndsWhileADialogIsOpenReceivesOnceTheDialogHasClosed)
{
    start();
    recordReceives();

    {
        // While this object lives a modal dialog is open, so 50 pumped messages neither run the
        // receive nor mark the start as done. Leaving the block closes it, and the next pump
        // delivers the postponed receive.
        ui::ScopedModalDialog readError; // the receive command is refused while it is open
        startup->deviceScanFinished();
        testsupport::pumpMessages(50);
        EXPECT_TRUE(invoked.empty());
        EXPECT_FALSE(startup->done);
    }
    testsupport::pumpMessages(50);

    EXPECT_EQ(invoked, std::vector<int> { x58316_menu::midiReceiveLibrary });
    EXPECT_TRUE(startup->done);
}

TEST_F(Startup, TheCompletionReceivesNothingAfterAnOpenedFileOrWithoutAutomaticReceive)
{
    // With true, a file was opened and AutoReceive is on; with false, no file was opened but
    // AutoReceive is off. Both must receive nothing. Each round resets the process and deletes the
    // services so the next start begins again.
    for (const bool fileOpened : { true, false })
    {
        start();
        recordReceives();
        startup->fileOpened = fileOpened;
        PreferencesData::getInstance()->setBool("AutoReceive", fileOpened);

        startup->deviceScanFinished();
        testsupport::pumpMessages(20);

        EXPECT_TRUE(invoked.empty()) << fileOpened;
        EXPECT_TRUE(startup->done);
        startup.reset();
        testsupport::deleteApplicationServices();
    }
}
TEST_F(Startup, AJapaneseLocaleGetsTheFrameworkTextsInJapanese)
{
    const juce::String japaneseCancel = juce::CharPointer_UTF8("\xe3\x82\xad\xe3\x83\xa3\xe3\x83\xb3\xe3\x82\xbb\xe3\x83\xab");
    {
        // The environment variable is restored when the block ends, after start has read it; the
        // language chosen stays in effect.
        testsupport::ScopedEnvironment locale;
        locale.set("LC_ALL", "ja_JP.UTF-8");
        start();
    }
    EXPECT_EQ(x58316_application::CurrentLanguageModel::getInstance()->isJapanese, 1);
    EXPECT_EQ(juce::translate("Cancel"), japaneseCancel);
    // Keyed texts looked up through CDWXResource are unaffected by the framework mappings.
    EXPECT_EQ(CDWXResource::getString("CommonCancel"), "Cancel") << "keyed texts still come from the table";
    // Clears the installed mappings so later tests in this process get untranslated framework
    // texts.
    juce::LocalisedStrings::setCurrentMappings(nullptr);
}

TEST_F(Startup, OtherLocalesKeepTheFrameworksTexts)
{
    {
        testsupport::ScopedEnvironment locale;
        locale.set("LC_ALL", "de_DE.UTF-8");
        start();
    }
    EXPECT_EQ(x58316_application::CurrentLanguageModel::getInstance()->isJapanese, 0);
    EXPECT_EQ(juce::translate("Cancel"), "Cancel");
}
} // namespace
