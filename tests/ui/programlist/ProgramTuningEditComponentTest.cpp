/*
 * Tests the dialog for choosing a program's scale set. It checks the dialog's size, the bounds of
 * its controls, and the 35 entries offered with item ids 1 to 35. chooseEntry takes a zero-based
 * entry and ignores values out of range. When the dialog is run modally, only OK gives 1 and
 * stores the picked entry, and every other way out gives 0 with a stored entry of 0.
 */
#include <gtest/gtest.h>

#include "support/DialogContentRun.h"
#include "support/MessageLoop.h"
#include "ui/programlist/ProgramTuningEditComponent.h"

using testsupport::DialogClose;

namespace
{
class ProgramTuningDialog : public testing::Test
{
protected:
    void SetUp() override { testsupport::prepareDialogFonts(); }
    // Each test must close every dialog it opened.
    void TearDown() override { testsupport::expectNoDialogLeftOpen(); }
};
} // namespace

TEST_F(ProgramTuningDialog, OffersTheThirtyFiveScaleSetsInOrder)
{
    ProgramTuningEditComponent dialog;
    EXPECT_EQ(dialog.getWidth(), 206);
    EXPECT_EQ(dialog.getHeight(), 100);
    EXPECT_EQ(dialog.getList().getBounds(), juce::Rectangle<int>(32, 24, 150, 24));
    EXPECT_EQ(dialog.getOkButton().getBounds(), juce::Rectangle<int>(16, 64, 78, 24));
    EXPECT_EQ(dialog.getCancelButton().getBounds(), juce::Rectangle<int>(112, 64, 78, 24));
    EXPECT_EQ(dialog.getOkButton().getButtonText(), "OK");
    EXPECT_EQ(dialog.getCancelButton().getButtonText(), "Cancel");

    const juce::StringArray expected { "Equal Temp", "Pure Major", "Pure Minor", "Pythagorean", "Werckmeister",
                                       "Kirnberger", "Slendro", "Pelog", "Ionian", "Dorian", "Aeolian",
                                       "Major Penta", "Minor Penta", "Reverse", "QZV001", "QZV002", "QZV003",
                                       "QZV004", "QZV005", "QZV006", "QJ001", "QJ002", "QJ003", "UserScale1",
                                       "UserScale2", "UserScale3", "UserScale4", "UserScale5", "UserScale6",
                                       "UserOctave1", "UserOctave2", "UserOctave3", "UserOctave4",
                                       "UserOctave5", "UserOctave6" };
    auto& list = dialog.getList();
    ASSERT_EQ(list.getNumItems(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
    {
        // Item ids run from 1, so entry i of the list has id i + 1.
        EXPECT_EQ(list.getItemId(i), i + 1) << i;
        EXPECT_EQ(list.getItemText(i), expected[i]) << i;
    }
    // A new dialog has no selected item; selected id 0 means none.
    EXPECT_EQ(list.getSelectedId(), 0) << "nothing is chosen until the command chooses";

    // chooseEntry is zero-based: entry 29 selects item 30, "UserOctave1".
    dialog.chooseEntry(29);
    EXPECT_EQ(list.getText(), "UserOctave1");
    // Out-of-range entries leave the previous selection, item 30, in place.
    for (int outside : { -1, 35 })
    {
        dialog.chooseEntry(outside);
        EXPECT_EQ(list.getSelectedId(), 30) << outside;
    }
}

TEST_F(ProgramTuningDialog, OkGivesOneWithTheChosenEntryAndEveryOtherWayOutGivesZero)
{
    struct Case
    {
        const char* what;
        const char* button; // null: closed by the user another way
        DialogClose close;
        int result;
        // The zero-based entry stored on exit. OK after picking item 23 stores 22.
        int storedEntry;
    };
    const Case cases[] = {
        { "OK", "OK", DialogClose::escape, 1, 22 },
        { "Cancel", "Cancel", DialogClose::escape, 0, 0 },
        { "Escape", nullptr, DialogClose::escape, 0, 0 },
        { "close button", nullptr, DialogClose::closeButton, 0, 0 },
    };
    for (const auto& c : cases)
    {
        // A fresh dialog for each case, so one case's result cannot leak into the next.
        ProgramTuningEditComponent dialog;
        // The preset entry 29 is not what any case stores. Cancelling gives 0, not 29, and OK
        // gives the entry picked in the dialog.
        dialog.chooseEntry(29); // a program on user octave 1
        const int result = testsupport::runDialogContent(dialog, [&](juce::DialogWindow& window) {
            dialog.getList().setSelectedId(23); // the user picks "QJ003"
            // A named button ends the dialog by being pressed. With null, the dialog is closed the
            // given DialogClose way.
            testsupport::endDialog(window, c.button, c.close);
        });
        EXPECT_EQ(result, c.result) << c.what;
        EXPECT_EQ(dialog.getResult().scaleSet, c.storedEntry) << c.what;
    }
}
