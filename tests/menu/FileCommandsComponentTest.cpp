/*
 * Drives the File menu commands through their choosers, modal dialogs and error alerts on the
 * display. ScriptedFileChooser supplies the chosen files, AlertRecorder captures alerts, and
 * WhenModalDialogShows or NestedDialogScript acts on each dialog as it appears. Most tests are
 * table-driven: each case names a perform function and a selected tuning index, then checks the
 * alert against resource strings, the library against a snapshot, the undo history and the tune
 * map. SetUp and TearDown clear the global tune map so one test's map cannot leak into another.
 * Several tests change the selection or library while a dialog is open, to check that commands act
 * on the state at the time they were given.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "application/ApplicationFileOperations.h"
#include "application/ApplicationFileOperationsFixture.h"
#include "data/InitializeProgramDataAction.h"
#include "data/TuningEditState.h"
#include "data/TuningTemplates.h"
#include "file/PresetFileReader.h"
#include "file/TuneMapState.h"
#include "menu/ApplicationMenuCommands.h"
#include "menu/FileCommands.h"
#include "support/AlertRecorder.h"
#include "support/ComponentSnapshot.h"
#include "support/DialogContentRun.h"
#include "support/FolderEntries.h"
#include "support/ModalDialogDriver.h"
#include "support/OlderEditorLibraryFile.h"
#include "support/ScriptedFileChooser.h"
#include "ui/AlertDialogComponent.h"
#include "ui/CDWXResource.h"
#include "ui/PresetInformationEditComponent.h"
#include "ui/tuningeditor/TuningImportComponent.h"
#include "ui/tuningeditor/TuningTemplateComponent.h"

using namespace x58316_menu;
using testsupport::AlertRecorder;
using testsupport::firstDifference;
using testsupport::ScriptedFileChooser;
using testsupport::WhenModalDialogShows;
using x58316_data::LibraryData;

namespace
{
// Expected alert and dialog texts come from the same resources the commands use.
juce::String text(const char* key)
{
    return CDWXResource::getString(key);
}

// The File commands' dialogs and error alerts, driven on the display.
class FileCommandDialogs : public testsupport::ApplicationFileOperationsFixture
{
protected:
    void SetUp() override
    {
        ApplicationFileOperationsFixture::SetUp();
        testsupport::prepareDialogFonts();
        // The tune map is global state, so it is emptied before and after each test.
        x58316_file::clearTuneMap();
    }

    void TearDown() override
    {
        testsupport::expectNoDialogLeftOpen();
        x58316_file::clearTuneMap();
        ApplicationFileOperationsFixture::TearDown();
    }

    // Writes text into the fixture's folder, replacing any earlier content, and returns that file
    // for a chooser to hand out.
    juce::File write(const juce::String& name, const juce::String& content)
    {
        const auto file = folder.getFile(name);
        file.replaceWithText(content);
        return file;
    }

    // Records one undoable initialisation of program 4 in a ClearProgramData transaction, so the
    // document counts as edited. The ASSERT only returns from this helper on failure.
    void editAProgram()
    {
        undoManager().beginNewTransaction("ClearProgramData");
        undoManager().perform(new x58316_action::InitializeProgramDataAction(4));
        ASSERT_TRUE(isEdited());
    }

    ApplicationMenuCommands commands;
};

// Map text that readTuneMapFile accepts; the tests expect it to yield a map of size 12 named
// twelve.kbm.
const char* const twelveKeyMap = "! twelve.kbm\n12\n0\n127\n60\n69\n440.0\n12\n0\n1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n";
} // namespace

TEST_F(FileCommandDialogs, AFailedReadShowsTheTextOfItsCodeAndChangesNothing)
{
    struct Case
    {
        const char* command;
        std::function<bool(ApplicationMenuCommands&)> perform;
        // Value given to selectedTuningIndex. The tests use 2 for an octave and 8 for a scale,
        // since indices below 6 are octaves.
        uint8_t tuning;
        const char* fileName;
        const char* content; // null: no such file
        // Resource key whose text the alert must show.
        const char* errorKey;
    };
    const Case cases[] = {
        { "load program", performFileLoadProgram, 8, "broken.qarnprog", "no program", "ReadErrorFailedToUncompressZipFile" },
        { "load octave", performFileLoadTuning, 2, "broken.qarntuno", "no octave", "ReadErrorFailedToUncompressZipFile" },
        { "load scale", performFileLoadTuning, 8, "broken.qarntuns", "no scale", "ReadErrorFailedToUncompressZipFile" },
        { "Scala import", performFileImportTuning, 8, "broken.scl", "! broken.scl\n!\nno count\n",
          "ReadErrorFailedToImportScalaData" },
        { "map import", performFileImportTuningMap, 8, "broken.kbm", "! broken.kbm\nnot a number\n",
          "ReadErrorFailedToImportMapData" },
        { "older editor", performFileImportVoicingEditorFile, 8, "broken.qarne_all", "no library",
          "ReadErrorInvalidType3" },
        { "import preset", performFileImportPresetFile, 8, "broken.qarnpreset", "no preset",
          "ReadErrorFailedToImportPresetData" },
    };
    // A map in effect that a failed map read must keep.
    ASSERT_EQ(x58316_file::readTuneMapFile(write("twelve.kbm", twelveKeyMap)), file::ReadError::noError);
    ui::SelectedProgramStatus::getInstance()->setSelection({ 4 });
    const LibraryData before = library();
    for (const auto& c : cases)
    {
        x58316_data::selectedTuningIndex = c.tuning;
        // A null content would hand out a file that is never written; every case here writes one
        // with broken content.
        const auto file = c.content != nullptr ? write(c.fileName, c.content) : folder.getFile(c.fileName);
        ScriptedFileChooser chooser({ file });
        AlertRecorder alert;

        // The command reports handled even though the read failed; the failure shows only as the
        // alert.
        EXPECT_TRUE(c.perform(commands)) << c.command;

        EXPECT_TRUE(alert.shown()) << c.command;
        EXPECT_EQ(alert.title, text("CommonErrorDialogTitle")) << c.command;
        // Guards against a missing key, whose empty text could otherwise match an empty message.
        EXPECT_FALSE(text(c.errorKey).isEmpty()) << c.errorKey;
        EXPECT_EQ(alert.message, text(c.errorKey)) << c.command;
        EXPECT_EQ(firstDifference(library(), before), "") << c.command;
        EXPECT_FALSE(undoManager().canUndo()) << c.command;
        EXPECT_EQ(x58316_file::tuneMapSize, 12) << c.command;
        EXPECT_EQ(x58316_file::tuneMapFileName, "twelve.kbm") << c.command;
        // The failed preset import added nothing to the preset library.
        EXPECT_TRUE(x58316_data::DataCenter::getInstance()->getPresetLibrary().presets.empty()) << c.command;
    }
}

// A chosen file that is not there, whatever the command, is one that could
// not be opened: not a damaged one.
TEST_F(FileCommandDialogs, AChosenFileThatCannotBeOpenedShowsTheOpenError)
{
    struct Case
    {
        const char* command;
        std::function<bool(ApplicationMenuCommands&)> perform;
        uint8_t tuning;
        const char* fileName;
    };
    // Unlike the read failures above, open library is included, and all eight expect the same open
    // error.
    const Case cases[] = {
        { "open library", performFileOpen, 8, "missing.qarnlib" },
        { "load program", performFileLoadProgram, 8, "missing.qarnprog" },
        { "load octave", performFileLoadTuning, 2, "missing.qarntuno" },
        { "load scale", performFileLoadTuning, 8, "missing.qarntuns" },
        { "Scala import", performFileImportTuning, 8, "missing.scl" },
        { "map import", performFileImportTuningMap, 8, "missing.kbm" },
        { "older editor", performFileImportVoicingEditorFile, 8, "missing.qarne_all" },
        { "import preset", performFileImportPresetFile, 8, "missing.qarnpreset" },
    };
    ui::SelectedProgramStatus::getInstance()->setSelection({ 4 });
    const LibraryData before = library();
    for (const auto& c : cases)
    {
        x58316_data::selectedTuningIndex = c.tuning;
        // The chosen file is never created, so every command fails to open it.
        ScriptedFileChooser chooser({ folder.getFile(c.fileName) });
        AlertRecorder alert;

        EXPECT_TRUE(c.perform(commands)) << c.command;

        EXPECT_EQ(alert.title, text("CommonErrorDialogTitle")) << c.command;
        EXPECT_EQ(alert.message, text("ReadErrorOpenFile")) << c.command;
        EXPECT_EQ(firstDifference(library(), before), "") << c.command;
    }
}

TEST_F(FileCommandDialogs, AFailedWriteShowsTheTextOfItsCodeAndAFailedScalaFileAsksForNoMap)
{
    // A folder stands where the file would go: it cannot be replaced.
    struct Case
    {
        const char* command;
        std::function<bool(ApplicationMenuCommands&)> perform;
        uint8_t tuning;
        // Chooser answers in the order they are asked for: export asks for the Scala file, then
        // the map.
        std::vector<const char*> answers;
        const char* folderName;
        // Choosers expected before the write fails. An unwritable Scala file stops the export
        // before the map is asked for, giving 1, while a map failure comes after both, giving 2.
        size_t numChoosers;
    };
    const Case cases[] = {
        { "save program", performFileSaveProgram, 8, { "p.qarnprog" }, "p.qarnprog", 1 },
        { "save octave", performFileSaveTuning, 2, { "o.qarntuno" }, "o.qarntuno", 1 },
        { "save scale", performFileSaveTuning, 8, { "s.qarntuns" }, "s.qarntuns", 1 },
        { "export, Scala file", performFileExportTuning, 2, { "e.scl", "e.kbm" }, "e.scl", 1 },
        { "export, map", performFileExportTuning, 8, { "f.scl", "f.kbm" }, "f.kbm", 2 },
    };
    ui::SelectedProgramStatus::getInstance()->setSelection({ 4 });
    for (const auto& c : cases)
    {
        x58316_data::selectedTuningIndex = c.tuning;
        // A directory with the target's name stands in the way. The write fails with the
        // delete-file error and the directory is still there afterwards.
        ASSERT_TRUE(folder.getFile(c.folderName).createDirectory());
        std::vector<std::optional<juce::File>> answers;
        for (const auto* name : c.answers)
            answers.push_back(folder.getFile(name));
        ScriptedFileChooser chooser(answers);
        AlertRecorder alert;

        EXPECT_TRUE(c.perform(commands)) << c.command;

        EXPECT_EQ(alert.title, text("CommonErrorDialogTitle")) << c.command;
        EXPECT_EQ(alert.message, text("WriteErrorDeleteFile")) << c.command;
        EXPECT_EQ(chooser.requests.size(), c.numChoosers) << c.command;
        EXPECT_TRUE(folder.getFile(c.folderName).isDirectory()) << c.command;
    }
}

// A name one byte longer than the system takes cannot be created: the user
// is told so, not that the data could not be written, and nothing is made.
TEST_F(FileCommandDialogs, ANameTooLongForTheSystemShowsThatTheFileCannotBeCreated)
{
    // Builds a 256-byte name including the extension; e.g. ".scl" (4 bytes) gets 252 'n'
    // characters.
    const auto longName = [](const char* extension) {
        return juce::String::repeatedString("n", 256 - (int) std::strlen(extension)) + extension;
    };
    struct Case
    {
        const char* command;
        std::function<bool(ApplicationMenuCommands&)> perform;
        uint8_t tuning;
        std::vector<juce::String> answers;
        // Entries left in the target folder. One remains only for the export where just the map's
        // name is too long, the other answer being f.scl.
        int entriesLeft;
    };
    const Case cases[] = {
        { "save library as", performFileSaveAs, 8, { longName(".qarnlib") }, 0 },
        { "save program", performFileSaveProgram, 8, { longName(".qarnprog") }, 0 },
        { "save scale", performFileSaveTuning, 8, { longName(".qarntuns") }, 0 },
        { "export, Scala file", performFileExportTuning, 2, { longName(".scl"), "e.kbm" }, 0 },
        { "export, map", performFileExportTuning, 8, { "f.scl", longName(".kbm") }, 1 },
    };
    ui::SelectedProgramStatus::getInstance()->setSelection({ 4 });
    for (const auto& c : cases)
    {
        // A fresh folder per case, so the entry count covers only that case.
        testsupport::TemporaryFolder target;
        x58316_data::selectedTuningIndex = c.tuning;
        std::vector<std::optional<juce::File>> answers;
        for (const auto& name : c.answers)
            answers.push_back(target.getFile(name));
        ScriptedFileChooser chooser(answers);
        AlertRecorder alert;

        // The return value is not checked; only the alert and the folder's contents are.
        c.perform(commands);

        EXPECT_EQ(alert.title, text("CommonErrorDialogTitle")) << c.command;
        EXPECT_EQ(alert.message, text("WriteErrorOpenFile")) << c.command;
        EXPECT_EQ(testsupport::countEntries(target.getFolder()), c.entriesLeft) << c.command;
    }
}

TEST_F(FileCommandDialogs, SavePresetWritesTheProgramsWithoutTextsOnlyWhenTheInformationIsConfirmed)
{
    struct Case
    {
        const char* what;
        const char* button; // null: closed another way
        // How the dialog is closed when button is null.
        testsupport::DialogClose close;
        bool written;
    };
    const Case cases[] = {
        { "Cancel", "Cancel", testsupport::DialogClose::escape, false },
        { "Escape", nullptr, testsupport::DialogClose::escape, false },
        { "close button", nullptr, testsupport::DialogClose::closeButton, false },
        { "OK", "OK", testsupport::DialogClose::escape, true },
    };
    for (const auto& c : cases)
    {
        const auto target = folder.getFile("Winter.qarnpreset");
        // The chooser answers Winter without an extension, yet the written file is
        // Winter.qarnpreset.
        ScriptedFileChooser chooser({ folder.getFile("Winter") });
        juce::String title;
        WhenModalDialogShows driver([&](juce::DialogWindow& dialog) {
            title = dialog.getName();
            auto* information = testsupport::findComponentOfClass<PresetInformationEditComponent>(dialog);
            ASSERT_NE(information, nullptr);
            // The slash in the data ID comes back as an underscore in the stored information.
            information->getDataIDEditor().setText("Winter/Bank", true);
            information->getNameEditor().setText("Winter Bank", true);
            testsupport::endDialog(dialog, c.button, c.close);
        });

        EXPECT_TRUE(performFileSavePreset(commands)) << c.what;

        EXPECT_EQ(title, text("PresetInformationEditTitle")) << c.what;
        // OK is the last case, so no file from an earlier iteration can make a Cancel or Escape
        // case look written.
        EXPECT_EQ(target.existsAsFile(), c.written) << c.what;
    }

    x58316_data::PresetData written;
    ASSERT_EQ(x58316_file::PresetFileReader(written).read(folder.getFile("Winter.qarnpreset")),
              file::ReadError::noError);
    EXPECT_EQ(written.information.dataID, "Winter_Bank") << "a safe stored file name";
    EXPECT_EQ(written.information.name, "Winter Bank");
    // Every program's image and hash match the library, while the programmer and comment texts are
    // stored empty.
    for (int i = 0; i < LibraryData::numPrograms; ++i)
    {
        const auto& program = written.getProgramData(i);
        EXPECT_EQ(std::memcmp(program.image, library().getProgramData(i).image, sizeof(program.image)), 0) << i;
        EXPECT_EQ(program.hash, library().getProgramData(i).hash) << i;
        EXPECT_EQ(program.information.programmer, "") << i;
        EXPECT_EQ(program.information.comment, "") << i;
    }
}

TEST_F(FileCommandDialogs, TheOlderEditorsImportAsksAboutUnsavedChangesFirst)
{
    const auto file = folder.getFile("old.qarne_all");
    // A complete library file in the older editor's format, imported by both blocks below.
    testsupport::writeBytes(file, testsupport::olderEditor::completeLibraryFile());
    editAProgram();
    const LibraryData edited = library();

    {
        ScriptedFileChooser chooser({ file });
        WhenModalDialogShows cancel([](juce::DialogWindow& dialog) {
            // Cancel on the discard check stops the command before any file is asked for.
            EXPECT_TRUE(testsupport::clickButton(dialog, text("CommonCancel")));
        });
        EXPECT_TRUE(performFileImportVoicingEditorFile(commands));
        EXPECT_EQ(cancel.getDialogTitle(), text("FileDiscardCheckTitle"));
        EXPECT_TRUE(chooser.requests.empty()) << "no file is asked for";
        EXPECT_EQ(firstDifference(library(), edited), "");
        EXPECT_TRUE(isEdited());
    }
    {
        ScriptedFileChooser chooser({ file });
        WhenModalDialogShows discard([](juce::DialogWindow& dialog) {
            // Answering No discards the edit and goes on to choose the file.
            EXPECT_TRUE(testsupport::clickButton(dialog, text("CommonNo")));
        });
        EXPECT_TRUE(performFileImportVoicingEditorFile(commands));
        EXPECT_TRUE(discard.dialogWasShown());
        EXPECT_EQ(chooser.requests.size(), 1u);
        // The first 448 bytes of program 4's image must equal program 4 from the older file.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(library().getProgramData(4).image), 448),
                  testsupport::olderEditor::programImage(4));
        // The import leaves an unedited document with no undo history.
        EXPECT_FALSE(isEdited());
        EXPECT_FALSE(undoManager().canUndo());
    }
}

TEST_F(FileCommandDialogs, TheImportDialogImportsThroughTheCommandsChoosersAndShowsFailuresOverItself)
{
    // Tuning 6 + 2 is user scale 2, whose notes are checked at the end.
    x58316_data::selectedTuningIndex = 6 + 2;
    const auto scale = write("equal.scl", "! equal.scl\n!\nTwelve\n12\n!\n100.\n200.\n300.\n400.\n500.\n600.\n700.\n"
                                          "800.\n900.\n1000.\n1100.\n2/1\n");
    const auto goodMap = write("twelve.kbm", twelveKeyMap);
    const auto brokenMap = write("broken.kbm", "! broken.kbm\nnot a number\n");
    // Handed out in order: the good map for the first map import, the scale, then the broken map.
    ScriptedFileChooser chooser({ goodMap, scale, brokenMap });

    TuningImportComponent* shown = nullptr;
    juce::String dialogTitle, alertMessage;
    // The steps are given in order against the dialogs as they appear; isComplete is checked
    // afterwards.
    testsupport::NestedDialogScript script({
        [&](juce::Component& window) {
            shown = testsupport::findComponentOfClass<TuningImportComponent>(window);
            if (shown == nullptr)
                return false;
            dialogTitle = window.getName();
            testsupport::saveSnapshotForViewing(window, "tuning-import-dialog");
            // The first map import takes goodMap from the chooser.
            shown->getMapImportButton().triggerClick();
            return true;
        },
        [&](juce::Component&) { return shown->getMapFileLabel().getText() == "twelve.kbm"; },
        [&](juce::Component&) { return shown->getScalaImportButton().triggerClick(), true; },
        [&](juce::Component&) { return undoManager().getUndoDescription() == "PasteTuneScale"; },
        [&](juce::Component&) { return shown->getMapImportButton().triggerClick(), true; },
        [&](juce::Component& foremost) {
            // The error alert appears over the import dialog; its text is recorded and it is
            // dismissed with OK.
            auto* alert = testsupport::findComponentOfClass<AlertDialogComponent>(foremost);
            if (alert == nullptr)
                return false;
            alertMessage = alert->getMessageEditor().getText();
            return testsupport::clickButton(foremost, text("CommonOK"));
        },
        [&](juce::Component& foremost) {
            if (testsupport::findComponentOfClass<TuningImportComponent>(foremost) == nullptr)
                return false;
            testsupport::saveSnapshotForViewing(foremost, "tuning-import-dialog-with-map");
            return testsupport::clickButton(foremost, "OK");
        },
    });

    EXPECT_TRUE(performFileImportTuningWindow(commands));

    EXPECT_TRUE(script.isComplete());
    EXPECT_EQ(dialogTitle, text("ImportTuningDialogTitle"));
    // Three chooser requests in all; only the first two titles and patterns are checked.
    ASSERT_EQ(chooser.requests.size(), 3u);
    EXPECT_EQ(chooser.requests[0].title, text("FileImportTuneMapScaleTitle"));
    EXPECT_EQ(chooser.requests[0].pattern, "*.kbm");
    EXPECT_EQ(chooser.requests[1].title, text("FileImportTuneScaleTitle"));
    EXPECT_EQ(chooser.requests[1].pattern, "*.scl");
    EXPECT_EQ(alertMessage, text("ReadErrorFailedToImportMapData"));
    // The failed second read left the map from twelve.kbm in effect.
    EXPECT_EQ(x58316_file::tuneMapFileName, "twelve.kbm") << "the failed read keeps the map in effect";
    // With twelve equal steps and the twelve-key map, each key plays its own number, e.g. key 60
    // gives note 60.
    for (int key = 0; key < 128; ++key)
        EXPECT_EQ(library().getTuneScaleData(2).notes[key].note, key) << key;
}

TEST_F(FileCommandDialogs, TheTemplateDialogAppliesEachChoiceAsAnUndoStepAndEscapeKeepsThem)
{
    // Tuning 6 + 4 is user scale 4.
    x58316_data::selectedTuningIndex = 6 + 4;
    juce::String dialogTitle;
    juce::Rectangle<int> contentBounds;
    bool usesTheCommandsLookAndFeel = false;
    TuningTemplateComponent* dialog = nullptr;
    testsupport::NestedDialogScript script({
        [&](juce::Component& window) {
            dialog = testsupport::findComponentOfClass<TuningTemplateComponent>(window);
            if (dialog == nullptr)
                return false;
            dialogTitle = window.getName();
            contentBounds = dialog->getLocalBounds();
            usesTheCommandsLookAndFeel = &dialog->getLookAndFeel() == &commands.getDialogLookAndFeel();
            // Choosing a template applies it at once; the next step waits until it is undoable.
            dialog->getTemplateList().setSelectedId(3);
            return true;
        },
        [&](juce::Component&) { return undoManager().canUndo(); },
        [&](juce::Component&) { return dialog->getTemplateList().setSelectedId(8), true; },
        [&](juce::Component&) {
            // Template id 8 selects tuningTemplates[7], whose notes scale 4 must then hold.
            return std::memcmp(library().getTuneScaleData(4).getNoteBytes(), x58316_data::tuningTemplates[7],
                               x58316_data::TuneScaleData::notesSize)
                == 0;
        },
        [&](juce::Component& window) {
            testsupport::saveSnapshotForViewing(window, "tuning-template-dialog");
            // Escape closes the dialog, but the choices already applied stay.
            return testsupport::pressEscape(window), true;
        },
    });

    EXPECT_TRUE(performFileTuningTemplate(commands));

    EXPECT_TRUE(script.isComplete());
    EXPECT_EQ(dialogTitle, text("TuningTemplateDialogTitle"));
    // The template dialog's content is expected to be 250 by 100 at the origin.
    EXPECT_EQ(contentBounds, juce::Rectangle<int>(0, 0, 250, 100));
    EXPECT_TRUE(usesTheCommandsLookAndFeel);
    EXPECT_EQ(std::memcmp(library().getTuneScaleData(4).getNoteBytes(), x58316_data::tuningTemplates[7],
                          x58316_data::TuneScaleData::notesSize),
              0);
    // Undoes until nothing remains; two choices give two steps.
    int steps = 0;
    while (undoManager().canUndo() && undoManager().undo())
        ++steps;
    EXPECT_EQ(steps, 2) << "one step per choice";
}

TEST_F(FileCommandDialogs, TheTuningDialogsAreNotShownOverAnotherDialog)
{
    // While another dialog is modal, both tuning commands report not handled and show nothing.
    ui::ScopedModalDialog another;
    WhenModalDialogShows unexpected([](juce::DialogWindow& dialog) { dialog.exitModalState(0); });
    EXPECT_FALSE(performFileImportTuningWindow(commands));
    EXPECT_FALSE(performFileTuningTemplate(commands));
    EXPECT_FALSE(unexpected.dialogWasShown());
}

TEST_F(FileCommandDialogs, ImportingAGoodPresetIsNotReportedAsFailingBecauseOfAnOlderBrokenOne)
{
    ASSERT_EQ(x58316_application::importPreset(writePresetFile("old.qarnpreset", "old")), file::ReadError::noError);
    // The first stored preset file is overwritten with text, damaging the older preset.
    ASSERT_TRUE(x58316_file::PresetFileManager::getInstance()->getStoredPresetFiles()[0].replaceWithText("damaged"));
    ScriptedFileChooser chooser({ writePresetFile("new.qarnpreset", "new") });
    WhenModalDialogShows unexpected([](juce::DialogWindow& dialog) { dialog.exitModalState(0); });

    // Importing the good preset must not report the damaged one.
    EXPECT_TRUE(performFileImportPresetFile(commands));

    EXPECT_FALSE(unexpected.dialogWasShown()) << "no error alert";
    const auto& presets = x58316_data::DataCenter::getInstance()->getPresetLibrary().presets;
    // Only the new preset is listed; the damaged one is not.
    ASSERT_EQ(presets.size(), 1u);
    EXPECT_EQ(presets[0].information.dataID, "new");
}

// Another tuning is selected while the dialog is open (from the tuning
// editor, the instrument, a hand-over): each import and template choice made
// in the dialog still goes to the tuning selected when it was asked for, and
// the edit buffer, which holds the tuning selected now, keeps it.
TEST_F(FileCommandDialogs, TheTuningDialogsActOnTheTuningSelectedWhenTheyWereAskedFor)
{
    const auto equal = write("equal.scl", "! equal.scl\n!\nTwelve\n12\n!\n100.\n200.\n300.\n400.\n500.\n600.\n700.\n"
                                          "800.\n900.\n1000.\n1100.\n2/1\n");
    // Equal temperament from key 0 for the import; a template's own notes.
    uint8_t equalOctave[36] = {}, equalScale[384] = {};
    // Expected notes put the key number in every third byte and zeros elsewhere: 12 entries for an
    // octave, 128 for a scale.
    for (int k = 0; k < 12; ++k)
        equalOctave[k * 3] = (uint8_t) k;
    for (int k = 0; k < 128; ++k)
        equalScale[k * 3] = (uint8_t) k;
    // Template id 8 maps to tuningTemplates[7], as in the template test above.
    const auto* template8 = reinterpret_cast<const uint8_t*>(x58316_data::tuningTemplates[7]);

    struct Case
    {
        const char* what;
        bool import; // else the template dialog
        // tuning is selected when the command is given; tuningWhileOpen is selected from inside
        // the dialog.
        uint8_t tuning, tuningWhileOpen;
        const uint8_t* expectedNotes;
    };
    const Case cases[] = {
        { "Scala import into user octave 3, user scale 2 selected", true, 2, 6 + 1, equalOctave },
        { "Scala import into user scale 1, user scale 2 selected", true, 6, 6 + 1, equalScale },
        { "template into user scale 5, user scale 1 selected", false, 6 + 4, 6, template8 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Selects the tuning as the tuning editor does, before the command reads it.
        testsupport::selectTuningAsTheEditorDoes(c.tuning);
        const LibraryData atCommand = library();
        ScriptedFileChooser chooser({ equal });
        uint8_t scaleBuffer[384], octaveBuffer[36];
        // Switches the tuning inside the dialog, then snapshots the edit buffers. The dialog's
        // action must not touch them afterwards.
        const auto selectAnother = [&] {
            testsupport::selectTuningAsTheEditorDoes(c.tuningWhileOpen);
            std::memcpy(scaleBuffer, x58316_data::editTuneScaleNotes, sizeof(scaleBuffer));
            std::memcpy(octaveBuffer, x58316_data::editTuneOctNotes, sizeof(octaveBuffer));
        };
        testsupport::NestedDialogScript script({
            [&](juce::Component& window) {
                if (c.import)
                {
                    auto* dialog = testsupport::findComponentOfClass<TuningImportComponent>(window);
                    if (dialog == nullptr)
                        return false;
                    selectAnother();
                    dialog->getScalaImportButton().triggerClick();
                    return true;
                }
                auto* dialog = testsupport::findComponentOfClass<TuningTemplateComponent>(window);
                if (dialog == nullptr)
                    return false;
                selectAnother();
                dialog->getTemplateList().setSelectedId(8);
                return true;
            },
            [&](juce::Component&) { return undoManager().canUndo(); },
            [&](juce::Component& window) { return testsupport::pressEscape(window), true; },
        });

        EXPECT_TRUE(c.import ? performFileImportTuningWindow(commands) : performFileTuningTemplate(commands));

        EXPECT_TRUE(script.isComplete());
        auto expected = atCommand;
        // Indices below 6 are octaves; the rest are scales offset by 6, e.g. 6 + 4 is scale 4.
        const bool octave = c.tuning < 6;
        auto* notes = octave ? expected.getTuneOctData(c.tuning).getNoteBytes()
                             : expected.getTuneScaleData(c.tuning - 6).getNoteBytes();
        const size_t size = octave ? 36 : 384;
        std::memcpy(notes, c.expectedNotes, size);
        (octave ? expected.getTuneOctData(c.tuning).hash : expected.getTuneScaleData(c.tuning - 6).hash) =
            testsupport::md5Of(notes, size);
        EXPECT_EQ(firstDifference(library(), expected), "");
        // The edit buffers still hold the tuning selected while the dialog was open.
        EXPECT_EQ(std::memcmp(x58316_data::editTuneScaleNotes, scaleBuffer, sizeof(scaleBuffer)), 0);
        EXPECT_EQ(std::memcmp(x58316_data::editTuneOctNotes, octaveBuffer, sizeof(octaveBuffer)), 0);
        if (c.import)
        {
            ASSERT_EQ(chooser.requests.size(), 1u);
            // The chooser's title follows the tuning chosen at the command, not the one selected
            // later.
            EXPECT_EQ(chooser.requests[0].title, text(octave ? "FileImportTuneOctTitle" : "FileImportTuneScaleTitle"));
        }
        // Clearing the history lets the next case's canUndo step wait for that case's own change.
        undoManager().clearUndoHistory();
    }
}

// The document changes while the chooser and the information dialog are
// open: the preset holds the programs as they were when it was asked for.
TEST_F(FileCommandDialogs, SavePresetWritesTheProgramsAsTheyWereWhenItWasAskedFor)
{
    const LibraryData atCommand = library();
    ScriptedFileChooser chooser({ folder.getFile("Winter.qarnpreset") });
    // The library changes while the chooser is open.
    chooser.whileOpen = [] { testsupport::fillDistinctly(library(), "changed"); };
    WhenModalDialogShows driver([&](juce::DialogWindow& dialog) {
        auto* information = testsupport::findComponentOfClass<PresetInformationEditComponent>(dialog);
        ASSERT_NE(information, nullptr);
        // And again while the information dialog is open, before OK.
        testsupport::fillDistinctly(library(), "changed again");
        information->getDataIDEditor().setText("Winter", true);
        testsupport::endDialog(dialog, "OK", testsupport::DialogClose::escape);
    });

    EXPECT_TRUE(performFileSavePreset(commands));

    x58316_data::PresetData written;
    ASSERT_EQ(x58316_file::PresetFileReader(written).read(folder.getFile("Winter.qarnpreset")),
              file::ReadError::noError);
    // Finds the first program whose image or hash differs from the snapshot taken when the command
    // was given; -1 means none.
    int firstOther = -1;
    for (int i = 0; i < LibraryData::numPrograms && firstOther < 0; ++i)
    {
        const auto& program = written.getProgramData(i);
        const auto& stored = atCommand.getProgramData(i);
        if (std::memcmp(program.image, stored.image, sizeof(program.image)) != 0 || program.hash != stored.hash)
            firstOther = i;
    }
    EXPECT_EQ(firstOther, -1) << "the first program that is not as it was when Save Preset was given";
}
