/*
 * Drives the Edit menu's copy, cut, paste and program-tuning commands against the fixture's
 * library. The application's clipboard store lives in the test home folder and is marked on the
 * display's system clipboard. Each test sets the selection through the selection status singleton
 * and performs a command through ApplicationMenuCommands. It then compares the library with a
 * snapshot via firstDifference and reads the undo manager's descriptions and history. SetUp
 * empties the clipboard folder and claims the system clipboard with foreign text, so a test starts
 * with nothing of ours to paste. TearDown checks that no dialog stayed open and deletes the
 * modal-dialog singleton before the fixture's own teardown.
 */
#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstring>
#include <functional>
#include <memory>

#include "data/InitialProgramImage.h"
#include "data/ProgramDataSerializer.h"
#include "data/TuneScaleData.h"
#include "menu/ApplicationMenuCommands.h"
#include "menu/EditCommands.h"
#include "support/AlertRecorder.h"
#include "support/DialogContentRun.h"
#include "support/ForeignClipboardOwner.h"
#include "support/HelperProcess.h"
#include "support/LibraryEditFixture.h"
#include "support/UnwritableFolder.h"
#include "ui/CDWXClipboard.h"
#include "ui/CDWXResource.h"
#include "ui/ModalDialogState.h"
#include "ui/SelectedProgramStatus.h"

using namespace x58316_menu;
using testsupport::firstDifference;
using x58316_data::LibraryData;
using x58316_data::ProgramData;

namespace
{
// The Edit commands on the data centre's library with the application's own
// clipboard (kept in the test's home folder, marked on this display's
// clipboard).
class EditCommandsOnTheClipboard : public testsupport::LibraryEditFixture
{
protected:
    void SetUp() override
    {
        // The fixture's setup runs first, so the edits below land on the library it provides.
        LibraryEditFixture::SetUp();
        testsupport::prepareDialogFonts();
        // Program 5 is the copy source in several tests. Its name ends in spaces and its comment
        // holds '<', '>' and '&', so expectSameProgram checks that these survive a clipboard round
        // trip unchanged.
        auto& program = library().getProgramData(5);
        program.setProgramName("Bell Choir  ");
        // The hash is refreshed after the rename because expectSameProgram requires it to equal an
        // MD5 of the image.
        program.updateHash();
        program.information.programmer = "Mira";
        program.information.comment = "two <layers> & a long tail";
        // Each test starts with nothing of ours on the clipboard (and leaves
        // its copy for a helper's starter to find).
        CDWXClipboard::getPasteboardFolder().deleteRecursively();
        // Foreign text replaces any earlier mark of ours, so a paste finds nothing until this test
        // copies or cuts.
        juce::SystemClipboard::copyTextToClipboard("nothing of ours");
        // A round trip to the display server sends the claim now, not at a
        // later flush after a helper process has claimed the clipboard.
        juce::SystemClipboard::getTextFromClipboard();
    }

    void TearDown() override
    {
        // This check comes before the singleton is deleted, so a dialog a test failed to close is
        // reported rather than torn down silently.
        testsupport::expectNoDialogLeftOpen();
        // Deleting the modal-dialog singleton keeps one test's dialog bookkeeping out of the next.
        delete ui::ModalDialogState::getInstance();
        LibraryEditFixture::TearDown();
    }

    // The commands read this selection. The order given matters: these tests show copy, cut, paste
    // and tuning acting on the first listed index, e.g. {9, 2} pastes into 9.
    static void select(const std::vector<int>& programs)
    {
        ui::SelectedProgramStatus::getInstance()->setSelection(programs);
    }

    // Only the image is compared, byte for byte with the initial program image. A cut leaves a
    // program in this state, whatever its texts.
    static bool isInitial(int program)
    {
        return std::memcmp(library().getProgramData(program).image, x58316_data::initProgramImage,
                           ProgramData::imageSize)
            == 0;
    }

    // Program as it was, with its texts and a hash that describes its image.
    static void expectSameProgram(const ProgramData& actual, const ProgramData& expected)
    {
        EXPECT_EQ(std::memcmp(actual.image, expected.image, ProgramData::imageSize), 0);
        EXPECT_EQ(actual.getProgramName(), expected.getProgramName());
        EXPECT_EQ(actual.information.programmer, expected.information.programmer);
        EXPECT_EQ(actual.information.comment, expected.information.comment);
        // The hash is checked against a fresh MD5 of the expected image, not against
        // expected.hash, so a stale hash on either side fails.
        EXPECT_EQ(actual.hash, testsupport::md5Of(expected.image, ProgramData::imageSize));
    }

    // One command target per test, handed to each perform function.
    ApplicationMenuCommands commands;
};
} // namespace

TEST_F(EditCommandsOnTheClipboard, CopyAndPasteCarryTheFirstSelectedProgramToAnother)
{
    const ProgramData source = library().getProgramData(5);
    // Program 5 is listed first, so it is the one copied; 2 and 9 are ignored.
    select({ 5, 2, 9 });
    ASSERT_TRUE(performEditCopy(commands));
    EXPECT_FALSE(undoManager().canUndo()) << "copying changes nothing";
    // Copying leaves the document unedited as well as undo-free.
    EXPECT_FALSE(isEdited());

    const LibraryData beforePaste = library();
    select({ 9, 2 });
    ASSERT_TRUE(performEditPaste(commands));
    expectSameProgram(library().getProgramData(9), source);
    // The expected library is the pre-paste snapshot with only slot 9 replaced, so any change to
    // program 2, also selected, shows up as a difference.
    auto expected = beforePaste;
    expected.getProgramData(9) = library().getProgramData(9);
    EXPECT_EQ(firstDifference(library(), expected), "") << "only the first selected program receives it";
    EXPECT_EQ(undoManager().getUndoDescription(), "PasteProgramData");

    // The paste is a single step, so one undo restores the library as it was before the paste.
    ASSERT_TRUE(performEditUndo(commands));
    EXPECT_EQ(firstDifference(library(), beforePaste), "");
}

TEST_F(EditCommandsOnTheClipboard, CutResetsOnlyTheFirstSelectedProgramAndPasteBringsItBack)
{
    const LibraryData beforeCut = library();
    select({ 5, 2, 9 });
    ASSERT_TRUE(performEditCut(commands));

    // A cut resets only the first selected program; 2 and 9 keep their images.
    EXPECT_TRUE(isInitial(5));
    EXPECT_FALSE(isInitial(2));
    EXPECT_FALSE(isInitial(9));
    EXPECT_EQ(undoManager().getUndoDescription(), "CutProgramData");

    select({ 5 });
    // The cut put program 5 on the clipboard, so pasting into 5 brings back its image and texts.
    ASSERT_TRUE(performEditPaste(commands));
    expectSameProgram(library().getProgramData(5), beforeCut.getProgramData(5));
    EXPECT_EQ(firstDifference(library(), beforeCut), "");

    // Two steps, and undoing both returns to the state before the cut.
    ASSERT_TRUE(performEditUndo(commands));
    // The first undo removes the paste, leaving program 5 still reset by the cut.
    EXPECT_TRUE(isInitial(5));
    ASSERT_TRUE(performEditUndo(commands));
    EXPECT_EQ(firstDifference(library(), beforeCut), "");
    // Exactly two steps were recorded: the cut and the paste.
    EXPECT_FALSE(undoManager().canUndo());
}

TEST_F(EditCommandsOnTheClipboard, ACopyOrCutThatCannotBeStoredSaysWhyAndLeavesNothingStaleToPaste)
{
    // The folder where copies are stored; each case below makes it unusable in its own way.
    const auto folder = CDWXClipboard::getPasteboardFolder();
    struct Case
    {
        const char* what;
        std::function<std::shared_ptr<void>()> block; // makes the folder unusable while the result lives
    };
    const Case cases[] = {
        { "a folder that cannot be written",
          [&]() -> std::shared_ptr<void> {
              // The shared_ptr owns the UnwritableFolder, so the folder stays locked until the
              // result of block() is released at the end of the inner block.
              auto locked = std::make_shared<testsupport::UnwritableFolder>(folder);
              EXPECT_TRUE(locked->isUnwritable());
              return locked;
          } },
        { "a plain file where the folder belongs",
          [&]() -> std::shared_ptr<void> {
              // A plain file replaces the folder. The returned pointer holds null, but
              // std::shared_ptr still calls its deleter on release, which removes the file so
              // later copies can recreate the folder.
              folder.deleteRecursively();
              EXPECT_TRUE(folder.replaceWithText("in the way"));
              return std::shared_ptr<void>(nullptr, [&](void*) { folder.deleteFile(); });
          } },
    };
    auto& earlier = library().getProgramData(1);
    // Program 1 gets its own name, so the earlier good copy is distinct from program 5.
    earlier.setProgramName("Copied First");
    earlier.updateHash();

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        select({ 1 });
        // A successful copy of program 1 comes first, so a stale copy exists that a failed later
        // copy must not leave pasteable.
        ASSERT_TRUE(performEditCopy(commands));
        const LibraryData before = library();
        {
            // The folder stays blocked only while blocked lives, which is until the closing brace
            // of this block.
            const auto blocked = c.block();
            select({ 5 });
            {
                testsupport::AlertRecorder alert;
                // The copy still reports handled (true). The failure appears instead as an alert
                // with the common error title and the open-file write error.
                EXPECT_TRUE(performEditCopy(commands));
                EXPECT_TRUE(alert.shown());
                EXPECT_EQ(alert.title, CDWXResource::getString("CommonErrorDialogTitle"));
                EXPECT_EQ(alert.message, CDWXResource::getString("WriteErrorOpenFile"));
            }

            // Program 1 was copied before; the failed copy of program 5 must
            // not let it be pasted.
            select({ 9 });
            // Paste must find nothing, neither program 5 nor the earlier program 1.
            EXPECT_FALSE(performEditPaste(commands));

            // A cut that cannot reach the clipboard says so and keeps the program.
            select({ 5 });
            {
                testsupport::AlertRecorder alert;
                // A cut is also reported as handled and shows the same write error.
                EXPECT_TRUE(performEditCut(commands));
                EXPECT_TRUE(alert.shown());
                EXPECT_EQ(alert.message, CDWXResource::getString("WriteErrorOpenFile"));
            }
            // The library is unchanged, so the failed cut did not reset program 5, and no undo
            // step was recorded.
            EXPECT_EQ(firstDifference(library(), before), "");
            EXPECT_FALSE(undoManager().canUndo());
        }

        // Once the folder can be written again, copying works as before.
        select({ 5 });
        // With blocked released, the same copy now succeeds.
        ASSERT_TRUE(performEditCopy(commands));
        select({ 9 });
        ASSERT_TRUE(performEditPaste(commands));
        // The snapshot before was taken before blocking, and program 5 has not changed since, so
        // the pasted program must equal it.
        expectSameProgram(library().getProgramData(9), before.getProgramData(5));
        // Undoing the paste leaves the undo history empty, which the next case's canUndo check
        // requires.
        ASSERT_TRUE(performEditUndo(commands));
    }
}

TEST_F(EditCommandsOnTheClipboard, AnotherProgramTakingTheClipboardWithAPictureHidesTheProgram)
{
    select({ 5 });
    ASSERT_TRUE(performEditCopy(commands));
    const LibraryData before = library();
    {
        // While another owner holds the system clipboard, our stored copy must count as absent.
        testsupport::ForeignClipboardOwner pictureCopied;
        ASSERT_TRUE(pictureCopied.ownsClipboard());
        select({ 9 });
        // hasProgramData is false even though the copy file from the earlier copy is still in the
        // folder.
        EXPECT_FALSE(CDWXClipboard().hasProgramData());
        EXPECT_FALSE(performEditPaste(commands));
        EXPECT_EQ(firstDifference(library(), before), "");
    }
}

TEST_F(EditCommandsOnTheClipboard, PasteWithoutAWholeProgramOnTheClipboardChangesNothing)
{
    juce::MemoryBlock garbage;
    // 600 repetitions of a three-byte pattern make 1800 bytes that are no container.
    for (int i = 0; i < 600; ++i)
        garbage.append("\x5a\x00\xff", 3);
    const auto wholeProgram = library().getProgramData(5).serialize().getBlock();
    // Keeps the first getSize() / 2 bytes (integer division) of a serialized program, a valid
    // start with a missing end.
    const juce::MemoryBlock cutShort(wholeProgram.getData(), wholeProgram.getSize() / 2);

    struct Case
    {
        const char* what;
        juce::MemoryBlock bytes;
        // When set, text is put on the system clipboard after the write, hiding the stored bytes.
        bool textCopiedAfterwards;
    };
    const Case cases[] = {
        { "bytes of no container", garbage, false },
        { "an empty block", {}, false },
        { "a user scale's container", library().getTuneScaleData(0).serialize().getBlock(), false },
        { "a program container cut short", cutShort, false },
        { "a program hidden by text copied afterwards", wholeProgram, true },
    };

    // The selection is fixed before the loop; every case pastes into program 3.
    select({ 3 });
    const LibraryData before = library();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The raw bytes go straight into the clipboard store, skipping the copy command. The
        // assertion only confirms that they were stored.
        ASSERT_TRUE(CDWXClipboard().write(c.bytes));
        if (c.textCopiedAfterwards)
            juce::SystemClipboard::copyTextToClipboard("copied in another program");

        // Each rejected paste reports not handled, leaves the library and edited flag alone and
        // opens no transaction.
        EXPECT_FALSE(performEditPaste(commands));
        EXPECT_EQ(firstDifference(library(), before), "");
        EXPECT_FALSE(undoManager().canUndo()) << "no transaction was opened";
        EXPECT_FALSE(isEdited());
    }

    // With a whole program on the clipboard but nothing selected, nothing either.
    ASSERT_TRUE(CDWXClipboard().write(wholeProgram));
    // With an empty selection, all four commands report not handled, even though a whole program
    // is stored.
    select({});
    EXPECT_FALSE(performEditPaste(commands));
    EXPECT_FALSE(performEditCopy(commands));
    EXPECT_FALSE(performEditCut(commands));
    EXPECT_FALSE(performEditProgramTuning(commands));
    EXPECT_EQ(firstDifference(library(), before), "");
}

TEST_F(EditCommandsOnTheClipboard, CopyingTwiceLeavesOnlyTheSecondProgram)
{
    select({ 5 });
    ASSERT_TRUE(performEditCopy(commands));
    select({ 8 });
    ASSERT_TRUE(performEditCopy(commands));
    // Read after both copies; copying does not change program 8.
    const ProgramData second = library().getProgramData(8);

    select({ 1 });
    ASSERT_TRUE(performEditPaste(commands));
    // Only the second copy remains: program 8 arrives, not program 5.
    expectSameProgram(library().getProgramData(1), second);
}

namespace
{
// The program another run of the application copies: the library filled as
// for this tag, with program 5 named and described.
ProgramData programCopiedInAnotherRun()
{
    LibraryData library;
    // The helper process and the restart test each build this program and compare the results,
    // which relies on the same tag filling the library the same way.
    testsupport::fillDistinctly(library, "copied in another run");
    auto program = library.getProgramData(5);
    program.setProgramName("Far Shore   ");
    program.updateHash();
    program.information.programmer = "Oleg";
    program.information.comment = "copied, then the application quit";
    return program;
}
} // namespace

// Runs only inside the helper process started by the test below.
TEST_F(EditCommandsOnTheClipboard, DISABLED_CopyAndQuit)
{
    // SZO_TEST_HOME is set only by the test that starts this one as a helper, so a plain run
    // skips. The DISABLED_ prefix also keeps gtest from running it by default.
    if (testsupport::helperSetting("SZO_TEST_HOME").isEmpty())
        GTEST_SKIP() << "runs only as a helper process";
    // The helper's program 5 becomes the one the restart test expects to paste.
    library().getProgramData(5) = programCopiedInAnotherRun();
    select({ 5 });
    ASSERT_TRUE(performEditCopy(commands));
    // Pending messages run after the copy, before the helper process ends.
    testsupport::pumpMessages(50);
}

TEST_F(EditCommandsOnTheClipboard, AProgramCopiedBeforeARestartPastesUnchanged)
{
    // HOME must be an absolute path. It is passed on as SZO_TEST_HOME, which the helper test
    // requires in order to run.
    const auto home = testsupport::helperSetting("HOME");
    ASSERT_TRUE(home.startsWith("/"));
    // Starts this same test binary on the disabled helper test by name, in a separate process.
    testsupport::HelperProcess copying("EditCommandsOnTheClipboard.DISABLED_CopyAndQuit", { { "SZO_TEST_HOME", home } });
    ASSERT_TRUE(copying.hasStarted());
    // The helper must have run and exited successfully before anything is pasted here.
    ASSERT_TRUE(copying.finishedWell());

    const LibraryData before = library();
    select({ 9 });
    // The copy was made by a process that has since exited, so the paste depends only on what that
    // process left behind.
    ASSERT_TRUE(performEditPaste(commands));
    expectSameProgram(library().getProgramData(9), programCopiedInAnotherRun());
    auto expected = before;
    expected.getProgramData(9) = library().getProgramData(9);
    EXPECT_EQ(firstDifference(library(), expected), "");

    // Text copied afterwards hides it.
    juce::SystemClipboard::copyTextToClipboard("copied after the restart");
    select({ 10 });
    // Text copied by this process after the restart hides the helper's program too.
    EXPECT_FALSE(performEditPaste(commands));
}

namespace
{
// The program tuning command opens the dialog on the first selected
// program's scale set and stores what the user chose.
struct TuningCase
{
    // Byte written at scaleSetOffset of program 5 before the command runs.
    int storedByte;
    // Text the dialog's combo box must show for that byte.
    const char* shownEntry;
    const char* chosenEntry; // null: the dialog is left another way
    const char* button;      // "OK", "Cancel", or null for Escape
    int expectedByte;        // -1: unchanged
};

// Reuses the clipboard fixture, parameterised by one TuningCase per instantiation.
class ProgramTuningCommand : public EditCommandsOnTheClipboard, public testing::WithParamInterface<TuningCase>
{
};
} // namespace

TEST_P(ProgramTuningCommand, ShowsTheProgramsScaleSetAndStoresTheChoiceAsOneStep)
{
    const auto c = GetParam();
    auto& program = library().getProgramData(5);
    // The byte is written straight into the image and the hash refreshed, so the library snapshot
    // taken next already holds it.
    program.image[ProgramData::scaleSetOffset] = (uint8_t) c.storedByte;
    program.updateHash();
    const LibraryData before = library();
    // The dialog must open on program 5, the first of the three.
    select({ 5, 2, 9 });

    juce::String shown, title;
    // The driver runs inside the modal loop, once the dialog is showing.
    testsupport::WhenModalDialogShows driver([&](juce::DialogWindow& dialog) {
        title = dialog.getName();
        auto* list = testsupport::findComponentOfClass<juce::ComboBox>(dialog);
        ASSERT_NE(list, nullptr);
        shown = list->getText();
        // The entry is found by its text and selected with a synchronous notification, so the
        // choice is made before the dialog closes. A null entry leaves the shown one.
        if (c.chosenEntry != nullptr)
            for (int i = 0; i < list->getNumItems(); ++i)
                if (list->getItemText(i) == c.chosenEntry)
                    list->setSelectedItemIndex(i, juce::sendNotificationSync);
        // Another program selected while the dialog is open takes nothing.
        select({ 2 });
        // A null button closes the dialog with Escape.
        testsupport::endDialog(dialog, c.button, testsupport::DialogClose::escape);
    });
    // The command reports handled whether the answer is OK, Cancel or Escape.
    EXPECT_TRUE(performEditProgramTuning(commands)) << "handled whatever the answer";
    EXPECT_TRUE(driver.dialogWasShown());

    EXPECT_EQ(title, "Program Scale Set");
    EXPECT_EQ(shown, c.shownEntry);
    // A negative expectedByte marks Cancel or Escape: nothing changes and no undo step exists.
    if (c.expectedByte < 0)
    {
        EXPECT_EQ(firstDifference(library(), before), "");
        EXPECT_FALSE(undoManager().canUndo());
        return;
    }
    const auto& changed = library().getProgramData(5);
    EXPECT_EQ(changed.image[ProgramData::scaleSetOffset], c.expectedByte);
    // The stored hash must match the MD5 of the new image.
    EXPECT_EQ(changed.hash, testsupport::md5Of(changed.image, ProgramData::imageSize));
    // The scale-set change is recorded under the PasteProgramData description.
    EXPECT_EQ(undoManager().getUndoDescription(), "PasteProgramData");

    auto expected = before;
    expected.getProgramData(5) = changed;
    EXPECT_EQ(firstDifference(library(), expected), "") << "only the scale set of the first selected program";

    // One undo restores the library, so the change was a single step.
    ASSERT_TRUE(performEditUndo(commands));
    EXPECT_EQ(firstDifference(library(), before), "");
}

// Seven cases. For example, the first stores 130, expects UserScale3 to be shown, picks
// UserOctave6 with OK and expects 139 stored. The last two leave by Cancel and by Escape (null
// button) and expect no change.
INSTANTIATE_TEST_SUITE_P(
    ScaleSets, ProgramTuningCommand,
    testing::Values(TuningCase { 130, "UserScale3", "UserOctave6", "OK", 139 },
                    TuningCase { 130, "UserScale3", "QJ002", "OK", 21 },
                    TuningCase { 134, "UserOctave1", "QJ003", "OK", 22 },
                    TuningCase { 7, "Pelog", "Equal Temp", "OK", 0 },
                    TuningCase { 50, "Equal Temp", "UserScale1", "OK", 128 },
                    TuningCase { 23, "Equal Temp", "Pure Minor", "Cancel", -1 },
                    TuningCase { 140, "Equal Temp", "Reverse", nullptr, -1 }));
