/*
 * Checks that importing Scala text through ScalaDataImporter writes the selected user tuning as
 * one undoable edit, and that a failed import leaves everything untouched. It also covers a
 * keyboard map read earlier staying in effect, a hand-over being queued while live transmission is
 * on, and exported files reading back within a cent. The fixture clears the global tune map before
 * and after each test, so a map read in one test never shapes another. Tests set
 * selectedTuningIndex before each import; in these tests 6 and above picks user scale index minus
 * 6, and below 6 picks that user octave.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "data/TuningEditState.h"
#include "file/OctScalaFileWriter.h"
#include "file/ScalaDataImporter.h"
#include "file/ScalaExportText.h"
#include "file/ScaleScalaFileWriter.h"
#include "file/TuneMapState.h"
#include "support/HandBuiltZip.h"
#include "support/LibraryEditFixture.h"
#include "support/TemporaryFolder.h"

using file::ReadError;
using testsupport::firstDifference;
using x58316_data::LibraryData;
using x58316_data::TuneNote;
using x58316_file::ScalaDataImporter;

namespace
{
// A just-intonation major scale: no note but the octave is a whole
// semitone, so it differs from every template.
const std::string justScale = "! just.scl\r\n!\r\nJust major\r\n 7\r\n!\r\n 9/8\r\n 5/4\r\n 4/3\r\n 3/2\r\n 5/3\r\n"
                              " 15/8\r\n 2/1\r\n";

// Pitches of the just scale in semitones, computed outside this code:
// 12 * log2(ratio).
const float justPitches[7] = { 0.0f, 2.039100f, 3.863137f, 4.980450f, 7.019550f, 8.843587f, 10.882687f };

// Builds a twelve-degree scale in cents from 100.0 to 1200.0 with LF line ends; the last line is
// the period.
std::string equalScale()
{
    std::string text = "! equal.scl\n!\nTwelve equal\n12\n!\n";
    for (int k = 1; k <= 12; ++k)
        text += std::to_string(k * 100) + ".0\n";
    return text;
}

// Lines follow the keyboard-map order: size, first note 0, last note 127, middle note, reference
// note, reference frequency, octave degree, then the mapping lines, which the caller must end with
// a newline.
std::string mapText(int size, int middle, int reference, const std::string& frequency, int octaveDegree,
                    const std::string& mapping)
{
    return "! map\n" + std::to_string(size) + "\n0\n127\n" + std::to_string(middle) + "\n" + std::to_string(reference)
           + "\n" + frequency + "\n" + std::to_string(octaveDegree) + "\n" + mapping;
}

// The pitch a note stands for, in semitones, from its bytes.
float semitonesOf(const TuneNote& note, bool isOctaveNote)
{
    // The low 7 bits hold the whole semitone.
    int semitone = note.note & 0x7f;
    // Octave notes may lie below 0: a semitone of 64 or more counts down from 128, so 0x73 gives
    // -13 and, with a half-semitone fraction, -12.5.
    if (isOctaveNote && semitone >= 64)
        semitone -= 128;
    // The two 7-bit bytes form a 14-bit fraction in 1/16384 semitone; centH 64 and centL 0 give
    // 8192 / 16384 = 0.5.
    return (float) semitone + (float) ((note.centH << 7) | note.centL) / 16384.0f;
}

// Everything a failed import must leave alone.
struct Snapshot
{
    LibraryData library;
    // Copies of the global edit buffers, taken with memcpy in snapshot().
    uint8_t scaleBuffer[x58316_data::tuneScaleNotesSize];
    uint8_t octaveBuffer[x58316_data::tuneOctNotesSize];
    juce::String undoDescription;
    bool canUndo;
    // The current tune map as a value, so later reads cannot change it.
    x58316_file::TuneMap map;
};

class ScalaImport : public testsupport::LibraryEditFixture
{
protected:
    void SetUp() override
    {
        LibraryEditFixture::SetUp();
        // Without this, a map read by an earlier test would be applied to this test's imports.
        x58316_file::clearTuneMap();
    }

    void TearDown() override
    {
        x58316_file::clearTuneMap();
        LibraryEditFixture::TearDown();
    }

    // Every call with the same name overwrites the same file in the temporary folder.
    juce::File write(const juce::String& name, const std::string& text)
    {
        const auto file = folder.getFile(name);
        testsupport::writeBytes(file, text);
        return file;
    }

    ReadError import(const std::string& text)
    {
        // The importer targets UserTuning::selected(), so the index set just before the call
        // chooses where the scale lands.
        return ScalaDataImporter(x58316_data::UserTuning::selected()).read(write("import.scl", text));
    }

    ReadError readMap(const std::string& text) { return x58316_file::readTuneMapFile(write("map.kbm", text)); }

    Snapshot snapshot()
    {
        // The two buffers start zeroed here and are filled by the memcpy calls below.
        Snapshot s { library(), {}, {}, undoManager().getUndoDescription(), undoManager().canUndo(),
                     x58316_file::getCurrentTuneMap() };
        std::memcpy(s.scaleBuffer, x58316_data::editTuneScaleNotes, sizeof(s.scaleBuffer));
        std::memcpy(s.octaveBuffer, x58316_data::editTuneOctNotes, sizeof(s.octaveBuffer));
        return s;
    }

    // Compares every part of the snapshot in turn; where names the failing case in each message.
    void expectUnchanged(const Snapshot& s, const std::string& where)
    {
        EXPECT_EQ(firstDifference(library(), s.library), "") << where;
        EXPECT_EQ(std::memcmp(x58316_data::editTuneScaleNotes, s.scaleBuffer, sizeof(s.scaleBuffer)), 0) << where;
        EXPECT_EQ(std::memcmp(x58316_data::editTuneOctNotes, s.octaveBuffer, sizeof(s.octaveBuffer)), 0) << where;
        EXPECT_EQ(undoManager().getUndoDescription(), s.undoDescription) << where;
        EXPECT_EQ(undoManager().canUndo(), s.canUndo) << where;
        const auto map = x58316_file::getCurrentTuneMap();
        EXPECT_EQ(map.size, s.map.size) << where;
        EXPECT_EQ(map.octaveDegree, s.map.octaveDegree) << where;
        EXPECT_EQ(map.middleNote, s.map.middleNote) << where;
        EXPECT_EQ(map.offset, s.map.offset) << where;
        EXPECT_EQ(map.fileName, s.map.fileName) << where;
        EXPECT_EQ(std::memcmp(map.entries, s.map.entries, sizeof(map.entries)), 0) << where;
    }

    testsupport::TemporaryFolder folder;
};
} // namespace

TEST_F(ScalaImport, ScaleGoesIntoTheSelectedUserScaleAsOneUndoableEdit)
{
    const LibraryData before = library();
    // 6 + 2 selects user scale 2.
    x58316_data::selectedTuningIndex = 6 + 2;
    ASSERT_EQ(import(justScale), ReadError::noError);

    const auto& scale = library().getTuneScaleData(2);
    for (int key = 0; key < 128; ++key)
    {
        // Seven degrees per 12-semitone period, held at 127.49; key 10 is period 1, degree 3: 12 +
        // 4.980450 = 16.980450.
        const float expected = juce::jmin(127.49f, (float) (key / 7) * 12.0f + justPitches[key % 7]);
        EXPECT_NEAR(semitonesOf(scale.notes[key], false), expected, 1.0e-3f) << "key " << key;
    }
    const LibraryData imported = library();
    // The hash covers the 384 note bytes, 128 notes of 3 bytes each.
    EXPECT_EQ(scale.hash, testsupport::md5Of(scale.notes, 384));
    EXPECT_EQ(scale.information.comment, before.getTuneScaleData(2).information.comment);
    EXPECT_EQ(undoManager().getUndoDescription(), "PasteTuneScale");
    EXPECT_TRUE(isEdited());
    // The importer leaves the parsed scale in globals; scalaPitches starts at the first listed
    // pitch, so index 3 is 3/2.
    EXPECT_EQ(x58316_file::scalaDegreeCount, 7);
    EXPECT_NEAR(x58316_file::scalaPitches[3], 7.019550f, 1.0e-4f);

    // One step back is the scale as it was; one step forward the import.
    undoManager().undo();
    // Undo must restore the library exactly and clear both the undo history and the edited flag.
    EXPECT_EQ(firstDifference(library(), before), "");
    EXPECT_FALSE(undoManager().canUndo());
    EXPECT_FALSE(isEdited());
    undoManager().redo();
    EXPECT_EQ(firstDifference(library(), imported), "");
}

TEST_F(ScalaImport, OctaveGoesIntoTheSelectedUserOctave)
{
    const LibraryData before = library();
    x58316_data::selectedTuningIndex = 4;
    ASSERT_EQ(import(justScale), ReadError::noError);

    const auto& octave = library().getTuneOctData(4);
    for (int k = 0; k < 12; ++k)
    {
        // Notes 7 to 11 fall in the second period; note 9 is 12 + 3.863137 = 15.863137.
        const float expected = (float) (k / 7) * 12.0f + justPitches[k % 7];
        EXPECT_NEAR(semitonesOf(octave.notes[k], true), expected, 1.0e-3f) << "note " << k;
    }
    EXPECT_EQ(undoManager().getUndoDescription(), "PasteTuneOct");
    // Restoring octave 4 and then finding no difference shows the import touched nothing else.
    library().getTuneOctData(4) = before.getTuneOctData(4);
    EXPECT_EQ(firstDifference(library(), before), "") << "nothing else changes";
}

TEST_F(ScalaImport, EqualTemperamentFromTheWildGivesWholeSemitones)
{
    // LF, CRLF, and a file with no comment after the count, a pitch with a trailing point, text
    // after a value and a 2/1 period must all read alike.
    const std::string variants[] = {
        equalScale(),
        juce::String(equalScale()).replace("\n", "\r\n").toStdString(),
        "! no comment line after the count\nTwelve\n12\n100.0\n200.\n300.0\n400.0\n500.0 fourth\n600.0\n700.0\n"
        "800.0\n900.0\n1000.0\n1100.0\n2/1\n",
    };
    for (const auto& text : variants)
    {
        x58316_data::selectedTuningIndex = 6;
        ASSERT_EQ(import(text), ReadError::noError);
        for (int key = 0; key < 128; ++key)
        {
            const auto& note = library().getTuneScaleData(0).notes[key];
            EXPECT_EQ(note.note, key);
            // No fraction on any key.
            EXPECT_EQ(note.centH + note.centL, 0) << "key " << key;
        }
        x58316_data::selectedTuningIndex = 0;
        ASSERT_EQ(import(text), ReadError::noError);
        for (int k = 0; k < 12; ++k)
            EXPECT_EQ(library().getTuneOctData(0).notes[k].note, k);
    }
}

TEST_F(ScalaImport, AFailedImportChangesNothing)
{
    // A tuning edited before, so that there is history to keep.
    x58316_data::selectedTuningIndex = 6 + 1;
    ASSERT_EQ(import(justScale), ReadError::noError);
    // The map names degree 12, which a twelve-degree scale lacks, so the last two cases below must
    // fail.
    ASSERT_EQ(readMap(mapText(12, 60, 69, "440.0", 12, "0\n1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n12\n")), ReadError::noError);

    const struct
    {
        const char* description;
        uint8_t selectedTuningIndex;
        std::string text;
    } cases[] = {
        { "a scale missing a pitch", 7, "x\n12\n100.0\n200.0\n" },
        { "a malformed pitch", 7, "x\n2\n1.2.3\n1200.0\n" },
        { "a map degree the scale lacks, user scale", 7, equalScale() },
        { "a map degree the scale lacks, user octave", 2, equalScale() },
    };
    // A fill pattern in the octave edit buffer, so any write to it during a failed import shows up
    // in the comparison.
    std::memset(x58316_data::editTuneOctNotes, 0x11, sizeof(x58316_data::editTuneOctNotes));
    for (const auto& c : cases)
    {
        x58316_data::selectedTuningIndex = c.selectedTuningIndex;
        const auto before = snapshot();
        EXPECT_EQ(import(c.text), ReadError::failedToImportScalaData) << c.description;
        expectUnchanged(before, c.description);
    }

    const auto before = snapshot();
    // A missing file and a folder both fail at opening, before anything is read.
    EXPECT_EQ(ScalaDataImporter({ false, 0 }).read(folder.getFile("missing.scl")), ReadError::openFile);
    EXPECT_EQ(ScalaDataImporter({ false, 0 }).read(folder.getFolder()), ReadError::openFile);
    expectUnchanged(before, "unopenable files");
}

TEST_F(ScalaImport, AKeyboardMapStaysInEffectForLaterImports)
{
    // Five keys per period from key 62 on, playing degrees 0, 2, 4, 7, 9 of
    // a twelve-degree scale; key 66 at 440 Hz shifts everything 3 semitones
    // up. The period count starts at 60 positions below the middle note.
    ASSERT_EQ(readMap(mapText(5, 62, 66, "440", 12, "0\n2\n4\n7\n9\n")), ReadError::noError);
    const int degrees[5] = { 0, 2, 4, 7, 9 };
    // Positions count from 60 below the middle note and are divided into periods by rounding down;
    // key 10 is position 8, period 1, degree 7: 12 + 7 + 3 = 22.
    const auto expectedPitch = [&](int key) {
        const int position = key - 62 + 60;
        const int octave = position >= 0 ? position / 5 : -((-position + 4) / 5);
        const int index = position - octave * 5;
        return juce::jlimit(0.0f, 127.49f, (float) (octave * 12 + degrees[index]) + 3.0f);
    };

    // Two imports into user scales 3 and 4 show the map outlives the first import.
    for (int round = 0; round < 2; ++round)
    {
        x58316_data::selectedTuningIndex = 6 + 3 + round;
        ASSERT_EQ(import(equalScale()), ReadError::noError);
        for (int key = 0; key < 128; ++key)
            EXPECT_NEAR(semitonesOf(library().getTuneScaleData(3 + round).notes[key], false), expectedPitch(key), 1.0e-3f)
                << "round " << round << ", key " << key;
        EXPECT_EQ(x58316_file::tuneMapSize, 5);
    }

    // A scale of another count does not fit the map: laid out in order, and
    // the map is cleared.
    x58316_data::selectedTuningIndex = 6;
    // The just scale has 7 degrees against the map's 12, so it is laid out linearly; key 7 is one
    // period up at 12 semitones, and the map returns to size 0 and middle note 60.
    ASSERT_EQ(import(justScale), ReadError::noError);
    EXPECT_NEAR(semitonesOf(library().getTuneScaleData(0).notes[7], false), 12.0f, 1.0e-3f);
    EXPECT_EQ(x58316_file::tuneMapSize, 0);
    EXPECT_EQ(x58316_file::tuneMapMiddleNote, 60);
}

TEST_F(ScalaImport, ATuneOfTheInstrumentIsQueuedWhileLiveTransmissionIsOn)
{
    x58316_data::tuningLiveTransmitEnabled = 1;
    x58316_data::selectedTuningIndex = 6 + 5;
    // With live transmission on, the last queued scale must carry user scale 5's 384 note bytes.
    ASSERT_EQ(import(justScale), ReadError::noError);
    ASSERT_FALSE(handOvers.scales.empty());
    EXPECT_EQ(std::memcmp(handOvers.scales.back().notes, library().getTuneScaleData(5).notes, 384), 0);
}

TEST_F(ScalaImport, ExportedFilesAreExactAndImportBackWithinACent)
{
    // User scale 1 becomes whole semitones 0 to 127, and its hash is refreshed so it stays
    // consistent.
    auto& scale = library().getTuneScaleData(1);
    for (int i = 0; i < 128; ++i)
        scale.notes[i] = { (uint8_t) i, 0, 0 };
    scale.updateHash();
    x58316_data::selectedTuningIndex = 6 + 1;

    const auto scl = folder.getFile("Equal.scl");
    ASSERT_EQ(x58316_file::ScaleScalaFileWriter(scale).write(scl), file::WriteError::noError);
    // Expected export: header lines, count 128, pitch k as k * 100 cents with six decimals, the
    // last pitch being the 12800-cent period, then an offset comment.
    std::string expected = "! Equal.scl\r\n!\r\n Export solvarine Vivavazuv juce::File\r\n128\r\n!\r\n";
    for (int k = 1; k <= 127; ++k)
        expected += " " + std::to_string(k * 100) + ".000000\r\n";
    expected += " 12800.000000\r\n! Offset:0.000000\r\n";
    EXPECT_EQ(testsupport::readBytes(scl), expected);
    EXPECT_EQ(x58316_file::scaleExportOffset, 0.0f);

    // An octave whose note 0 lies 12 semitones low: the map names key 81.
    auto& octave = library().getTuneOctData(5);
    const TuneNote notes[12] = { { 0x74, 0, 0 }, { 0x75, 10, 3 }, { 0x76, 64, 0 }, { 0x78, 1, 1 },
                                 { 0x7f, 127, 0 }, { 0, 0, 0 }, { 3, 12, 12 }, { 5, 100, 100 },
                                 { 8, 0, 0 }, { 9, 90, 9 }, { 10, 10, 10 }, { 11, 127, 127 } };
    std::copy(std::begin(notes), std::end(notes), octave.notes);
    octave.updateHash();
    x58316_data::selectedTuningIndex = 5;

    const auto octScl = folder.getFile("Octave.scl");
    const auto octKbm = folder.getFile("Octave.kbm");
    x58316_file::OctScalaFileWriter octaveWriter(octave);
    ASSERT_EQ(octaveWriter.write(octScl), file::WriteError::noError);
    // The -1200-cent export offset is the 12 semitones by which note 0 lies low.
    EXPECT_EQ(x58316_file::octExportOffset, -1200.0f);
    ASSERT_EQ(octaveWriter.writeKeyboardMap(octKbm), file::WriteError::noError);
    EXPECT_TRUE(juce::String(testsupport::readBytes(octKbm)).startsWith(
        "! Octave.kbm\r\n! Export solvarine Vivavazuv juce::File\r\n! Size of map:\r\n12\r\n"));
    EXPECT_TRUE(juce::String(testsupport::readBytes(octKbm)).contains(
        "! Reference note for which frequency is given:\r\n 81\r\n"));

    // Back into another octave through the exported map.
    ASSERT_EQ(x58316_file::readTuneMapFile(octKbm), ReadError::noError);
    EXPECT_EQ(x58316_file::tuneMapFileName, "Octave.kbm");
    // Imports into user octave 0, the one checked below.
    ASSERT_EQ(ScalaDataImporter({ true, 0 }).read(octScl), ReadError::noError);
    for (int k = 0; k < 12; ++k)
        EXPECT_NEAR(x58316_file::ScalaExportText::centsOf(library().getTuneOctData(0).notes[k], true),
                    x58316_file::ScalaExportText::centsOf(notes[k], true), 1)
            << "note " << k;
}
