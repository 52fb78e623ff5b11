/*
 * Checks the alert dialog: its layout grows with the message, each kind puts its buttons in set
 * places, buttons, Escape and the close button end it with set results, it is shown centred from
 * its first frame, and showAlert shows only while nothing else is modal. Tests that run the dialog
 * set up a driver or a script before the blocking call, so that it acts on the dialog from inside
 * the modal loop. The fixture sets up language and fonts before each test. Afterwards it checks
 * that no dialog is still modal and deletes the ModalDialogState instance.
 */
#include <gtest/gtest.h>

#include "application/ApplicationFonts.h"
#include "support/MessageLoop.h"
#include "support/ModalDialogDriver.h"
#include "support/ModalWindowScript.h"
#include "support/ShownWindowRecorder.h"
#include "ui/AlertDialogComponent.h"
#include "ui/CDWXResource.h"
#include "ui/ModalDialogState.h"
#include "ui/ProgramDialog.h"

using testsupport::WhenModalDialogShows;

namespace
{
class AlertDialog : public testing::Test
{
protected:
    void SetUp() override
    {
        x58316_application::initialiseLanguageAndFonts();
        x58316_application::registerApplicationFonts();
    }

    void TearDown() override
    {
        // Lets pending messages run first, so a dialog whose closing is still queued is gone
        // before the check.
        testsupport::pumpMessages(10);
        EXPECT_EQ(juce::Component::getCurrentlyModalComponent(), nullptr) << "a dialog was left open";
        // Deleting the instance keeps the modal state one test leaves from carrying into the next.
        delete ui::ModalDialogState::getInstance();
    }

    // Shows the alert modally and answers the dialog's result after action.
    static int runAlert(AlertDialogComponent& alert, std::function<void(juce::DialogWindow&)> action)
    {
        // The driver must exist before runProgramDialog, which blocks until the dialog ends; the
        // driver runs action once the dialog shows.
        WhenModalDialogShows driver(std::move(action));
        const int result = ui::runProgramDialog(alert, "Title");
        EXPECT_TRUE(driver.dialogWasShown());
        // A dialog the driver had to force closed was not ended by action, so its result would say
        // nothing about the buttons.
        EXPECT_FALSE(driver.dialogHadToBeForcedClosed());
        return result;
    }
};

const juce::String fiveLines { "First line\nSecond line\nThird line\nFourth line\nFifth line" };
} // namespace

TEST_F(AlertDialog, TheDialogGrowsWithTheMessageAndKeepsTheButtons25PixelsBelowIt)
{
    AlertDialogComponent oneLine(AlertDialogComponent::okKind, "The file could not be opened.");
    AlertDialogComponent manyLines(AlertDialogComponent::okKind, fiveLines);

    for (auto* alert : { &oneLine, &manyLines })
    {
        auto& editor = alert->getMessageEditor();
        const int h = editor.getTextHeight();
        // The sizes fit together: the editor runs from 16 to 400, and the button at 312 with width
        // 88 also ends at 400. The height is 16 above the text, 25 down to the button, the
        // button's 24, and 16 below it. For a text height of 20 that is 101, with the button from
        // 61 to 85.
        EXPECT_EQ(alert->getWidth(), 420);
        EXPECT_EQ(alert->getHeight(), 16 + h + 24 + 41);
        EXPECT_EQ(editor.getPosition(), juce::Point<int>(16, 16));
        EXPECT_EQ(editor.getWidth(), 384);
        // The editor's inner height, without its border, must hold the whole text, or the last
        // line would be cut off.
        EXPECT_GE(editor.getHeight() - editor.getBorder().getTopAndBottom(), h) << "the whole message shows";
        EXPECT_EQ(alert->getButton(1).getBounds(), juce::Rectangle<int>(312, 16 + h + 25, 88, 24));
    }

    const float lineHeight = oneLine.getMessageEditor().getFont().getHeight();
    const int oneLineHeight = oneLine.getMessageEditor().getTextHeight();
    const int fiveLineHeight = manyLines.getMessageEditor().getTextHeight();
    // One line measures at least one font height and less than two; five lines measure at least
    // five.
    EXPECT_GE(oneLineHeight, (int) lineHeight);
    EXPECT_LT(oneLineHeight, (int) (2 * lineHeight));
    EXPECT_GE(fiveLineHeight, (int) (5 * lineHeight)) << "all five lines are laid out";
    // Only the message changes the dialog's height: the gap between the two dialogs equals the gap
    // between their texts.
    EXPECT_EQ(manyLines.getHeight() - oneLine.getHeight(), fiveLineHeight - oneLineHeight);
}

TEST_F(AlertDialog, EachKindShowsItsButtonsInTheirPlaces)
{
    struct ButtonPlace
    {
        bool visible;
        int x;
        const char* textKey;
    };
    struct Case
    {
        int kind;
        ButtonPlace buttons[3];
    };
    // Kind 0 shows OK alone, kind 1 shows OK and Cancel, and kind 2 shows Yes, No and Cancel.
    // Unknown kind 7 shows OK at x 16 rather than 312. Hidden buttons still have positions, and
    // those are checked too.
    const Case cases[] = {
        { 0, { { true, 312, "CommonOK" }, { false, 120, "" }, { false, 316, "" } } },
        { 1, { { true, 312, "CommonOK" }, { false, 120, "" }, { true, 208, "CommonCancel" } } },
        { 2, { { true, 16, "CommonYes" }, { true, 120, "CommonNo" }, { true, 312, "CommonCancel" } } },
        { 7, { { true, 16, "CommonOK" }, { false, 120, "" }, { false, 316, "" } } }, // unknown kind: OK alone
    };
    for (const auto& c : cases)
    {
        AlertDialogComponent alert(c.kind, "Message");
        // All three buttons share one top, 25 pixels below the text: with 16 above a text of
        // height 20 that is 61.
        const int buttonTop = 16 + alert.getMessageEditor().getTextHeight() + 25;
        for (int number = 1; number <= 3; ++number)
        {
            const auto& expected = c.buttons[number - 1];
            auto& button = alert.getButton(number);
            EXPECT_EQ(button.isVisible(), expected.visible) << "kind " << c.kind << " button " << number;
            EXPECT_EQ(button.getPosition(), juce::Point<int>(expected.x, buttonTop))
                << "kind " << c.kind << " button " << number;
            if (expected.visible)
            {
                EXPECT_EQ(button.getButtonText(), CDWXResource::getString(expected.textKey));
                // Without this check, a missing text in the table would pass, since the empty
                // resource would equal the empty button text.
                EXPECT_TRUE(button.getButtonText().isNotEmpty());
            }
        }
    }
}

TEST_F(AlertDialog, ButtonsEndTheDialogWithTheirResultsAndEscapeGivesZero)
{
    struct Case
    {
        int kind;
        const char* pressedKey; // null: Escape
        int result;
    };
    // OK and Yes give 1, No gives 2, and Cancel and Escape give 0; a null key stands for pressing
    // Escape.
    const Case cases[] = {
        { 0, "CommonOK", 1 },  { 0, nullptr, 0 },
        { 1, "CommonOK", 1 },  { 1, "CommonCancel", 0 },
        { 2, "CommonYes", 1 }, { 2, "CommonNo", 2 },      { 2, "CommonCancel", 0 }, { 2, nullptr, 0 },
    };
    for (const auto& c : cases)
    {
        AlertDialogComponent alert(c.kind, "Save the changes first?");
        const int result = runAlert(alert, [&](juce::DialogWindow& dialog) {
            if (c.pressedKey == nullptr)
                testsupport::pressEscape(dialog);
            else
                EXPECT_TRUE(testsupport::clickButton(dialog, CDWXResource::getString(c.pressedKey)));
        });
        EXPECT_EQ(result, c.result) << "kind " << c.kind << " " << (c.pressedKey ? c.pressedKey : "Escape");
    }
}

TEST_F(AlertDialog, ClosingTheWindowGivesZero)
{
    AlertDialogComponent alert(AlertDialogComponent::yesNoCancelKind, "Save the changes first?");
    // Pressing the window's close button ends the dialog like Cancel and Escape do.
    const int result = runAlert(alert, [](juce::DialogWindow& dialog) { dialog.closeButtonPressed(); });
    EXPECT_EQ(result, 0);
}

// Every program dialog is shown where it stays (centred on the screen) from
// its first frame: under a window manager as without one. The record comes
// from another connection to the display, as a user's screen would show it.
TEST_F(AlertDialog, IsShownWhereItStaysFromItsFirstFrame)
{
    testsupport::ShownWindowRecorder recorder;
    ASSERT_TRUE(recorder.isRecording());
    AlertDialogComponent alert(AlertDialogComponent::yesNoCancelKind, "Save the changes first?");
    testsupport::ShownWindowRecord record;
    // The script first records what the display server shows of the window, then ends the dialog
    // with 0.
    testsupport::ModalWindowScript script({ testsupport::recordShownWindow(recorder, record),
                                            [](juce::Component& window) {
                                                window.exitModalState(0);
                                                return true;
                                            } });
    ui::runProgramDialog(alert, "Title");

    ASSERT_TRUE(record.recorded);
    ASSERT_FALSE(record.shown.empty());
    // As the display server shows it: the framework's own idea of where the
    // window is may lag behind under a window manager.
    const auto first = record.shown.front().position;
    // Every recorded state has the first one's position, so the window never moves after it first
    // shows.
    for (const auto& state : record.shown)
        EXPECT_EQ(state.position, first);
    const auto screen = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
    // Only the left edge is compared. It is the centre of the user area minus half the final
    // width: on an area 1920 wide from x 0, a dialog 420 wide sits at 750.
    EXPECT_EQ(first.getX(), screen.getCentreX() - record.finalBounds.getWidth() / 2) << "centred on the screen";
}

TEST_F(AlertDialog, ShowAlertShowsTitleAndMessageInsideTheModalBracket)
{
    auto* state = ui::ModalDialogState::getInstance();
    bool modalWhileShown = false;
    juce::String shownMessage;

    WhenModalDialogShows driver([&](juce::DialogWindow& dialog) {
        // The state is read while the dialog is open, to show that showAlert holds the modal state
        // for as long as the dialog is up.
        modalWhileShown = state->isModal();
        if (auto* alert = testsupport::findComponentOfClass<AlertDialogComponent>(dialog))
            shownMessage = alert->getMessageEditor().getText();
        testsupport::clickButton(dialog, CDWXResource::getString("CommonOK"));
    });
    showAlert("Error", "The file could not be opened.");

    EXPECT_TRUE(driver.dialogWasShown());
    EXPECT_EQ(driver.getDialogTitle(), "Error");
    EXPECT_EQ(shownMessage, "The file could not be opened.");
    EXPECT_TRUE(modalWhileShown);
    EXPECT_FALSE(state->isModal());
}

TEST_F(AlertDialog, ASecondAlertWhileADialogIsOpenShowsNothing)
{
    auto* state = ui::ModalDialogState::getInstance();
    juce::Component* modalDuringSecondAlert = nullptr;
    juce::Component* firstDialog = nullptr;

    WhenModalDialogShows driver([&](juce::DialogWindow& dialog) {
        firstDialog = &dialog;
        // Called from inside the first dialog, the second showAlert comes back without showing
        // anything. The first dialog stays the modal component and the state stays modal.
        showAlert("Second", "Must not show."); // returns at once
        modalDuringSecondAlert = juce::Component::getCurrentlyModalComponent();
        EXPECT_TRUE(state->isModal()) << "the second alert must leave the first one's state";
        testsupport::clickButton(dialog, CDWXResource::getString("CommonOK"));
    });
    showAlert("First", "Shown.");

    EXPECT_TRUE(driver.dialogWasShown());
    EXPECT_EQ(modalDuringSecondAlert, firstDialog);
    EXPECT_FALSE(state->isModal());

    // Any other open modal loop (a file chooser, the communication dialog) blocks it too.
    bool wasModal = false;
    // The same flag is passed to enterModal and then to leaveModal around the blocked alert, so
    // the state goes back to what it was.
    state->enterModal(wasModal);
    // If the blocked alert did show, this driver would end it with 0, so the test reports a
    // failure rather than waiting on it.
    WhenModalDialogShows unexpected([](juce::DialogWindow& dialog) { dialog.exitModalState(0); });
    showAlert("Blocked", "Must not show.");
    // Gives an alert that would show through the message loop time to appear before the check.
    testsupport::pumpMessages(50);
    EXPECT_FALSE(unexpected.dialogWasShown());
    state->leaveModal(wasModal);
}
