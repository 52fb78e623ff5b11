/*
 * Tests the write warning dialog: its layout and localised texts, and how confirmWrite answers and
 * updates the warn-before-writing preference after each thing the user can do. Dialogs are driven
 * by WhenModalDialogShows, which runs a callback on the modal dialog once it appears. The fixture
 * turns the warning on before each test. After each test it pumps messages, checks that no modal
 * component is left open, and deletes the modal state, the preferences and the preferences file so
 * that tests share none of them.
 */
#include <gtest/gtest.h>

#include "application/ApplicationFonts.h"
#include "menu/ConfirmWrite.h"
#include "preferences/PreferencesData.h"
#include "support/MessageLoop.h"
#include "support/ModalDialogDriver.h"
#include "ui/CDWXResource.h"
#include "ui/ModalDialogState.h"
#include "ui/WriteWarningComponent.h"

using testsupport::WhenModalDialogShows;

namespace
{
class WriteWarning : public testing::Test
{
protected:
    void SetUp() override
    {
        x58316_application::initialiseLanguageAndFonts();
        x58316_application::registerApplicationFonts();
        preferences()->setBool(x58316_preferences::warnBeforeWritingKey, true);
    }

    void TearDown() override
    {
        testsupport::pumpMessages(10);
        EXPECT_EQ(juce::Component::getCurrentlyModalComponent(), nullptr) << "a dialog was left open";
        delete ui::ModalDialogState::getInstance();
        delete x58316_preferences::PreferencesData::getInstance();
        x58316_preferences::PreferencesData::getPreferencesFile().deleteFile();
    }

    static x58316_preferences::PreferencesData* preferences()
    {
        return x58316_preferences::PreferencesData::getInstance();
    }

    static bool warningIsOn()
    {
        // A missing entry reads as true, so the warning counts as on until it is explicitly stored
        // as off.
        return preferences()->getBool(x58316_preferences::warnBeforeWritingKey, true);
    }

    static juce::String text(const char* key) { return CDWXResource::getString(key); }
};
} // namespace

TEST_F(WriteWarning, TheDialogHoldsTheLocalisedTextsInItsPlaces)
{
    WriteWarningComponent warning;
    // The dialog is 455 by 110 pixels. The toggle, Cancel and OK share one row at y 72, from left
    // to right.
    EXPECT_EQ(warning.getBounds().getWidth(), 455);
    EXPECT_EQ(warning.getBounds().getHeight(), 110);
    EXPECT_EQ(warning.getOkButton().getBounds(), juce::Rectangle<int>(368, 72, 72, 24));
    EXPECT_EQ(warning.getCancelButton().getBounds(), juce::Rectangle<int>(288, 72, 72, 24));
    EXPECT_EQ(warning.getDontWarnToggle().getBounds(), juce::Rectangle<int>(16, 72, 256, 24));

    EXPECT_EQ(warning.getOkButton().getButtonText(), text("CommonOK"));
    EXPECT_EQ(warning.getCancelButton().getButtonText(), text("CommonCancel"));
    EXPECT_EQ(warning.getDontWarnToggle().getButtonText(), text("WriteWarningDialogDontConfirmNext"));
    EXPECT_FALSE(warning.getDontWarnToggle().getToggleState());

    // Collects the text of every Label child in child order. The message must be exactly the two
    // localised lines, and neither may be empty.
    juce::StringArray lines;
    for (auto* child : warning.getChildren())
        if (auto* label = dynamic_cast<juce::Label*>(child))
            lines.add(label->getText());
    EXPECT_EQ(lines, juce::StringArray(text("WriteWarningDialogLine1"), text("WriteWarningDialogLine2")));
    EXPECT_FALSE(lines.contains(""));
}

TEST_F(WriteWarning, TheAnswerAndTheStoredWarningFollowWhatTheUserDid)
{
    struct Case
    {
        const char* what;
        bool tick;
        const char* pressedKey; // null: Escape
        bool answer;
        bool warningAfterwards;
    };
    // Only ticking the box and then pressing OK turns the warning off. Cancel or Escape keep it on
    // even with the box ticked, and only OK answers true.
    const Case cases[] = {
        { "OK", false, "CommonOK", true, true },
        { "tick and OK", true, "CommonOK", true, false },
        { "Cancel", false, "CommonCancel", false, true },
        { "tick and Cancel", true, "CommonCancel", false, true },
        { "tick and Escape", true, nullptr, false, true },
    };
    for (const auto& c : cases)
    {
        // Reset in each case, so every case starts with the warning on whatever the previous case
        // stored.
        preferences()->setBool(x58316_preferences::warnBeforeWritingKey, true);
        // The callback acts on the dialog while confirmWrite is showing it, and confirmWrite then
        // returns the answer that the callback's clicks led to.
        WhenModalDialogShows driver([&](juce::DialogWindow& dialog) {
            if (c.tick)
                EXPECT_TRUE(testsupport::clickButton(dialog, text("WriteWarningDialogDontConfirmNext")));
            if (c.pressedKey == nullptr)
                testsupport::pressEscape(dialog);
            else
                EXPECT_TRUE(testsupport::clickButton(dialog, text(c.pressedKey)));
        });

        EXPECT_EQ(x58316_menu::confirmWrite(), c.answer) << c.what;
        EXPECT_TRUE(driver.dialogWasShown()) << c.what;
        // A forced close would mean the callback's clicks or key press did not end the dialog by
        // themselves.
        EXPECT_FALSE(driver.dialogHadToBeForcedClosed()) << c.what;
        EXPECT_EQ(driver.getDialogTitle(), text("WriteWarningDialogTitle")) << c.what;
        EXPECT_EQ(warningIsOn(), c.warningAfterwards) << c.what;
        // Once the dialog is gone, the modal flag must be clear again, or later dialogs would be
        // refused.
        EXPECT_FALSE(ui::ModalDialogState::getInstance()->isModal()) << c.what;
    }
}

TEST_F(WriteWarning, NoDialogWhenTheWarningIsOffOrAnotherDialogIsOpen)
{
    // Any dialog that does appear is closed at once with result 0, so the test cannot block;
    // dialogWasShown then reveals that it appeared.
    WhenModalDialogShows unexpected([](juce::DialogWindow& dialog) { dialog.exitModalState(0); });

    preferences()->setBool(x58316_preferences::warnBeforeWritingKey, false);
    // With the warning off, confirmWrite answers true without showing anything.
    EXPECT_TRUE(x58316_menu::confirmWrite()) << "the write goes on without asking";

    preferences()->setBool(x58316_preferences::warnBeforeWritingKey, true);
    bool wasModal = false;
    // While another dialog holds the modal flag, confirmWrite refuses the write without asking,
    // and the outer dialog's flag stays set.
    ui::ModalDialogState::getInstance()->enterModal(wasModal);
    EXPECT_FALSE(x58316_menu::confirmWrite()) << "no write while another dialog is open";
    EXPECT_TRUE(ui::ModalDialogState::getInstance()->isModal());
    ui::ModalDialogState::getInstance()->leaveModal(wasModal);

    // Runs the loop long enough for an asynchronously launched dialog to appear before checking
    // that none did.
    testsupport::pumpMessages(50);
    EXPECT_FALSE(unexpected.dialogWasShown());
    // Neither refusal nor the silent write changes the stored preference.
    EXPECT_TRUE(warningIsOn());
}
