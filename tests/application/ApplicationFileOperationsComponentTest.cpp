/*
 * Exercises the dialogs that the file operations raise, answering them through
 * WhenModalDialogShows, which runs a given action on the dialog that appears during a call and
 * then reports whether one was shown and its title. ScriptedFileChooser stands in for the file
 * chooser, returning scripted choices in order and recording each request. The fixture adds
 * language and fonts before each test and, after it, pumps messages and fails if a modal component
 * is still open. The cases cover the unsaved-changes question, error alerts by code, replacing a
 * file on Save As, ownership of command dialog content, and names the system cannot resolve.
 */
#include <gtest/gtest.h>

#include "ApplicationFileOperationsFixture.h"
#include "application/ApplicationFileOperations.h"
#include "application/ApplicationFonts.h"
#include "application/FileDrops.h"
#include "data/InitializeProgramDataAction.h"
#include "menu/ApplicationMenuCommands.h"
#include "menu/FileCommands.h"
#include "support/HandBuiltZip.h"
#include "support/ModalDialogDriver.h"
#include "support/ScriptedFileChooser.h"
#include "ui/AlertDialogComponent.h"
#include "ui/CDWXResource.h"

using namespace x58316_application;
using testsupport::ScriptedFileChooser;
using testsupport::WhenModalDialogShows;

namespace
{
using DialogAction = std::function<void(juce::DialogWindow&)>;

// Returns an action that presses the button whose text is the resource string for textKey; if no
// such button is found the expectation fails and names the key. The pointer is captured as is, so
// callers pass string literals.
DialogAction click(const char* textKey)
{
    return [textKey](juce::DialogWindow& dialog) {
        EXPECT_TRUE(testsupport::clickButton(dialog, CDWXResource::getString(textKey))) << textKey;
    };
}

// Pressing Escape on the unsaved-changes question must count as cancelling, like the Cancel
// button.
const DialogAction escape = [](juce::DialogWindow& dialog) { testsupport::pressEscape(dialog); };

// The message of the alert the dialog shows.
juce::String messageOf(juce::DialogWindow& dialog)
{
    // Without an alert component the placeholder text is returned, so the comparison fails visibly
    // instead of dereferencing null.
    auto* alert = testsupport::findComponentOfClass<AlertDialogComponent>(dialog);
    return alert != nullptr ? alert->getMessageEditor().getText() : juce::String("(no alert)");
}

// The title and message of the error alert that act shows, answered with OK.
struct AlertSeen
{
    juce::String title;
    juce::String message;
};
// The driver is installed before act runs, so the alert act raises is answered with OK at once.
// The message is read inside the callback while the dialog still exists; the title is read from
// the driver after act returns.
AlertSeen alertShownBy(const std::function<void()>& act)
{
    AlertSeen seen;
    WhenModalDialogShows driver([&](juce::DialogWindow& dialog) {
        seen.message = messageOf(dialog);
        click("CommonOK")(dialog);
    });
    act();
    seen.title = driver.getDialogTitle();
    return seen;
}

class FileDialogs : public testsupport::ApplicationFileOperationsFixture
{
protected:
    // Language and fonts are set up after the fixture's own setup, before any test shows a dialog.
    void SetUp() override
    {
        ApplicationFileOperationsFixture::SetUp();
        initialiseLanguageAndFonts();
        registerApplicationFonts();
    }

    void TearDown() override
    {
        // Ten rounds of messages let a dialog that closes asynchronously finish closing before the
        // check that nothing modal is left.
        testsupport::pumpMessages(10);
        EXPECT_EQ(juce::Component::getCurrentlyModalComponent(), nullptr) << "a dialog was left open";
        ApplicationFileOperationsFixture::TearDown();
    }

    // One undoable edit, so the document counts as edited. ASSERT inside a void helper returns
    // only from the helper; the test itself goes on.
    void editAProgram()
    {
        undoManager().beginNewTransaction("ClearProgramData");
        undoManager().perform(new x58316_action::InitializeProgramDataAction(4));
        ASSERT_TRUE(isEdited());
    }
};
} // namespace

// Yes saves to the last saved file when there is one; without one, Yes opens the chooser, which
// here returns no file, so the save and the question are both cancelled.
TEST_F(FileDialogs, TheUnsavedChangesQuestionAnswersWhetherToGoOn)
{
    struct Case
    {
        const char* answer;
        DialogAction action;
        bool hasFile;     // a last saved file, so Yes saves without asking
        int expected;
        bool written;
    };
    const Case cases[] = {
        { "Yes, saved", click("CommonYes"), true, goOn, true },
        { "Yes, save cancelled", click("CommonYes"), false, stopCancelled, false },
        { "No", click("CommonNo"), true, goOn, false },
        { "Cancel", click("CommonCancel"), true, stopCancelled, false },
        { "Escape", escape, true, stopCancelled, false },
    };
    for (const auto& c : cases)
    {
        // The file is deleted each round so existsAsFile reflects only this round's save.
        const auto file = folder.getFile("document.qarnlib");
        file.deleteFile();
        // An empty path means there is no last saved file, which is what sends Yes to the chooser.
        application::LastSavedFileStatus::getInstance()->setLastSavedFile(c.hasFile ? file.getFullPathName() : "");
        editAProgram();
        // One cancelled choice: the chooser is asked once in the case without a file and not at
        // all otherwise.
        ScriptedFileChooser chooser({ std::nullopt });

        WhenModalDialogShows driver(c.action);
        EXPECT_EQ(confirmDiscardChanges(), c.expected) << c.answer;

        EXPECT_TRUE(driver.dialogWasShown()) << c.answer;
        EXPECT_EQ(driver.getDialogTitle(), CDWXResource::getString("FileDiscardCheckTitle"));
        EXPECT_EQ(file.existsAsFile(), c.written) << c.answer;
        // The document stays edited unless this round's answer wrote it.
        EXPECT_EQ(isEdited(), !c.written) << c.answer;
        EXPECT_EQ(chooser.requests.size(), c.hasFile ? 0u : 1u) << c.answer;
        // Once the question closes, the modal flag is back off.
        EXPECT_FALSE(ui::ModalDialogState::getInstance()->isModal());
    }
}

// Text in a file with the library extension fails to uncompress; the alert shows that code's text
// while the document and the empty last saved file stay as they were.
TEST_F(FileDialogs, AFailedOpenShowsTheTextOfItsCodeAndKeepsTheDocument)
{
    const auto notAZip = folder.getFile("text.qarnlib");
    notAZip.replaceWithText("no library");
    const auto before = library();

    const auto alert = alertShownBy([&] { openLibraryFile(notAZip); });

    EXPECT_EQ(alert.title, CDWXResource::getString("CommonErrorDialogTitle"));
    EXPECT_EQ(alert.message, CDWXResource::getString("ReadErrorFailedToUncompressZipFile"));
    EXPECT_EQ(testsupport::firstDifference(library(), before), "");
    EXPECT_EQ(lastSavedFile(), "");
}

// Known codes show their own key's text; out-of-range values such as 77 or -1 fall back to the
// unknown-error text.
TEST_F(FileDialogs, ErrorAlertsShowTheTextOfTheCodesKey)
{
    struct Case
    {
        std::function<void()> show;
        const char* key;
    };
    const Case cases[] = {
        { [] { showReadErrorDialog(file::ReadError::differentTargetDevice); }, "ReadErrorDifferentTargetDevice" },
        { [] { showReadErrorDialog(file::ReadError::failedToImportPresetData); },
          "ReadErrorFailedToImportPresetData" },
        { [] { showWriteErrorDialog(file::WriteError::openFile); }, "WriteErrorOpenFile" },
        { [] { showReadErrorDialog((file::ReadError) 77); }, "CommonUnknownError" },
        { [] { showWriteErrorDialog((file::WriteError) -1); }, "CommonUnknownError" },
    };
    for (const auto& c : cases)
    {
        const auto alert = alertShownBy(c.show);
        // The message must have text as well as match, so an empty text on both sides cannot pass.
        EXPECT_TRUE(alert.message.isNotEmpty()) << c.key;
        EXPECT_EQ(alert.message, CDWXResource::getString(c.key)) << c.key;
        EXPECT_EQ(alert.title, CDWXResource::getString("CommonErrorDialogTitle"));
    }
}

// The chooser warned only about "mylib"; "mylib.qarnlib" is replaced only when
// the user agrees.
TEST_F(FileDialogs, SaveAsAsksBeforeReplacingTheFileTheCompletedNameNames)
{
    const auto existing = folder.getFile("mylib.qarnlib");
    // Declining runs first; the second round agrees.
    for (const bool agree : { false, true })
    {
        // Rewritten every round, because the agreeing round replaces it.
        existing.replaceWithText("someone's older file");
        editAProgram();
        // The chooser hands back the name without its extension; completing it names the existing
        // file, which the chooser itself never warned about.
        ScriptedFileChooser chooser({ folder.getFile("mylib") });

        WhenModalDialogShows driver(click(agree ? "CommonOK" : "CommonCancel"));
        EXPECT_EQ(saveLibraryAs(), agree);

        EXPECT_TRUE(driver.dialogWasShown());
        EXPECT_EQ(driver.getDialogTitle(), CDWXResource::getString("FileReplaceCheckTitle"));
        // The older text survives only when the user declines.
        EXPECT_EQ(existing.loadFileAsString() == "someone's older file", !agree);
        EXPECT_EQ(isEdited(), !agree);
    }
}

// The driver would press Cancel if any dialog appeared; the test checks that none did and that the
// completed name was written.
TEST_F(FileDialogs, SaveAsToANewCompletedNameAsksNothing)
{
    editAProgram();
    ScriptedFileChooser chooser({ folder.getFile("fresh") });
    WhenModalDialogShows driver(click("CommonCancel"));

    EXPECT_TRUE(saveLibraryAs());

    EXPECT_FALSE(driver.dialogWasShown());
    EXPECT_TRUE(folder.getFile("fresh.qarnlib").existsAsFile());
}

namespace
{
// A dialog content that reports its own deletion.
struct TrackedContent : juce::Component
{
    // The flag is reset on construction so each round starts with it false; the referenced bool
    // must outlive the component, as the test's locals do.
    explicit TrackedContent(bool& deletedFlag) : deleted(deletedFlag)
    {
        deleted = false;
        setSize(200, 100);
    }
    ~TrackedContent() override { deleted = true; }
    bool& deleted;
};
} // namespace

// Two rounds show that each call takes ownership afresh: the callback sees the content alive with
// exit code 7, and the content is deleted after it returns. With the modal flag already set, no
// dialog is shown, the result is empty and the content is still deleted.
TEST_F(FileDialogs, ACommandDialogOwnsItsContentEachTimeItIsShown)
{
    using x58316_menu::ApplicationMenuCommands;
    for (int round = 0; round < 2; ++round)
    {
        bool deleted = false;
        bool seenBeforeDeletion = false;
        // The dialog is closed at once with code 7, the value the result and the callback must
        // both carry.
        WhenModalDialogShows driver([](juce::DialogWindow& dialog) { dialog.exitModalState(7); });
        const auto result = ApplicationMenuCommands::showCommandDialog(
            std::make_unique<TrackedContent>(deleted), "TuningTemplateDialogTitle",
            [&](juce::Component&, int code) { seenBeforeDeletion = !deleted && code == 7; });

        EXPECT_EQ(result, std::optional<int>(7)) << "round " << round;
        EXPECT_EQ(driver.getDialogTitle(), CDWXResource::getString("TuningTemplateDialogTitle"));
        EXPECT_TRUE(seenBeforeDeletion);
        EXPECT_TRUE(deleted);
        EXPECT_FALSE(ui::ModalDialogState::getInstance()->isModal());
    }

    bool deleted = false;
    // The flag stands for another dialog already being open.
    ui::ModalDialogState::getInstance()->setModal(true);
    WhenModalDialogShows driver([](juce::DialogWindow& dialog) { dialog.exitModalState(0); });
    EXPECT_EQ(ApplicationMenuCommands::showCommandDialog(std::make_unique<TrackedContent>(deleted), "AboutDialogTitle"),
              std::nullopt);
    EXPECT_FALSE(driver.dialogWasShown());
    EXPECT_TRUE(deleted);
    ui::ModalDialogState::getInstance()->setModal(false);
}

// A chosen or dropped name the system cannot resolve (".." after a folder
// that does not exist) shows the open or write error and touches nothing; as
// text it would have named the file beside the missing folder.
TEST_F(FileDialogs, ANameTheSystemCannotResolveShowsItsErrorAndTouchesNothing)
{
    // A real file sits where the unresolvable name would point if treated as text; its bytes are
    // kept to prove it is never touched.
    writeLibraryFile("x.qarnlib", "beside");
    const auto bytesBeside = testsupport::readBytes(folder.getFile("x.qarnlib"));
    // The path goes through a folder that does not exist and back out with "..", built without
    // path checking so the text is kept as written.
    const auto throughMissing = [&](const char* name) {
        return juce::File::createFileWithoutCheckingPath(folder.getFolder().getFullPathName() + "/missing/../" + name);
    };
    const auto before = library();
    editAProgram();
    // The document stays different from before but counts as saved, so no unsaved-changes question
    // comes between the command and its error.
    application::DataEditStatus::getInstance()->markSaved(); // no unsaved-changes question

    const struct
    {
        std::function<void()> act;
        const char* key;
    } cases[] = {
        { [&] {
              // The chooser lives only for this act, so each case has its own scripted choice.
              ScriptedFileChooser chooser({ throughMissing("x.qarnlib") });
              x58316_menu::ApplicationMenuCommands commands;
              x58316_menu::performFileOpen(commands);
          },
          "ReadErrorOpenFile" },
        { [&] {
              // Without the extension; completing it gives the same unresolvable path to write to,
              // which must fail.
              ScriptedFileChooser chooser({ throughMissing("x") });
              EXPECT_FALSE(saveLibraryAs());
          },
          "WriteErrorOpenFile" },
        { [&] { openDroppedFiles({ throughMissing("x.qarnlib").getFullPathName() }); }, "ReadErrorOpenFile" },
    };
    // Each act must show its key's text, leave the file beside it byte for byte, keep the edited
    // document and leave no last saved file.
    for (const auto& c : cases)
    {
        EXPECT_EQ(alertShownBy(c.act).message, CDWXResource::getString(c.key)) << c.key;
        EXPECT_EQ(testsupport::readBytes(folder.getFile("x.qarnlib")), bytesBeside) << c.key;
        EXPECT_NE(testsupport::firstDifference(library(), before), "") << "the edited document stays";
        EXPECT_EQ(lastSavedFile(), "");
    }
}
