/*
 * Tests the preset information dialog, PresetInformationEditComponent, and the functions around
 * it. OK is enabled only while the data ID holds more than blanks. Only OK copies the fields into
 * the record that getInformation returns, with the data ID passed through makePresetDataID.
 * Escape, Cancel and the close button leave the record as constructed. askForPresetInformation
 * shows the dialog modally and returns a record only when the dialog was confirmed.
 */
#include <gtest/gtest.h>

#include "support/DialogContentRun.h"
#include "support/MessageLoop.h"
#include "ui/CDWXResource.h"
#include "ui/PresetInformationEditComponent.h"

using testsupport::DialogClose;

namespace
{
class PresetInformationDialog : public testing::Test
{
protected:
    // Fonts are prepared before any dialog is built, and TearDown fails a test that leaves a
    // dialog open.
    void SetUp() override { testsupport::prepareDialogFonts(); }
    void TearDown() override { testsupport::expectNoDialogLeftOpen(); }

    // Fills every field; the true argument makes each editor send its change message, as typing
    // would.
    static void fillIn(PresetInformationEditComponent& dialog, const char* dataID)
    {
        dialog.getDataIDEditor().setText(dataID, true);
        dialog.getNameEditor().setText("Winter Bank", true);
        dialog.getAuthorEditor().setText("R. Okafor", true);
        dialog.getDateEditor().setText("2026-12-01", true);
        dialog.getCopyrightEditor().setText("(c) 2026", true);
        dialog.getVersionSlider().setValue(12.0);
        dialog.getProgramsSlider().setValue(64.0);
    }

    // As constructed, the record has empty texts, version 0 and 100 programs. These differ from
    // the sliders' start value of 1, so an untouched record can be told apart from one the dialog
    // filled.
    static void expectAsConstructed(const x58316_data::PresetInformation& record, const char* what)
    {
        EXPECT_EQ(record.dataID, "") << what;
        EXPECT_EQ(record.name, "") << what;
        EXPECT_EQ(record.author, "") << what;
        EXPECT_EQ(record.date, "") << what;
        EXPECT_EQ(record.copyright, "") << what;
        EXPECT_EQ(record.version, 0) << what;
        EXPECT_EQ(record.numOfProg, 100) << what;
    }
};
} // namespace

TEST_F(PresetInformationDialog, StartsEmptyWithBothNumbersAtOneAndOkWaitingForADataID)
{
    PresetInformationEditComponent dialog;
    EXPECT_EQ(dialog.getWidth(), 480);
    EXPECT_EQ(dialog.getHeight(), 380);
    EXPECT_EQ(dialog.getDataIDEditor().getBounds(), juce::Rectangle<int>(152, 24, 288, 24));
    EXPECT_EQ(dialog.getOkButton().getBounds(), juce::Rectangle<int>(272, 320, 78, 24));
    EXPECT_EQ(dialog.getCancelButton().getBounds(), juce::Rectangle<int>(360, 320, 78, 24));
    EXPECT_EQ(dialog.getVersionSlider().getValue(), 1.0);
    EXPECT_EQ(dialog.getProgramsSlider().getValue(), 1.0);
    // With an empty data ID, OK cannot be pressed.
    EXPECT_FALSE(dialog.getOkButton().isEnabled());

    // The numbers stay in their ranges and cannot be typed.
    dialog.getVersionSlider().setValue(5000.0);
    dialog.getProgramsSlider().setValue(0.0);
    // Values outside the sliders' ranges are clamped: 5000 drops to the version maximum 1000, and
    // 0 rises to the programs minimum 1.
    EXPECT_EQ(dialog.getVersionSlider().getValue(), 1000.0);
    EXPECT_EQ(dialog.getProgramsSlider().getValue(), 1.0);
    EXPECT_FALSE(dialog.getVersionSlider().isTextBoxEditable());
    EXPECT_FALSE(dialog.getProgramsSlider().isTextBoxEditable());

    // The editor tells of typing through the message loop.
    for (const char* blank : { "", "   ", "\t" })
    {
        dialog.getDataIDEditor().setText(blank, true);
        testsupport::pumpMessages(10);
        // A data ID of only spaces or a tab still keeps OK disabled.
        EXPECT_FALSE(dialog.getOkButton().isEnabled()) << "'" << blank << "'";
    }
    dialog.getDataIDEditor().setText("B", true);
    testsupport::pumpMessages(10);
    EXPECT_TRUE(dialog.getOkButton().isEnabled());
}

TEST_F(PresetInformationDialog, OnlyOkFillsTheRecordAndEveryOtherWayOutCancels)
{
    struct Case
    {
        const char* what;
        const char* button; // null: closed by the user another way
        DialogClose close;
        int result;
    };
    // Here buttons are found by their shown text; cases without text close the dialog by Escape or
    // by the close button.
    const Case cases[] = {
        { "OK", "OK", DialogClose::escape, 1 },
        { "Cancel", "Cancel", DialogClose::escape, 0 },
        { "Escape", nullptr, DialogClose::escape, 0 },
        { "close button", nullptr, DialogClose::closeButton, 0 },
    };
    for (const auto& c : cases)
    {
        PresetInformationEditComponent dialog;
        const int result = testsupport::runDialogContent(dialog, [&](juce::DialogWindow& window) {
            fillIn(dialog, "Winter/Bank: 2");
            testsupport::endDialog(window, c.button, c.close);
        });
        EXPECT_EQ(result, c.result) << c.what;
        const auto& record = dialog.getInformation();
        if (c.result == 1)
        {
            EXPECT_TRUE(dialog.isConfirmed());
            // The slash and the colon each become an underscore while the space is kept, so
            // "Winter/Bank: 2" becomes "Winter_Bank_ 2".
            EXPECT_EQ(record.dataID, "Winter_Bank_ 2") << "path separators and colons cannot reach a file name";
            EXPECT_EQ(record.name, "Winter Bank");
            EXPECT_EQ(record.author, "R. Okafor");
            EXPECT_EQ(record.date, "2026-12-01");
            EXPECT_EQ(record.copyright, "(c) 2026");
            // The dialog has no prefix field, so the prefix stays empty.
            EXPECT_EQ(record.prefix, "");
            EXPECT_EQ(record.version, 12);
            EXPECT_EQ(record.numOfProg, 64);
        }
        else
        {
            EXPECT_FALSE(dialog.isConfirmed()) << c.what;
            // Whatever was typed, a cancelled dialog leaves every field of the record as
            // constructed.
            expectAsConstructed(record, c.what);
        }
    }
}

// A text field with the keyboard focus lets Escape through to the dialog.
TEST_F(PresetInformationDialog, EscapeInAFocusedFieldEndsTheDialogAsWithoutFocus)
{
    using Field = juce::TextEditor& (PresetInformationEditComponent::*) ();
    // The same Escape check runs once for each text field, each reached through a member function
    // pointer.
    const std::pair<const char*, Field> fields[] = {
        { "data ID", &PresetInformationEditComponent::getDataIDEditor },
        { "name", &PresetInformationEditComponent::getNameEditor },
        { "author", &PresetInformationEditComponent::getAuthorEditor },
        { "date", &PresetInformationEditComponent::getDateEditor },
        { "copyright", &PresetInformationEditComponent::getCopyrightEditor },
    };
    for (const auto& [what, field] : fields)
    {
        PresetInformationEditComponent dialog;
        auto& editor = (dialog.*field)();
        bool focused = false;
        const int result = testsupport::runDialogContent(dialog, [&](juce::DialogWindow& window) {
            fillIn(dialog, "Winter");
            // The focus result is recorded, so a field that could not take focus fails the test
            // rather than testing nothing.
            focused = testsupport::giveKeyboardFocus(editor);
            testsupport::pressEscape(window);
        });
        EXPECT_TRUE(focused) << what;
        EXPECT_EQ(result, 0) << what;
        EXPECT_FALSE(dialog.isConfirmed()) << what;
        expectAsConstructed(dialog.getInformation(), what);
    }
}

TEST_F(PresetInformationDialog, OkWithoutADataIDKeepsTheDialogOpen)
{
    PresetInformationEditComponent dialog;
    bool stayedOpen = false;
    const int result = testsupport::runDialogContent(dialog, [&](juce::DialogWindow& window) {
        fillIn(dialog, "  ");
        // Calls the OK handler directly, bypassing the disabled button; the dialog must still be
        // modal afterwards.
        dialog.buttonClicked(&dialog.getOkButton()); // even if the disabled button were reached
        stayedOpen = window.isCurrentlyModal();
        testsupport::pressEscape(window);
    });
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(result, 0);
    expectAsConstructed(dialog.getInformation(), "OK without a data ID");
}

TEST_F(PresetInformationDialog, DataIDsBecomeStoredFileNamesWithoutTheirExtension)
{
    // Surrounding spaces are trimmed, and slashes, backslashes, ?, * and a leading . or ~ each
    // become an underscore. Blank input gives an empty data ID.
    const std::pair<const char*, const char*> cases[] = {
        { "Factory", "Factory" },         { "  Spaced  ", "Spaced" }, { "a/b\\c", "a_b_c" },
        { ".hidden", "_hidden" },         { "~home", "_home" },       { "what?*", "what__" },
        { "", "" },                       { "   ", "" },
    };
    for (const auto& [typed, dataID] : cases)
        EXPECT_EQ(x58316_ui::makePresetDataID(typed), dataID) << "'" << typed << "'";
}

TEST_F(PresetInformationDialog, AskingGivesARecordOnlyWhenConfirmed)
{
    {
        // Escape in the shown dialog gives no record; the window's title comes from the localised
        // PresetInformationEditTitle string.
        testsupport::WhenModalDialogShows driver([](juce::DialogWindow& window) { testsupport::pressEscape(window); });
        EXPECT_FALSE(x58316_ui::askForPresetInformation().has_value());
        EXPECT_EQ(driver.getDialogTitle(), CDWXResource::getString("PresetInformationEditTitle"));
    }
    {
        testsupport::WhenModalDialogShows driver([](juce::DialogWindow& window) {
            auto* dialog = testsupport::findComponentOfClass<PresetInformationEditComponent>(window);
            ASSERT_NE(dialog, nullptr);
            dialog->getDataIDEditor().setText("Confirmed", true);
            // Only the data ID is typed, so the record carries the sliders' start values of 1
            // rather than the constructed 100 programs.
            EXPECT_TRUE(testsupport::clickButton(window, "OK"));
        });
        const auto record = x58316_ui::askForPresetInformation();
        ASSERT_TRUE(record.has_value());
        EXPECT_EQ(record->dataID, "Confirmed");
        EXPECT_EQ(record->version, 1);
        EXPECT_EQ(record->numOfProg, 1);
    }
    {
        // While a ScopedModalDialog is in scope, asking returns no record without showing the
        // dialog. The driver would confirm the dialog if it were shown, so dialogWasShown must
        // stay false.
        testsupport::WhenModalDialogShows unexpected([](juce::DialogWindow& window) { window.exitModalState(1); });
        ui::ScopedModalDialog another;
        EXPECT_FALSE(x58316_ui::askForPresetInformation().has_value());
        testsupport::pumpMessages(30);
        EXPECT_FALSE(unexpected.dialogWasShown());
    }
}
