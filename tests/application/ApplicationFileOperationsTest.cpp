/*
 * Checks the file operations without dialogs: loading and saving libraries, Save and Save As
 * through a scripted chooser, loading one program as a single undo step, importing presets into
 * the store and rebuilding the list, the unsaved-changes check when it needs no question, and File
 * New. Most tests check the document's content through firstDifference together with the edited
 * mark, the undo history and the last saved file. The fixture supplies the document, a temporary
 * folder and an empty preset store, and resets the shared instances after each test.
 */
#include <gtest/gtest.h>

#include "ApplicationFileOperationsFixture.h"
#include "file/EveryKindOfText.h"
#include "application/ApplicationFileOperations.h"
#include "data/InitializeProgramDataAction.h"
#include "file/LibraryFileReader.h"
#include "menu/ApplicationMenuCommands.h"
#include "menu/FileCommands.h"
#include "support/FolderEntries.h"
#include "support/ScriptedFileChooser.h"

using namespace x58316_application;
using file::ReadError;
using file::WriteError;
using testsupport::ScriptedFileChooser;

namespace
{
// Adds an edit helper, a read-back helper and a counter of preset-change announcements to the
// shared fixture.
class FileOperations : public testsupport::ApplicationFileOperationsFixture
{
protected:
    // An edit through the undo manager, so that the document is edited and
    // has history.
    void editAProgram()
    {
        // An edit through the undo manager, so the document is both edited and has history to
        // clear or keep.
        undoManager().beginNewTransaction("ClearProgramData");
        undoManager().perform(new x58316_action::InitializeProgramDataAction(4));
        ASSERT_TRUE(isEdited());
    }

    // A read error fails the expectation and names the file, but whatever was read is still
    // returned for comparison.
    static x58316_data::LibraryData readBack(const juce::File& file)
    {
        x58316_data::LibraryData library;
        EXPECT_EQ(x58316_file::LibraryFileReader(library).read(file), ReadError::noError) << file.getFullPathName();
        return library;
    }

    // Counts the preset-change announcements.
    struct PresetChangeCounter : data::PresetDataChangeBroadcasterObserver
    {
        // The counter registers itself on construction and unregisters in its destructor, so it
        // counts only while it lives; announcements may come later, which is why tests pump
        // messages until the count moves.
        PresetChangeCounter() { data::PresetDataChangeBroadcaster::getInstance()->addListener(this); }
        ~PresetChangeCounter() override { data::PresetDataChangeBroadcaster::getInstance()->removeListener(this); }
        void presetDataChanged() override { ++count; }
        int count = 0;
    };
};
} // namespace

TEST_F(FileOperations, LoadingALibraryReplacesTheDocumentAndLeavesItClean)
{
    x58316_data::LibraryData expected;
    // expected receives a copy of exactly what was written.
    const auto file = writeLibraryFile("other.qarnlib", "other", &expected);
    // Editing first shows that the load clears both the edited mark and the history.
    editAProgram();

    EXPECT_EQ(loadLibraryFile(file), ReadError::noError);

    EXPECT_EQ(testsupport::firstDifference(library(), expected), "");
    EXPECT_FALSE(isEdited());
    EXPECT_FALSE(undoManager().canUndo()) << "the history is cleared";
    EXPECT_EQ(lastSavedFile(), file.getFullPathName());
}

TEST_F(FileOperations, TheLibraryWithEveryKindOfTextOpensWithItsTexts)
{
    // Written byte for byte by the library writer: control characters as
    // numbered references, carriage returns as they are.
    EXPECT_EQ(loadLibraryFile(everykindoftext::fixture("every-kind-of-text.qarnlib")), ReadError::noError);
    EXPECT_EQ(testsupport::firstDifference(library(), *everykindoftext::libraryWithEveryKindOfText()), "");
    EXPECT_FALSE(isEdited());
}

// A missing file fails to open and plain text fails to uncompress; each failure must leave
// everything as it was.
TEST_F(FileOperations, AFailedLibraryReadChangesNothing)
{
    const auto notAZip = folder.getFile("text.qarnlib");
    notAZip.replaceWithText("just some text, no library here");
    struct Case
    {
        juce::File file;
        ReadError code;
    };
    const Case cases[] = { { folder.getFile("missing.qarnlib"), ReadError::openFile },
                           { notAZip, ReadError::failedToUncompressZipFile } };

    // A distinct path, so any overwrite or clearing of the last saved file shows.
    application::LastSavedFileStatus::getInstance()->setLastSavedFile("/somewhere/kept.qarnlib");
    editAProgram();
    const auto before = library();

    // Both cases run against the same state, so the second also proves the first changed nothing.
    for (const auto& c : cases)
    {
        EXPECT_EQ(loadLibraryFile(c.file), c.code) << c.file.getFileName();
        EXPECT_EQ(testsupport::firstDifference(library(), before), "");
        EXPECT_TRUE(isEdited());
        EXPECT_TRUE(undoManager().canUndo());
        EXPECT_EQ(lastSavedFile(), "/somewhere/kept.qarnlib");
    }
}

// Unlike loading, saving keeps the undo history while clearing the edited mark.
TEST_F(FileOperations, SavingWritesTheDocumentAndKeepsTheHistory)
{
    editAProgram();
    const auto file = folder.getFile("saved.qarnlib");

    EXPECT_EQ(saveLibraryFile(file), WriteError::noError);

    EXPECT_EQ(testsupport::firstDifference(readBack(file), library()), "");
    EXPECT_FALSE(isEdited());
    EXPECT_TRUE(undoManager().canUndo());
    EXPECT_EQ(lastSavedFile(), file.getFullPathName());
}

TEST_F(FileOperations, AFailedSaveLeavesTheEditedMarkAndTheLastSavedFile)
{
    editAProgram();
    application::LastSavedFileStatus::getInstance()->setLastSavedFile("/somewhere/kept.qarnlib");

    // A folder that does not exist cannot take the file, so the save fails.
    EXPECT_NE(saveLibraryFile(folder.getFile("no such folder").getChildFile("x.qarnlib")), WriteError::noError);

    EXPECT_TRUE(isEdited());
    EXPECT_EQ(lastSavedFile(), "/somewhere/kept.qarnlib");
}

// A chooser with no scripted choices; its empty request list proves Save wrote to the known file
// without asking.
TEST_F(FileOperations, SaveWritesToTheLastSavedFileWithoutAsking)
{
    const auto file = folder.getFile("known.qarnlib");
    application::LastSavedFileStatus::getInstance()->setLastSavedFile(file.getFullPathName());
    editAProgram();
    ScriptedFileChooser chooser;

    EXPECT_TRUE(saveLibrary());

    EXPECT_TRUE(chooser.requests.empty());
    EXPECT_EQ(testsupport::firstDifference(readBack(file), library()), "");
    EXPECT_FALSE(isEdited());
}

// The longest name the system takes (255 bytes) is saved in place like any
// other, and nothing is left beside it.
TEST_F(FileOperations, SaveKeepsALibraryWhoseNameIsAsLongAsTheSystemAllows)
{
    // 247 letters plus the 8 bytes of ".qarnlib" make 255 bytes.
    const auto file = folder.getFile(juce::String::repeatedString("n", 255 - 8) + ".qarnlib");
    ASSERT_EQ(file.getFileName().getNumBytesAsUTF8(), 255u);
    // Saving and loading make this long name the last saved file that Save then writes to.
    ASSERT_EQ(saveLibraryFile(file), WriteError::noError);
    ASSERT_EQ(loadLibraryFile(file), ReadError::noError);
    editAProgram();
    ScriptedFileChooser chooser;

    EXPECT_TRUE(saveLibrary());

    EXPECT_TRUE(chooser.requests.empty());
    EXPECT_EQ(testsupport::firstDifference(readBack(file), library()), "");
    EXPECT_FALSE(isEdited());
    // Exactly one entry: the saved file and nothing beside it.
    EXPECT_EQ(testsupport::countEntries(folder.getFolder()), 1);
}

TEST_F(FileOperations, SaveAsAsksForALibraryFileAndAddsTheExtension)
{
    editAProgram();
    // The chosen name has no extension; Save As adds it.
    ScriptedFileChooser chooser({ folder.getFile("mylib") });

    EXPECT_TRUE(saveLibraryAs());

    ASSERT_EQ(chooser.requests.size(), 1u);
    EXPECT_EQ(chooser.requests[0].title, "Save Library");
    EXPECT_EQ(chooser.requests[0].pattern, "*.qarnlib");
    // In JUCE's file browser flags this is 2 + 4 + 128.
    EXPECT_EQ(chooser.requests[0].flags, 134) << "save, files, warn about overwriting";
    // The modal flag is set while the chooser is open and restored afterwards.
    EXPECT_TRUE(chooser.modalWhileOpen[0]);
    EXPECT_FALSE(ui::ModalDialogState::getInstance()->isModal()) << "the flag is as it was afterwards";

    const auto written = folder.getFile("mylib.qarnlib");
    // Nothing is written under the bare name.
    EXPECT_FALSE(folder.getFile("mylib").exists());
    EXPECT_EQ(testsupport::firstDifference(readBack(written), library()), "");
    EXPECT_EQ(lastSavedFile(), written.getFullPathName());
    EXPECT_FALSE(isEdited());
}

TEST_F(FileOperations, SaveWithoutAFileAsksAndCancellingItSavesNothing)
{
    editAProgram();
    // The scripted choice is a cancel.
    ScriptedFileChooser chooser({ std::nullopt });

    EXPECT_FALSE(saveLibrary());

    EXPECT_EQ(chooser.requests.size(), 1u);
    EXPECT_TRUE(isEdited());
    EXPECT_EQ(lastSavedFile(), "");
    // The folder stays empty: a cancelled choice writes no file of any kind.
    EXPECT_EQ(testsupport::countEntries(folder.getFolder()), 0);
}

TEST_F(FileOperations, SaveAsDoesNothingWhileAModalDialogIsOpen)
{
    ScriptedFileChooser chooser({ folder.getFile("mylib") });
    // While another dialog is open, Save As returns false before asking the chooser.
    ui::ModalDialogState::getInstance()->setModal(true);

    EXPECT_FALSE(saveLibraryAs());

    EXPECT_TRUE(chooser.requests.empty());
    ui::ModalDialogState::getInstance()->setModal(false);
}

TEST_F(FileOperations, LoadingAProgramIsOneUndoableStep)
{
    x58316_data::LibraryData source;
    // Filled with the same tag as the file, so its program 0 is what the file holds.
    testsupport::fillDistinctly(source, "source");
    // Any file of ours will do: its first program is read.
    const auto file = writeLibraryFile("one.qarnprog", "source");
    // A copy of slot 7 before the load, for comparing after undo.
    const auto before = library().getProgramData(7);

    EXPECT_EQ(loadProgramFile(file, 7), ReadError::noError);

    EXPECT_EQ(library().getProgramData(7).hash, source.getProgramData(0).hash);
    EXPECT_EQ(library().getProgramData(7).information.comment, source.getProgramData(0).information.comment);
    EXPECT_TRUE(isEdited());
    EXPECT_EQ(undoManager().getUndoDescription(), "LoadProgram");

    undoManager().undo();
    EXPECT_EQ(library().getProgramData(7).hash, before.hash);
    // Nothing left to undo after one undo, so the load was a single step.
    EXPECT_FALSE(undoManager().canUndo()) << "one step";
}

TEST_F(FileOperations, DroppingAProgramNeedsExactlyOneSelectedProgram)
{
    const auto file = writeLibraryFile("one.qarnprog", "source");
    const auto before = library();

    // With two programs selected, the dropped program goes nowhere and leaves no history.
    ui::SelectedProgramStatus::getInstance()->setSelection({ 3, 8 });
    openProgramFile(file);
    EXPECT_EQ(testsupport::firstDifference(library(), before), "");
    EXPECT_FALSE(undoManager().canUndo());

    ui::SelectedProgramStatus::getInstance()->setSelection({ 8 });
    openProgramFile(file);
    EXPECT_NE(library().getProgramData(8).hash, before.getProgramData(8).hash);
    // With one selected, only that program differs.
    EXPECT_EQ(testsupport::firstDifference(library(), before), "program 8");
}

TEST_F(FileOperations, ImportingAPresetStoresItAndRebuildsTheList)
{
    PresetChangeCounter changes;
    EXPECT_EQ(importPreset(writePresetFile("first.qarnpreset", "first")), ReadError::noError);
    EXPECT_EQ(importPreset(writePresetFile("second.qarnpreset", "second")), ReadError::noError);

    // Imported presets keep the order they were imported in.
    const auto& presets = x58316_data::DataCenter::getInstance()->getPresetLibrary().presets;
    ASSERT_EQ(presets.size(), 2u);
    EXPECT_EQ(presets[0].information.dataID, "first");
    EXPECT_EQ(presets[1].information.dataID, "second");
    EXPECT_EQ(presets[1].getProgramData(0).information.comment, "second");
    EXPECT_TRUE(testsupport::pumpMessagesUntil([&] { return changes.count > 0; }));
}

TEST_F(FileOperations, AFileThatIsNoPresetIsNotImported)
{
    const auto notAPreset = folder.getFile("text.qarnpreset");
    notAPreset.replaceWithText("no preset");
    EXPECT_EQ(importPreset(notAPreset), ReadError::failedToImportPresetData);
    EXPECT_TRUE(x58316_data::DataCenter::getInstance()->getPresetLibrary().presets.empty());
}

TEST_F(FileOperations, AnUnreadableStoredPresetDoesNotHideTheOnesAfterIt)
{
    for (const auto* tag : { "first", "second", "third" })
        ASSERT_EQ(importPreset(writePresetFile(juce::String(tag) + ".qarnpreset", tag)), ReadError::noError);
    const auto stored = x58316_file::PresetFileManager::getInstance()->getStoredPresetFiles();
    ASSERT_EQ(stored.size(), 3);
    ASSERT_TRUE(stored[1].deleteFile());
    // Announcements from the imports are delivered before the counter exists, so it counts only
    // the rebuild's.
    testsupport::pumpMessages(1);
    PresetChangeCounter changes;

    // The rebuild reports the missing file's code yet still loads the presets after it.
    EXPECT_EQ(rebuildPresetList(), ReadError::openFile) << "the failure is still reported";

    const auto& presets = x58316_data::DataCenter::getInstance()->getPresetLibrary().presets;
    ASSERT_EQ(presets.size(), 2u);
    EXPECT_EQ(presets[0].information.dataID, "first");
    EXPECT_EQ(presets[1].information.dataID, "third");
    EXPECT_TRUE(testsupport::pumpMessagesUntil([&] { return changes.count > 0; })) << "the new list is announced";
}

TEST_F(FileOperations, AnImportReportsItsOwnResultWhateverAnOlderStoredPresetDoes)
{
    ASSERT_EQ(importPreset(writePresetFile("broken.qarnpreset", "broken")), ReadError::noError);
    // The stored copy of the first import is damaged on disk.
    ASSERT_TRUE(x58316_file::PresetFileManager::getInstance()->getStoredPresetFiles()[0].replaceWithText("damaged"));

    // The new import reports its own success; the damaged stored preset is left out of the rebuilt
    // list.
    EXPECT_EQ(importPreset(writePresetFile("good.qarnpreset", "good")), ReadError::noError);
    const auto& presets = x58316_data::DataCenter::getInstance()->getPresetLibrary().presets;
    ASSERT_EQ(presets.size(), 1u);
    EXPECT_EQ(presets[0].information.dataID, "good");

    // Importing the broken one's DataID again replaces it with a good file.
    EXPECT_EQ(importPreset(writePresetFile("mended.qarnpreset", "broken")), ReadError::noError);
    // presets refers to the store's current list, so it sees the rebuilt size: the mended file now
    // sits beside the good one.
    EXPECT_EQ(presets.size(), 2u);
}

TEST_F(FileOperations, TheUnsavedChangesCheckLetsACleanDocumentGoOnWithoutAsking)
{
    EXPECT_FALSE(isEdited());
    // A clean document goes on without any question.
    EXPECT_EQ(confirmDiscardChanges(), goOn);
}

TEST_F(FileOperations, TheUnsavedChangesCheckStopsWhileAnotherDialogIsOpen)
{
    editAProgram();
    ui::ModalDialogState::getInstance()->setModal(true);
    // An edited document cannot ask while another dialog is open, so it stops as cancelled.
    EXPECT_EQ(confirmDiscardChanges(), stopCancelled);
    ui::ModalDialogState::getInstance()->setModal(false);
}

// The open commands take the file that was chosen, whatever the case of its
// extension: on this file system "X.QARNLIB" and "X.qarnlib" are two files.
TEST_F(FileOperations, OpenCommandsOpenTheFileAsChosen)
{
    x58316_data::LibraryData expected;
    const auto library = writeLibraryFile("X.QARNLIB", "upper", &expected);
    const auto preset = writePresetFile("P.QARNPRESET", "upper");
    x58316_menu::ApplicationMenuCommands commands;
    // The chooser answers the open command with the library and the import with the preset, in
    // that order.
    ScriptedFileChooser chooser({ library, preset });

    EXPECT_TRUE(x58316_menu::performFileOpen(commands));
    EXPECT_TRUE(x58316_menu::performFileImportPresetFile(commands));

    ASSERT_EQ(chooser.requests.size(), 2u);
    EXPECT_EQ(chooser.requests[0].title, "Open Library");
    EXPECT_EQ(chooser.requests[0].pattern, "*.qarnlib");
    // In JUCE's file browser flags this is 1 + 4.
    EXPECT_EQ(chooser.requests[0].flags, 5) << "open, files";
    EXPECT_EQ(chooser.requests[1].pattern, "*.qarnpreset");
    EXPECT_EQ(chooser.requests[1].flags, 5);
    // The local named library hides the fixture's method, hence the qualified call.
    EXPECT_EQ(testsupport::firstDifference(FileOperations::library(), expected), "");
    EXPECT_EQ(lastSavedFile(), library.getFullPathName());
    const auto& presets = x58316_data::DataCenter::getInstance()->getPresetLibrary().presets;
    ASSERT_EQ(presets.size(), 1u);
    EXPECT_EQ(presets[0].information.dataID, "upper");
}

TEST_F(FileOperations, NewStartsACleanDefaultDocument)
{
    editAProgram();
    // Marked saved so New asks no question, while the content stays edited.
    application::DataEditStatus::getInstance()->markSaved(); // clean, so no question
    application::LastSavedFileStatus::getInstance()->setLastSavedFile("/somewhere/old.qarnlib");
    x58316_menu::ApplicationMenuCommands commands;
    // Initial programs and tunings; the texts stay, as the data model's
    // reset leaves them.
    auto initial = library();
    // The expected document is a reset copy; the document itself is untouched until New runs.
    initial.initialize();

    EXPECT_TRUE(x58316_menu::performFileNew(commands));

    EXPECT_EQ(testsupport::firstDifference(library(), initial), "");
    EXPECT_FALSE(isEdited());
    EXPECT_FALSE(undoManager().canUndo());
    // New forgets the last saved file, so the next Save asks for one.
    EXPECT_EQ(lastSavedFile(), "");
}
