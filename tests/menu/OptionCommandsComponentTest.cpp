/*
 * Runs the Option menu commands through the menu manager's command set and checks their effects on
 * the preferences file, the About box, the preset window and the preset store. SetUp replaces the
 * application stop with a counter, so Init ending the application shows up as stops rising rather
 * than the process exiting. TearDown restores the stop and deletes the preset window, MIDI device
 * and menu manager singletons, so each test starts without them. WhenModalDialogShows handlers
 * answer the dialogs by closing them with escape or a named button.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "application/ApplicationFileOperations.h"
#include "application/DataEditStatus.h"
#include "application/PresetStoreReset.h"
#include "file/PresetFileManager.h"
#include "menu/ApplicationMenuManager.h"
#include "menu/CommandIds.h"
#include "menu/OptionCommands.h"
#include "midi/MidiDeviceManager.h"
#include "preferences/PreferencesData.h"
#include "application/ApplicationFileOperationsFixture.h"
#include "support/DialogContentRun.h"
#include "support/MalformedUtf8.h"
#include "ui/presetwindow/PresetWindowManager.h"

namespace
{
using x58316_menu::ApplicationMenuManager;
using x58316_preferences::PreferencesData;

class OptionCommands : public testsupport::ApplicationFileOperationsFixture
{
protected:
    void SetUp() override
    {
        ApplicationFileOperationsFixture::SetUp();
        testsupport::prepareDialogFonts();
        x58316_menu::setApplicationStopForTesting([this] { ++stops; });
    }

    void TearDown() override
    {
        x58316_menu::setApplicationStopForTesting({});
        delete x58316_ui::PresetWindowManager::getInstance();
        // Confirmed preferences reach the MIDI ports; the next test opens
        // its own.
        if (midi::MidiDeviceManager::hasInstance())
            delete midi::MidiDeviceManager::getInstance();
        delete ApplicationMenuManager::getInstance();
        ApplicationFileOperationsFixture::TearDown();
    }

    // Goes through perform as a menu selection would, so the returned bool reflects both perform's
    // guard and the command's own result.
    static bool invoke(int commandId)
    {
        juce::ApplicationCommandTarget::InvocationInfo info(commandId);
        return ApplicationMenuManager::getInstance()->getCommands().perform(info);
    }

    // The store's folder is the child of the preferences folder named
    // PresetFileManager::folderName.
    static juce::File presetFolder()
    {
        return PreferencesData::getPreferencesFolder().getChildFile(x58316_file::PresetFileManager::folderName);
    }

    // How many times the application would have stopped during this test.
    int stops = 0;
};

TEST_F(OptionCommands, CancelledPreferencesWriteNothingAndConfirmedOnesAreSaved)
{
    // The preferences file is removed first, so its existence afterwards can only come from the
    // confirmed dialog.
    PreferencesData::getPreferencesFile().deleteFile();
    {
        testsupport::WhenModalDialogShows cancel([](juce::DialogWindow& dialog) {
            testsupport::endDialog(dialog, nullptr, testsupport::DialogClose::escape);
        });
        EXPECT_TRUE(invoke(x58316_menu::optionPreferences));
        EXPECT_TRUE(cancel.dialogWasShown());
    }
    EXPECT_FALSE(PreferencesData::getPreferencesFile().existsAsFile());

    {
        testsupport::WhenModalDialogShows confirm([](juce::DialogWindow& dialog) {
            // Ending the dialog through its OK button confirms the preferences, which must then be
            // written to disk.
            testsupport::endDialog(dialog, "OK", testsupport::DialogClose::escape);
        });
        EXPECT_TRUE(invoke(x58316_menu::optionPreferences));
        EXPECT_TRUE(confirm.dialogWasShown());
    }
    EXPECT_TRUE(PreferencesData::getPreferencesFile().existsAsFile());
    testsupport::expectNoDialogLeftOpen();
}

TEST_F(OptionCommands, TheAboutBoxShowsAndIsRefusedOverAnotherDialog)
{
    {
        testsupport::WhenModalDialogShows close([](juce::DialogWindow& dialog) {
            testsupport::endDialog(dialog, nullptr, testsupport::DialogClose::escape);
        });
        EXPECT_TRUE(invoke(x58316_menu::optionAbout));
        EXPECT_TRUE(close.dialogWasShown());
    }
    {
        // The program counts a dialog as open for this block, so the About action must refuse to
        // show.
        ui::ScopedModalDialog anotherDialog;
        // perform's guard answers true for everything while a dialog is open;
        // the action itself shows nothing and reports it.
        EXPECT_FALSE(x58316_menu::performOptionAbout(ApplicationMenuManager::getInstance()->getCommands()));
    }
    testsupport::expectNoDialogLeftOpen();
}

TEST_F(OptionCommands, OpeningThePresetWindowTwiceKeepsOneWindow)
{
    EXPECT_TRUE(invoke(x58316_menu::optionOpenPresetWindow));
    auto* window = x58316_ui::PresetWindowManager::getInstance()->getWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(invoke(x58316_menu::optionOpenPresetWindow));
    EXPECT_EQ(x58316_ui::PresetWindowManager::getInstance()->getWindow(), window);
}

TEST_F(OptionCommands, InitDeletesThePresetStoreAndEndsTheApplication)
{
    // Importing a preset creates the store folder that Init must then delete.
    ASSERT_TRUE(x58316_application::importPreset(writePresetFile("a.qarnpreset", "Alpha")) == file::ReadError::noError);
    ASSERT_TRUE(presetFolder().isDirectory());

    EXPECT_TRUE(invoke(x58316_menu::optionInit));
    EXPECT_FALSE(presetFolder().exists());
    EXPECT_EQ(stops, 1);

    // Without a store folder it still ends the application, without an error.
    EXPECT_TRUE(invoke(x58316_menu::optionInit));
    EXPECT_EQ(stops, 2);
    testsupport::expectNoDialogLeftOpen();
}

TEST_F(OptionCommands, InitDeletesAStoreHoldingFilesNamedByBytesThatAreNoText)
{
    ASSERT_TRUE(x58316_application::importPreset(writePresetFile("a.qarnpreset", "Alpha")) == file::ReadError::noError);
    const auto folder = presetFolder().getFullPathName().toStdString();
    // Each malformed UTF-8 byte sequence becomes part of a file name in the store, so the delete
    // has to cope with names that are not valid text.
    for (const auto& c : testsupport::malformedUtf8())
    {
        std::FILE* file = std::fopen((folder + "/x" + c.bytes + ".iqarnpreset").c_str(), "wb");
        ASSERT_NE(file, nullptr) << c.what;
        std::fclose(file);
    }

    EXPECT_TRUE(invoke(x58316_menu::optionInit));
    EXPECT_FALSE(std::filesystem::exists(folder));
    EXPECT_EQ(stops, 1);
}

TEST_F(OptionCommands, InitWithUnsavedChangesCancelledKeepsTheStoreAndRuns)
{
    ASSERT_TRUE(x58316_application::importPreset(writePresetFile("a.qarnpreset", "Alpha")) == file::ReadError::noError);
    // With edits pending, Init asks before doing anything. Escaping that question must make invoke
    // return false and leave both the store and the application untouched.
    application::DataEditStatus::getInstance()->setEdited(true);

    testsupport::WhenModalDialogShows cancel([](juce::DialogWindow& dialog) {
        testsupport::endDialog(dialog, nullptr, testsupport::DialogClose::escape);
    });
    EXPECT_FALSE(invoke(x58316_menu::optionInit));
    EXPECT_TRUE(cancel.dialogWasShown());
    EXPECT_TRUE(presetFolder().isDirectory());
    EXPECT_EQ(x58316_file::PresetFileManager::getInstance()->getStoredPresetFiles().size(), 1);
    EXPECT_EQ(stops, 0);
    testsupport::expectNoDialogLeftOpen();
}

TEST_F(OptionCommands, OnlyTheStoresOwnFolderIsEverDeleted)
{
    testsupport::TemporaryFolder elsewhere;
    const auto precious = elsewhere.getFile("precious.txt");
    ASSERT_TRUE(precious.replaceWithText("keep me"));

    // The store's folder replaced by a link to a folder of the user's.
    presetFolder().deleteRecursively();
    // The link stands where the store's folder was and must be rejected as not the store's own.
    // Init may still end the application, but the file in the linked folder has to survive.
    ASSERT_TRUE(elsewhere.getFolder().createSymbolicLink(presetFolder(), true));
    EXPECT_FALSE(x58316_application::isOwnPresetFolder(presetFolder()));

    EXPECT_TRUE(invoke(x58316_menu::optionInit));
    EXPECT_TRUE(precious.existsAsFile());
    EXPECT_EQ(stops, 1);
    // deleteFile removes only the link itself, which clears the way to create the real folder
    // below.
    presetFolder().deleteFile();

    // Folders that are not the store's own.
    EXPECT_FALSE(x58316_application::isOwnPresetFolder(elsewhere.getFolder()));
    EXPECT_FALSE(x58316_application::isOwnPresetFolder(PreferencesData::getPreferencesFolder()));
    const auto sameNameElsewhere = elsewhere.getFile(x58316_file::PresetFileManager::folderName);
    ASSERT_TRUE(sameNameElsewhere.createDirectory());
    // A folder with the store's name under another parent is rejected. Only the folder under the
    // preferences folder is accepted as the store's own.
    EXPECT_FALSE(x58316_application::isOwnPresetFolder(sameNameElsewhere));
    ASSERT_TRUE(presetFolder().createDirectory());
    EXPECT_TRUE(x58316_application::isOwnPresetFolder(presetFolder()));
}
} // namespace
