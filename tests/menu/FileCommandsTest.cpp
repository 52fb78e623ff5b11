/*
 * Tests the File menu commands of ApplicationMenuCommands end to end, using a scripted file
 * chooser and the fixture's temporary folder. Each test scripts the chooser's answers in the order
 * the command will ask for them and runs a perform function. It then checks the requests the
 * chooser recorded, the files written, the library document, the undo history and the edited flag.
 * Tuning indices below 6 name octave tunings, and from 6 up they name scale tunings with 6
 * subtracted; program selections are indices into the library. Several tests change the selection
 * or the document through the chooser's whileOpen hook and compare the result against a snapshot
 * taken before the call.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

#include "application/ApplicationFileOperationsFixture.h"
#include "data/InitializeProgramDataAction.h"
#include "data/TuningEditState.h"
#include "file/LibraryFileWriter.h"
#include "file/OctScalaFileWriter.h"
#include "file/ProgramFileWriter.h"
#include "file/ScaleScalaFileWriter.h"
#include "file/TuneMapState.h"
#include "file/TuneOctFileWriter.h"
#include "file/TuneScaleFileWriter.h"
#include "menu/ApplicationMenuCommands.h"
#include "menu/FileCommands.h"
#include "support/FolderEntries.h"
#include "support/HandBuiltZip.h"
#include "support/OlderEditorLibraryFile.h"
#include "support/ScriptedFileChooser.h"
#include "ui/CDWXResource.h"

using namespace x58316_menu;
using testsupport::firstDifference;
using testsupport::selectTuningAsTheEditorDoes;
using testsupport::ScriptedFileChooser;
using x58316_data::LibraryData;
using x58316_data::TuneNote;

namespace
{
// The paths of the File commands that show no dialog of their own: the
// choosers are scripted, and every read and write here succeeds.
class FileCommands : public testsupport::ApplicationFileOperationsFixture
{
protected:
    // The tune map is global state that survives between tests, so it is cleared after the base
    // fixture is ready and before each test body runs.
    void SetUp() override
    {
        ApplicationFileOperationsFixture::SetUp();
        // Starting with an empty map matters because an import uses whatever map was read earlier,
        // and the first scale test expects degree 0 on key 0.
        x58316_file::clearTuneMap();
    }

    void TearDown() override
    {
        // Clearing happens before the base teardown so that no map read by one test leaks into the
        // next.
        x58316_file::clearTuneMap();
        ApplicationFileOperationsFixture::TearDown();
    }

    // The selection lives on a singleton, so it persists until the next call; tests that read back
    // "the selected program" set it explicitly first.
    static void select(std::vector<int> programs) { ui::SelectedProgramStatus::getInstance()->setSelection(programs); }

    // Puts a text file into the fixture's folder and returns it, so a test can hand it to the
    // chooser as an answer.
    juce::File write(const juce::String& name, const juce::String& text)
    {
        const auto file = folder.getFile(name);
        file.replaceWithText(text);
        return file;
    }

    // Looks up a resource string by key; tests compare chooser titles against it and also check
    // that it is not empty, so a missing key cannot pass as two empty strings.
    static juce::String text(const char* key) { return CDWXResource::getString(key); }

    // Every perform function takes this object; one instance serves all commands within a test.
    ApplicationMenuCommands commands;
};

// The pitch a note stands for, in semitones, from its bytes.
double semitonesOf(const TuneNote& note, bool isOctaveNote)
{
    // Only the low seven bits carry the semitone, for example 0x7e gives 126.
    int semitone = note.note & 0x7f;
    // Octave notes treat 64 to 127 as negative offsets, so 126 becomes -2; scale notes stay 0 to
    // 127.
    if (isOctaveNote && semitone >= 64)
        semitone -= 128;
    // centH and centL form a 14-bit fraction of a semitone: centH 64 with centL 0 gives 8192 /
    // 16384 = 0.5, so { 0x7e, 64, 0 } as an octave note is -2 + 0.5 = -1.5 semitones.
    return semitone + ((note.centH << 7) | note.centL) / 16384.0;
}

// The numbers of a keyboard-map file in order, comments left out: size,
// first and last key, middle key, reference key, frequency, octave degree,
// then the mapping.
juce::StringArray mapNumbers(const juce::File& file)
{
    // Comment lines are recognised by a leading "!" on the untrimmed line, and blank lines are
    // skipped as well, so index 4 is the reference key, 5 the frequency and 6 the octave degree.
    juce::StringArray lines;
    lines.addLines(file.loadFileAsString());
    juce::StringArray numbers;
    for (const auto& line : lines)
        if (!line.startsWith("!") && line.trim().isNotEmpty())
            numbers.add(line.trim());
    return numbers;
}

using Command = bool (*)(ApplicationMenuCommands&);

// Twelve equal semitones.
const char* const equalScale = "! equal.scl\n!\nTwelve equal\n12\n!\n100.\n200.\n300.\n400.\n500.\n600.\n700.\n"
                               "800.\n900.\n1000.\n1100.\n2/1\n";

// Twelve keys per period, degree 0 at key 60, key 69 at 440 * 2^(3/12) Hz:
// every key three semitones above its name.
const char* const threeUpMap =
    "! up.kbm\n12\n0\n127\n60\n69\n523.251131\n12\n0\n1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n";
} // namespace

// With a cancelled answer, every command must still report success, make exactly one chooser
// request with its own title, pattern and flags, and leave the document, undo history, folder,
// presets and tune map untouched.
TEST_F(FileCommands, EachChooserAsksWithItsTitleAndPatternAndCancelChangesNothing)
{
    // These are the flag values each kind of request must carry; they are compared as plain
    // numbers and are not interpreted here.
    constexpr int open = 5, openSeveral = 21, save = 134;
    // Index 2 selects an octave tuning, and 6 + 3 selects user scale 3, so each tuning command is
    // exercised on both kinds.
    constexpr uint8_t octave = 2, scale = 6 + 3;
    struct Case
    {
        const char* command;
        std::function<bool(ApplicationMenuCommands&)> perform;
        uint8_t tuning;
        const char* titleKey;
        const char* pattern;
        int flags;
    };
    const Case cases[] = {
        { "load program", performFileLoadProgram, scale, "FileLoadProgramTitle", "*.qarnprog", open },
        { "save program", performFileSaveProgram, scale, "FileSaveProgramTitle", "*.qarnprog", save },
        { "load octave", performFileLoadTuning, octave, "FileLoadTuneOctTitle",
          "*.qarntuno;*.vepktuno;*.hobztuno;*.tudraxtuno", openSeveral },
        { "load scale", performFileLoadTuning, scale, "FileLoadTuneScaleTitle",
          "*.qarntuns;*.vepktuns;*.hobztuns;*.tudraxtuns", openSeveral },
        { "save octave", performFileSaveTuning, octave, "FileSaveTuneOctTitle", "*.qarntuno", save },
        { "save scale", performFileSaveTuning, scale, "FileSaveTuneScaleTitle", "*.qarntuns", save },
        { "Scala into octave", performFileImportTuning, octave, "FileImportTuneOctTitle", "*.scl", open },
        { "Scala into scale", performFileImportTuning, scale, "FileImportTuneScaleTitle", "*.scl", open },
        { "map for octave", performFileImportTuningMap, octave, "FileImportTuneMapOctTitle", "*.kbm", open },
        { "map for scale", performFileImportTuningMap, scale, "FileImportTuneMapScaleTitle", "*.kbm", open },
        { "export octave", performFileExportTuning, octave, "FileExportTuneOctScalaTitle", "*.scl", save },
        { "export scale", performFileExportTuning, scale, "FileExportTuneScaleScalaTitle", "*.scl", save },
        { "import preset", performFileImportPresetFile, scale, "FileImportPresetTitle", "*.qarnpreset", open },
        { "older editor", performFileImportVoicingEditorFile, scale, "FileImportVeTitle", "*.qarne_all", open },
        { "save preset", performFileSavePreset, scale, "FileSavePresetTitle", "*.qarnpreset", save },
    };
    // Program 3 is selected so that the program commands reach their chooser instead of returning
    // early, as they do with an empty selection.
    select({ 3 });
    // This snapshot is taken once; every case compares against it, so a change left behind by an
    // earlier case also fails the later ones.
    const LibraryData before = library();
    for (const auto& c : cases)
    {
        x58316_data::selectedTuningIndex = c.tuning;
        // A single empty answer cancels the one request that is expected; a second request would
        // find no scripted answer.
        ScriptedFileChooser chooser({ std::nullopt });

        // Cancelling is not a failure: the command still returns true.
        EXPECT_TRUE(c.perform(commands)) << c.command;

        ASSERT_EQ(chooser.requests.size(), 1u) << c.command;
        EXPECT_FALSE(text(c.titleKey).isEmpty()) << c.titleKey;
        EXPECT_EQ(chooser.requests[0].title, text(c.titleKey)) << c.command;
        EXPECT_EQ(chooser.requests[0].pattern, c.pattern) << c.command;
        EXPECT_EQ(chooser.requests[0].flags, c.flags) << c.command;
        // The chooser records whether the modal state was set while it was open, and the next line
        // checks that the state was cleared again afterwards.
        EXPECT_TRUE(chooser.modalWhileOpen[0]) << c.command;
        EXPECT_FALSE(ui::ModalDialogState::getInstance()->isModal()) << c.command;

        EXPECT_EQ(firstDifference(library(), before), "") << c.command;
        EXPECT_FALSE(undoManager().canUndo()) << c.command;
        EXPECT_FALSE(isEdited()) << c.command;
        // An empty folder shows that cancelling a save wrote nothing, not even a partial file.
        EXPECT_EQ(testsupport::countEntries(folder.getFolder()), 0) << c.command;
        EXPECT_TRUE(x58316_data::DataCenter::getInstance()->getPresetLibrary().presets.empty()) << c.command;
        // A size of 0 shows that cancelling a map import left no map behind.
        EXPECT_EQ(x58316_file::tuneMapSize, 0) << c.command;
    }
}

// With nothing selected, neither program command opens a chooser, so the scripted answer is never
// used and no file appears, yet both return true.
TEST_F(FileCommands, ProgramCommandsWithoutASelectionAskForNoFile)
{
    select({});
    ScriptedFileChooser chooser({ folder.getFile("any.qarnprog") });
    EXPECT_TRUE(performFileSaveProgram(commands));
    EXPECT_TRUE(performFileLoadProgram(commands));
    EXPECT_TRUE(chooser.requests.empty());
    EXPECT_FALSE(folder.getFile("any.qarnprog").exists());
}

// The program is saved from one slot, loaded into another and undone, which checks the file round
// trip and that the load is a single named undo step.
TEST_F(FileCommands, ASavedProgramLoadsBackIntoAnotherAsOneUndoableStep)
{
    const LibraryData before = library();
    const auto& saved = before.getProgramData(7);
    // The answers are consumed in order: "Seven" for the save and the full name for the load.
    ScriptedFileChooser chooser({ folder.getFile("Seven"), folder.getFile("Seven.qarnprog") });

    // With two programs selected, the save writes program 7, the first one listed, which is what
    // saved refers to.
    select({ 7, 2 });
    ASSERT_TRUE(performFileSaveProgram(commands));
    // The answer had no extension, and the save appends ".qarnprog" rather than writing a file
    // called "Seven".
    ASSERT_TRUE(folder.getFile("Seven.qarnprog").existsAsFile()) << "the extension is added";
    EXPECT_FALSE(folder.getFile("Seven").exists());

    select({ 2 });
    ASSERT_TRUE(performFileLoadProgram(commands));
    const auto& loaded = library().getProgramData(2);
    // The image, hash and comment are compared separately here; undoing at the end checks the
    // whole library against the snapshot.
    EXPECT_EQ(std::memcmp(loaded.image, saved.image, sizeof(loaded.image)), 0);
    EXPECT_EQ(loaded.hash, saved.hash);
    EXPECT_EQ(loaded.information.comment, saved.information.comment);
    EXPECT_EQ(undoManager().getUndoDescription(), "LoadProgram");

    undoManager().undo();
    EXPECT_EQ(firstDifference(library(), before), "");
}

// Each case saves one tuning, copies the file under a sibling extension from the load pattern, and
// loads that copy into another tuning of the same kind.
TEST_F(FileCommands, ASavedTuningLoadsBackIntoTheSelectedOneAlsoUnderASiblingsExtension)
{
    struct Case
    {
        const char* kind;
        uint8_t savedTuning, loadedTuning;
        const char* extension;
        const char* siblingExtension;
        const char* transaction;
    };
    const Case cases[] = {
        { "octave", 3, 0, ".qarntuno", ".hobztuno", "LoadTuneOct" },
        { "scale", 6 + 4, 6 + 1, ".qarntuns", ".vepktuns", "LoadTuneScale" },
    };
    for (const auto& c : cases)
    {
        const bool octave = c.savedTuning < 6;
        const LibraryData before = library();
        const auto saved = folder.getFile(juce::String("Tuning") + c.extension);
        const auto sibling = folder.getFile(juce::String("Tuning") + c.siblingExtension);
        // The first answer lacks an extension, so the save writes Tuning plus the kind's own
        // extension; the second answer is the sibling copy for the load.
        ScriptedFileChooser chooser({ folder.getFile("Tuning"), sibling });

        x58316_data::selectedTuningIndex = c.savedTuning;
        ASSERT_TRUE(performFileSaveTuning(commands));
        ASSERT_TRUE(saved.existsAsFile()) << c.kind;
        // Loading the sibling copy rather than the saved file checks that files under another
        // accepted extension are read as the same format.
        ASSERT_TRUE(saved.copyFileTo(sibling));

        x58316_data::selectedTuningIndex = c.loadedTuning;
        ASSERT_TRUE(performFileLoadTuning(commands));

        // The loaded tuning is the saved one; nothing else changed.
        auto expected = before;
        // The expected document is the snapshot with only the target tuning replaced; scale
        // indices are shifted down by 6 for getTuneScaleData.
        if (octave)
            expected.getTuneOctData(c.loadedTuning) = before.getTuneOctData(c.savedTuning);
        else
            expected.getTuneScaleData(c.loadedTuning - 6) = before.getTuneScaleData(c.savedTuning - 6);
        EXPECT_EQ(firstDifference(library(), expected), "") << c.kind;
        EXPECT_EQ(undoManager().getUndoDescription(), c.transaction) << c.kind;

        undoManager().undo();
        EXPECT_EQ(firstDifference(library(), before), "") << c.kind;
        // After one undo nothing is left to undo, so the load made exactly one step.
        EXPECT_FALSE(undoManager().canUndo()) << c.kind << ": one step";
        // Clearing the history, which still holds a redo, lets the next case start from an empty
        // history.
        undoManager().clearUndoHistory();
    }
}

// The same equal scale is imported first without a map and then twice through a map that shifts
// every key up three semitones.
TEST_F(FileCommands, AScalaScaleIsImportedInOrderWithoutAMapAndThroughTheMapInEffect)
{
    const auto scale = write("equal.scl", equalScale);
    const auto map = write("up.kbm", threeUpMap);

    // No map: degree 0 on key 0.
    x58316_data::selectedTuningIndex = 6 + 2;
    {
        // The chooser is scoped so that its scripted answers end with this import; the next block
        // scripts its own.
        ScriptedFileChooser chooser({ scale });
        ASSERT_TRUE(performFileImportTuning(commands));
    }
    // Without a map, degree 0 lands on key 0, so key k sounds k semitones with no fraction.
    for (int key = 0; key < 128; ++key)
        EXPECT_NEAR(semitonesOf(library().getTuneScaleData(2).notes[key], false), key, 1.0e-3) << key;
    // A Scala import is recorded under the PasteTuneScale description, not a load description.
    EXPECT_EQ(undoManager().getUndoDescription(), "PasteTuneScale");

    // The map read once serves every later import.
    {
        // Three answers: the map for the map import, then the scale for each of the two imports
        // that follow it.
        ScriptedFileChooser chooser({ map, scale, scale });
        ASSERT_TRUE(performFileImportTuningMap(commands));
        // Only the file name of the map is kept, not its full path.
        EXPECT_EQ(x58316_file::tuneMapFileName, "up.kbm");
        for (const int scaleIndex : { 3, 4 })
        {
            x58316_data::selectedTuningIndex = (uint8_t) (6 + scaleIndex);
            ASSERT_TRUE(performFileImportTuning(commands));
            // Only keys 0 to 124 are checked, because key + 3 would pass 127 for the top three
            // keys.
            for (int key = 0; key < 125; ++key)
                EXPECT_NEAR(semitonesOf(library().getTuneScaleData(scaleIndex).notes[key], false), key + 3, 1.0e-3)
                    << "user scale " << scaleIndex << ", key " << key;
        }
    }
    // The map is still held after both imports, with the twelve entries read from threeUpMap.
    EXPECT_EQ(x58316_file::tuneMapSize, 12);
}

// Changing note 0 must move the exported map's reference key and frequency so that importing it
// back puts note 0 where it was.
TEST_F(FileCommands, TheExportedMapPutsNoteZeroBackAtItsPitch)
{
    // Reference keys and frequencies 440 * 2^(fraction / 12), as a
    // calculator gives them.
    struct Case
    {
        const char* what;
        uint8_t tuning;
        TuneNote noteZero;
        const char* referenceNote;
        double frequency;
        const char* octaveDegree;
    };
    // Traced: +0.5 semitone keeps key 69 at 440 * 2^(0.5/12) = 452.89; -1.5 moves the reference to
    // key 70 at 440 * 2^((1 - 1.5)/12) = 427.47; a scale note 0 on 60 shifts by 60, so key 9 plays
    // 69 at 440 with a 128-degree period.
    const Case cases[] = {
        { "octave note 0 at +50 cents", 1, { 0, 64, 0 }, "69", 452.892984, "12" },
        { "octave note 0 at -150 cents", 1, { 0x7e, 64, 0 }, "70", 427.474054, "12" },
        { "scale note 0 on note 60", 6 + 5, { 60, 0, 0 }, "9", 440.0, "128" },
    };
    for (const auto& c : cases)
    {
        if (c.tuning < 6)
        {
            library().getTuneOctData(c.tuning).notes[0] = c.noteZero;
            // The hash is recomputed so that it matches the changed notes.
            library().getTuneOctData(c.tuning).updateHash();
        }
        else
        {
            library().getTuneScaleData(c.tuning - 6).notes[0] = c.noteZero;
            library().getTuneScaleData(c.tuning - 6).updateHash();
        }
        x58316_data::selectedTuningIndex = c.tuning;
        const auto kbm = folder.getFile("Export.kbm");
        // Both files are deleted before each case, so the existence and content checks see only
        // what this case exported.
        kbm.deleteFile();
        folder.getFile("Export.scl").deleteFile();
        // Both answers are the bare name "Export"; the export adds ".scl" to the first and ".kbm"
        // to the second.
        ScriptedFileChooser chooser({ folder.getFile("Export"), folder.getFile("Export") });

        ASSERT_TRUE(performFileExportTuning(commands));

        // An export asks twice: first for the Scala file, then for the keyboard map, which has its
        // own title, pattern and flags.
        ASSERT_EQ(chooser.requests.size(), 2u) << c.what;
        const bool octave = c.tuning < 6;
        EXPECT_EQ(chooser.requests[1].title, text(octave ? "FileExportTuneOctMapTitle" : "FileExportTuneScaleMapTitle"));
        EXPECT_EQ(chooser.requests[1].pattern, "*.kbm");
        EXPECT_EQ(chooser.requests[1].flags, 134);
        EXPECT_TRUE(folder.getFile("Export.scl").existsAsFile()) << c.what;
        const auto numbers = mapNumbers(kbm);
        // At least seven numbers must be present before indices 4 to 6 are read; ASSERT stops the
        // case instead of indexing past the end.
        ASSERT_GE(numbers.size(), 7) << c.what;
        EXPECT_EQ(numbers[4], c.referenceNote) << c.what;
        EXPECT_NEAR(numbers[5].getDoubleValue(), c.frequency, 1.0e-3) << c.what;
        EXPECT_EQ(numbers[6], c.octaveDegree) << c.what;
    }
}

// Each case exports one tuning to a Scala file and a map, imports the map, then imports the scale
// into another tuning, and compares the two note by note.
TEST_F(FileCommands, AnExportedTuningImportsBackToTheSameNotes)
{
    struct Case
    {
        const char* kind;
        uint8_t exported, imported;
    };
    const Case cases[] = { { "octave", 1, 4 }, { "scale", 6 + 0, 6 + 3 } };

    // Whole and half semitones, note 0 half a semitone off its key.
    auto& octave = library().getTuneOctData(1);
    // Note k holds k - 1 with a half semitone on every third note, so note 0 is 127, read as -1,
    // plus 0.5, giving -0.5 semitones.
    for (int k = 0; k < 12; ++k)
        octave.notes[k] = { (uint8_t) ((k - 1) & 0x7f), (uint8_t) (k % 3 == 0 ? 64 : 0), 0 };
    octave.updateHash();
    auto& scale = library().getTuneScaleData(0);
    // (The top key stays within the 127.49 semitones an import gives.)
    for (int k = 0; k < 128; ++k)
        scale.notes[k] = { (uint8_t) juce::jmin(127, k + 2), (uint8_t) (k % 2 == 0 && k < 125 ? 64 : 0), 0 };
    scale.updateHash();

    for (const auto& c : cases)
    {
        const bool isOctave = c.exported < 6;
        const auto scl = folder.getFile(juce::String(c.kind) + ".scl");
        const auto kbm = folder.getFile(juce::String(c.kind) + ".kbm");
        // The answers are in call order: scl and kbm for the export, kbm for the map import, then
        // scl for the scale import.
        ScriptedFileChooser chooser({ scl, kbm, kbm, scl });

        x58316_data::selectedTuningIndex = c.exported;
        ASSERT_TRUE(performFileExportTuning(commands));
        x58316_data::selectedTuningIndex = c.imported;
        ASSERT_TRUE(performFileImportTuningMap(commands));
        // The scale import uses the map that was just read, which puts note 0 back on its pitch.
        ASSERT_TRUE(performFileImportTuning(commands));
        EXPECT_EQ(chooser.requests.size(), 4u);

        const int numNotes = isOctave ? 12 : 128;
        // These pointers index the live library; octave tunings hold 12 notes and scales 128.
        const auto* exported = isOctave ? library().getTuneOctData(c.exported).notes
                                        : library().getTuneScaleData(c.exported - 6).notes;
        const auto* imported = isOctave ? library().getTuneOctData(c.imported).notes
                                        : library().getTuneScaleData(c.imported - 6).notes;
        // A tolerance of 1e-3 semitone allows for rounding through cents and the 14-bit fraction.
        for (int k = 0; k < numNotes; ++k)
            EXPECT_NEAR(semitonesOf(imported[k], isOctave), semitonesOf(exported[k], isOctave), 1.0e-3)
                << c.kind << " note " << k;
    }
}

TEST_F(FileCommands, TheOlderEditorsLibraryReplacesACleanDocumentWithoutAnUndoStep)
{
    const auto file = folder.getFile("old.qarne_all");
    // The file is built by hand as a complete library in the older editor's format.
    testsupport::writeBytes(file, testsupport::olderEditor::completeLibraryFile());
    // A previous save path is set so that the test can check the import clears it.
    application::LastSavedFileStatus::getInstance()->setLastSavedFile("/somewhere/before.qarnlib");
    ScriptedFileChooser chooser({ file });

    ASSERT_TRUE(performFileImportVoicingEditorFile(commands));

    for (int i = 0; i < LibraryData::numPrograms; ++i)
    {
        const auto& program = library().getProgramData(i);
        // Each program image is compared over its 448 bytes with the one built into the file, and
        // its hash must be the MD5 of those bytes.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(program.image), 448),
                  testsupport::olderEditor::programImage(i))
            << i;
        EXPECT_EQ(program.information.programmer, "Programmer " + juce::String(i));
        EXPECT_EQ(program.hash, testsupport::md5Of(program.image, 448));
    }
    // The import replaces the whole document without an undo step, leaves it unedited and clears
    // the last saved file, so a plain Save would not overwrite before.qarnlib.
    EXPECT_FALSE(isEdited());
    EXPECT_FALSE(undoManager().canUndo());
    EXPECT_EQ(lastSavedFile(), "");
}

// Another tuning or program is selected, or the document changes, while the
// chooser is open (from the tuning editor, a hand-over, the instrument): the
// command still writes what was selected when it was given, as it was then.
TEST_F(FileCommands, ASaveOrExportWritesWhatWasSelectedWhenTheCommandWasGiven)
{
    struct Case
    {
        const char* command;
        Command perform;
        uint8_t tuning;
        int program;
        std::function<void()> whileOpen;
        std::vector<const char*> answers;
        // Writes the expected files, named as answered, into the folder.
        std::function<void(const LibraryData& atCommand, const juce::File& folder)> writeExpected;
    };
    // Each case names the command, the tuning and program selected at the command, what whileOpen
    // changes, the answers in order, and how to write the expected files from the snapshot.
    const Case cases[] = {
        { "save user scale 1, then user scale 2 selected", performFileSaveTuning, 6,
          0, [] { selectTuningAsTheEditorDoes(7); }, { "t.qarntuns" },
          [](const LibraryData& l, const juce::File& f) {
              x58316_file::TuneScaleFileWriter(l.getTuneScaleData(0)).write(f.getChildFile("t.qarntuns"));
          } },
        { "save user octave 3, then user scale 5 selected", performFileSaveTuning, 2,
          0, [] { selectTuningAsTheEditorDoes(6 + 4); }, { "t.qarntuno" },
          [](const LibraryData& l, const juce::File& f) {
              x58316_file::TuneOctFileWriter(l.getTuneOctData(2)).write(f.getChildFile("t.qarntuno"));
          } },
        { "save user scale 4, which changes", performFileSaveTuning, 6 + 3,
          0, [] { testsupport::fillDistinctly(library(), "changed"); }, { "t.qarntuns" },
          [](const LibraryData& l, const juce::File& f) {
              x58316_file::TuneScaleFileWriter(l.getTuneScaleData(3)).write(f.getChildFile("t.qarntuns"));
          } },
        { "export user scale 1, then user scale 2 selected", performFileExportTuning, 6,
          0, [] { selectTuningAsTheEditorDoes(7); }, { "t.scl", "t.kbm" },
          [](const LibraryData& l, const juce::File& f) {
              x58316_file::ScaleScalaFileWriter writer(l.getTuneScaleData(0));
              writer.write(f.getChildFile("t.scl"));
              writer.writeKeyboardMap(f.getChildFile("t.kbm"));
          } },
        { "export user octave 6, then user octave 1 selected", performFileExportTuning, 5,
          0, [] { selectTuningAsTheEditorDoes(0); }, { "t.scl", "t.kbm" },
          [](const LibraryData& l, const juce::File& f) {
              x58316_file::OctScalaFileWriter writer(l.getTuneOctData(5));
              writer.write(f.getChildFile("t.scl"));
              writer.writeKeyboardMap(f.getChildFile("t.kbm"));
          } },
        { "save program 4, then program 6 selected", performFileSaveProgram, 6,
          3, [] { ui::SelectedProgramStatus::getInstance()->setSelection({ 5 }); }, { "p.qarnprog" },
          [](const LibraryData& l, const juce::File& f) {
              x58316_file::ProgramFileWriter(l.getProgramData(3)).write(f.getChildFile("p.qarnprog"));
          } },
        { "save program 4, which changes", performFileSaveProgram, 6,
          3, [] { testsupport::fillDistinctly(library(), "changed"); }, { "p.qarnprog" },
          [](const LibraryData& l, const juce::File& f) {
              x58316_file::ProgramFileWriter(l.getProgramData(3)).write(f.getChildFile("p.qarnprog"));
          } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.command);
        // The document is given distinct contents so that writing the wrong tuning or program, or
        // the changed data, produces different bytes.
        testsupport::fillDistinctly(library(), "document");
        selectTuningAsTheEditorDoes(c.tuning);
        select({ c.program });
        // This snapshot is what the expected files are written from; whileOpen changes the live
        // document or selection only after it is taken.
        const LibraryData atCommand = library();
        // Two folders are used: the command writes into answered, and the writers write the
        // expected files into expected under the same names.
        testsupport::TemporaryFolder answered, expected;
        std::vector<std::optional<juce::File>> answers;
        for (const auto* name : c.answers)
            answers.push_back(answered.getFile(name));
        ScriptedFileChooser chooser(answers);
        // The hook runs while the chooser is open, after the command has started and before it
        // writes.
        chooser.whileOpen = c.whileOpen;

        ASSERT_TRUE(c.perform(commands));

        // One request per scripted answer: one for a save, two for an export.
        ASSERT_EQ(chooser.requests.size(), c.answers.size());
        c.writeExpected(atCommand, expected.getFolder());
        for (const auto* name : c.answers)
        {
            ASSERT_TRUE(answered.getFile(name).existsAsFile()) << name;
            // Files are compared byte for byte, so any difference in the data counts, not only the
            // note values.
            EXPECT_TRUE(testsupport::readBytes(answered.getFile(name)) == testsupport::readBytes(expected.getFile(name)))
                << name << " holds other data than the selection's at the command";
        }
    }
}

// The same while a file is read into a place: the tuning or program selected
// when the command was given takes it, as one undoable step, and the edit
// buffer, which holds the tuning selected now, keeps it.
TEST_F(FileCommands, ALoadOrImportGoesWhereTheSelectionWasWhenTheCommandWasGiven)
{
    // A separate library filled under another key gives file contents that differ from the
    // document, so a load visibly changes its target.
    LibraryData fromFiles;
    testsupport::fillDistinctly(fromFiles, "file");
    const auto equal = write("equal.scl", equalScale);
    const auto scaleFile = folder.getFile("in.qarntuns");
    // The files are written up front, and the writes must succeed, so each case only has to read
    // them.
    ASSERT_EQ(x58316_file::TuneScaleFileWriter(fromFiles.getTuneScaleData(2)).write(scaleFile), file::WriteError::noError);
    const auto programFile = folder.getFile("in.qarnprog");
    ASSERT_EQ(x58316_file::ProgramFileWriter(fromFiles.getProgramData(9)).write(programFile), file::WriteError::noError);

    // Equal temperament laid out from key 0: every note on its own key.
    const auto equalNotes = [](int numNotes) {
        std::vector<TuneNote> notes;
        for (int k = 0; k < numNotes; ++k)
            notes.push_back({ (uint8_t) k, 0, 0 });
        return notes;
    };
    struct Case
    {
        const char* command;
        Command perform;
        uint8_t tuning, tuningWhileOpen;
        int program, programWhileOpen;
        juce::File answer;
        const char* transaction;
        std::function<void(LibraryData&)> expectedChange;
    };
    const Case cases[] = {
        { "Scala into user scale 1, then user scale 2 selected", performFileImportTuning, 6, 7, 0, 0, equal,
          "PasteTuneScale",
          [&](LibraryData& l) {
              auto& scale = l.getTuneScaleData(0);
              const auto notes = equalNotes(128);
              std::copy(notes.begin(), notes.end(), scale.notes);
              // 384 bytes is 128 notes of 3 bytes; the expected hash is computed the same way an
              // import would.
              scale.hash = testsupport::md5Of(scale.notes, 384);
          } },
        { "Scala into user octave 2, then user scale 3 selected", performFileImportTuning, 1, 6 + 2, 0, 0, equal,
          "PasteTuneOct",
          [&](LibraryData& l) {
              auto& octave = l.getTuneOctData(1);
              const auto notes = equalNotes(12);
              std::copy(notes.begin(), notes.end(), octave.notes);
              // An octave tuning holds 12 three-byte notes, hence 36 bytes.
              octave.hash = testsupport::md5Of(octave.notes, 36);
          } },
        { "load into user scale 6, then user scale 1 selected", performFileLoadTuning, 11, 6, 0, 0, scaleFile,
          "LoadTuneScale", [&](LibraryData& l) { l.getTuneScaleData(5) = fromFiles.getTuneScaleData(2); } },
        { "load into program 8, then program 2 selected", performFileLoadProgram, 6, 6, 7, 1, programFile,
          "LoadProgram", [&](LibraryData& l) { l.getProgramData(7) = fromFiles.getProgramData(9); } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.command);
        selectTuningAsTheEditorDoes(c.tuning);
        select({ c.program });
        const LibraryData atCommand = library();
        // These capture the edit buffers just after the selection moves inside the chooser;
        // afterwards they must be unchanged, so the file never reached the buffer of the tuning
        // selected now.
        uint8_t scaleBuffer[384], octaveBuffer[36];
        ScriptedFileChooser chooser({ c.answer });
        chooser.whileOpen = [&] {
            selectTuningAsTheEditorDoes(c.tuningWhileOpen);
            select({ c.programWhileOpen });
            std::memcpy(scaleBuffer, x58316_data::editTuneScaleNotes, sizeof(scaleBuffer));
            std::memcpy(octaveBuffer, x58316_data::editTuneOctNotes, sizeof(octaveBuffer));
        };

        ASSERT_TRUE(c.perform(commands));

        ASSERT_EQ(chooser.requests.size(), 1u);
        auto expected = atCommand;
        c.expectedChange(expected);
        // Only the tuning or program selected at the command differs from the snapshot.
        EXPECT_EQ(firstDifference(library(), expected), "");
        EXPECT_EQ(std::memcmp(x58316_data::editTuneScaleNotes, scaleBuffer, sizeof(scaleBuffer)), 0);
        EXPECT_EQ(std::memcmp(x58316_data::editTuneOctNotes, octaveBuffer, sizeof(octaveBuffer)), 0);
        EXPECT_EQ(undoManager().getUndoDescription(), c.transaction);

        // A single undo returns the document to the snapshot, so the write into the earlier
        // selection was one step.
        ASSERT_TRUE(undoManager().undo());
        EXPECT_EQ(firstDifference(library(), atCommand), "") << "one step";
        undoManager().clearUndoHistory();
    }
}

// The document changes while the Save As chooser is open: the file holds the
// document as it was when Save As was given, and the change stays unsaved
// until it is undone.
TEST_F(FileCommands, SaveAsWritesTheDocumentAsItWasWhenGivenAndALaterChangeStaysUnsaved)
{
    // Each call opens its own transaction, so every edit can be undone separately.
    const auto edit = [](int program) {
        undoManager().beginNewTransaction("ClearProgramData");
        undoManager().perform(new x58316_action::InitializeProgramDataAction(program));
    };
    // This first edit leaves the document edited before Save As, so the snapshot includes a
    // change.
    edit(1);
    const LibraryData atCommand = library();
    const auto chosen = folder.getFile("Doc.qarnlib");
    ScriptedFileChooser chooser({ chosen });
    // The second edit happens while the chooser is open and so comes after the snapshot.
    chooser.whileOpen = [&] { edit(4); };

    ASSERT_TRUE(performFileSaveAs(commands));

    testsupport::TemporaryFolder expected;
    // The expected file is written from the snapshot by the same library writer, and the bytes
    // must match.
    ASSERT_EQ(x58316_file::LibraryFileWriter(atCommand).write(expected.getFile("Doc.qarnlib")), file::WriteError::noError);
    EXPECT_TRUE(testsupport::readBytes(chosen) == testsupport::readBytes(expected.getFile("Doc.qarnlib")))
        << "the file holds another document than the one at the command";
    EXPECT_EQ(lastSavedFile(), chosen.getFullPathName());
    // The last saved file is set to the chosen path, but the document stays edited because the
    // second edit is not in the file.
    EXPECT_TRUE(isEdited()) << "the change made while the chooser was open is not in the file";

    // Undoing the second edit returns to the saved state, so the edited flag clears without saving
    // again.
    ASSERT_TRUE(undoManager().undo());
    EXPECT_EQ(firstDifference(library(), atCommand), "");
    EXPECT_FALSE(isEdited()) << "back where the document was saved";
}
