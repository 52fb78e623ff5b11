/*
 * Exercises the Scala export: ScalaExportText turns tune notes into cents, scale text and
 * keyboard-map text, and TextScalaFileWriter writes the result to .scl and .kbm files. scaleText
 * reports the cents of note 0 through its offset argument, and keyboardMapText takes that offset
 * to put note 0 back at its pitch, so the two calls go in that order. One test reads the exported
 * text back through ScalaScale, TuneMap and ScalaTuning and checks that each note lands within a
 * cent of where it started. The last tests check the file header line, that the target is
 * replaced, and that failures leave it untouched.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/TuneOctData.h"
#include "data/TuneScaleData.h"
#include "file/ScalaExportText.h"
#include "file/ScalaScale.h"
#include "file/ScalaTuning.h"
#include "file/TextScalaFileWriter.h"
#include "file/TuneMap.h"
#include "support/FolderEntries.h"
#include "support/HandBuiltZip.h"
#include "support/TemporaryFolder.h"

using x58316_data::TuneNote;
using x58316_file::ScalaExportText;

namespace
{
std::string text(const juce::MemoryBlock& block)
{
    return testsupport::toBytes(block);
}

// Builds the keyboard map the export is expected to produce: every MIDI note 0 to 127 is retuned,
// middle note 60 holds degree 0, and the formal octave is numKeys. Each degree maps to its own
// key, so only the reference note and its frequency change between cases.
std::string expectedMapText(int numKeys, int referenceNote, const std::string& frequency)
{
    std::string t = "! Export solvarine Vivavazuv juce::File\r\n"
                    "! Size of map:\r\n" + std::to_string(numKeys) + "\r\n"
                    "! First MIDI note number to retune:\r\n0\r\n"
                    "! Last MIDI note number to retune:\r\n127\r\n"
                    "! Middle note where scale degree 0 is mapped to:\r\n60\r\n"
                    "! Reference note for which frequency is given:\r\n"
                    " " + std::to_string(referenceNote) + "\r\n"
                    "! Frequency to tune the above note to (floating point e,g 440.0):\r\n"
                    " " + frequency + "\r\n"
                    "! Scale degree to consider as formal octave:\r\n" + std::to_string(numKeys) + "\r\n"
                    "! Mapping.\r\n";
    for (int key = 0; key < numKeys; ++key)
        t += " " + std::to_string(key) + "\r\n";
    return t;
}
} // namespace

TEST(ScalaExport, CentsOfNotesRoundToNearest)
{
    struct Case
    {
        TuneNote note;
        bool isOctaveNote;
        int cents;
    };
    // The cases show a note's pitch as note plus (centH * 128 + centL) / 16384 semitone, rounded
    // to the nearest cent. For octave notes, the note byte counts as signed seven bits: 0x74 is
    // -12 semitones and 0x40 is -64, while the same 0x74 in a scale is 116.
    const Case cases[] = {
        { { 0, 0, 0 }, false, 0 },
        { { 60, 0, 0 }, false, 6000 },
        { { 0, 64, 0 }, false, 50 },       // 8192 / 16384 semitone
        { { 0, 0, 81 }, false, 0 },        // 81 * 100 / 16384 = 0.494
        { { 0, 0, 82 }, false, 1 },        // 0.500
        { { 127, 127, 127 }, false, 12800 }, // 12700 + 99.99
        { { 0x74, 0, 0 }, true, -1200 },
        { { 0x7f, 64, 0 }, true, -50 },
        { { 0x40, 0, 0 }, true, -6400 },
        { { 0x3f, 0, 0 }, true, 6300 },
        { { 0x74, 0, 0 }, false, 11600 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScalaExportText::centsOf(c.note, c.isOctaveNote), c.cents)
            << (int) c.note.note << " " << (int) c.note.centH << " " << (int) c.note.centL;
}

TEST(ScalaExport, EqualTemperedScaleTextIsExact)
{
    x58316_data::TuneScaleData scale;
    // Starts at -1 so that the check below proves scaleText wrote the offset and did not just
    // leave it.
    float offset = -1.0f;
    const auto written = ScalaExportText::scaleText(scale.notes, 128, false, offset);

    // Note 0 sits at 0 cents, so nothing is subtracted. The 127 degrees are written as k * 100
    // cents, and the last one, 12800, closes the scale.
    std::string expected = "!\r\n Export solvarine Vivavazuv juce::File\r\n128\r\n!\r\n";
    for (int k = 1; k <= 127; ++k)
        expected += " " + std::to_string(k * 100) + ".000000\r\n";
    expected += " 12800.000000\r\n! Offset:0.000000\r\n";
    EXPECT_EQ(text(written), expected);
    EXPECT_EQ(offset, 0.0f);

    // With no offset, the reference note stays at 69 and 440 Hz.
    EXPECT_EQ(text(ScalaExportText::keyboardMapText(offset, 128)), expectedMapText(128, 69, "440.000000"));
}

TEST(ScalaExport, OctaveWithAnOffsetIsWrittenRelativeToNoteZero)
{
    x58316_data::TuneOctData octave;
    octave.notes[0] = { 0, 64, 0 }; // 50 cents
    octave.notes[5] = { 0x7f, 0, 0 }; // -100 cents
    float offset = 0.0f;
    // Note 0 sits at 50 cents, so the offset is 50, and every degree is written relative to it.
    // Degree 5 at -100 cents becomes -150, the others become k * 100 - 50, and the octave stays at
    // 1200.
    const auto written = ScalaExportText::scaleText(octave.notes, 12, true, offset);

    std::string expected = "!\r\n Export solvarine Vivavazuv juce::File\r\n12\r\n!\r\n";
    for (int k = 1; k <= 11; ++k)
        expected += (k == 5 ? std::string(" -150") : " " + std::to_string(k * 100 - 50)) + ".000000\r\n";
    expected += " 1200.000000\r\n! Offset:50.000000\r\n";
    EXPECT_EQ(text(written), expected);
    EXPECT_EQ(offset, 50.0f);
}

TEST(ScalaExport, KeyboardMapPutsNoteZeroBackAtItsPitch)
{
    // Frequencies 440 * 2^((s - t) / 12) in single precision, computed
    // outside this code.
    struct Case
    {
        float offsetCents;
        int numKeys;
        int referenceNote;
        const char* frequency;
    };
    // In these cases the offset's whole semitones move the reference note and the rest goes into
    // the frequency. For example, -150 moves it one key up, to 70, leaving -50 cents: 440 * 2^(-50
    // / 1200) = 427.47. An offset of -1200 moves it twelve keys up, to 81, at exactly 440.
    const Case cases[] = {
        { 0.0f, 12, 69, "440.000000" },
        { 50.0f, 12, 69, "452.892975" },
        { -150.0f, 12, 70, "427.474060" },
        { -1200.0f, 12, 81, "440.000000" },
        { 6000.0f, 128, 9, "440.000000" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(text(ScalaExportText::keyboardMapText(c.offsetCents, c.numKeys)),
                  expectedMapText(c.numKeys, c.referenceNote, c.frequency))
            << c.offsetCents;
}

TEST(ScalaExport, ExportedScaleAndMapImportBackWithinACent)
{
    // An octave and a scale with uneven notes, note 0 away from its key.
    x58316_data::TuneOctData octave;
    const TuneNote octaveNotes[12] = { { 0x7e, 50, 3 }, { 0, 10, 0 }, { 1, 127, 127 }, { 3, 0, 1 },
                                       { 4, 33, 33 },   { 5, 64, 0 }, { 6, 1, 0 },     { 7, 90, 7 },
                                       { 8, 0, 0 },     { 9, 12, 34 }, { 10, 100, 0 }, { 12, 5, 5 } };
    std::copy(std::begin(octaveNotes), std::end(octaveNotes), octave.notes);

    x58316_data::TuneScaleData scale;
    for (int i = 0; i < 128; ++i)
        scale.notes[i] = { (uint8_t) (20 + i * 3 / 4), (uint8_t) ((i * 37) % 128), (uint8_t) ((i * 11) % 128) };

    // Exports the notes, prefixes each text with a name line as written files have, parses both
    // texts, and computes the notes again. The ASSERTs return from this lambda only, so a failed
    // parse leaves the caller's comparisons to fail too.
    const auto roundTrip = [](const TuneNote* notes, int numNotes, bool isOctave, TuneNote* imported) {
        float offset = 0.0f;
        const auto scl = "! exported.scl\r\n" + text(ScalaExportText::scaleText(notes, numNotes, isOctave, offset));
        const auto kbm = "! exported.kbm\r\n" + text(ScalaExportText::keyboardMapText(offset, numNotes));

        x58316_file::ScalaScale scalaScale;
        juce::MemoryInputStream sclInput(scl.data(), scl.size(), false);
        ASSERT_EQ(scalaScale.read(sclInput), file::ReadError::noError);
        x58316_file::TuneMap map;
        map.clear();
        juce::MemoryInputStream kbmInput(kbm.data(), kbm.size(), false);
        ASSERT_EQ(map.read(kbmInput), file::ReadError::noError);

        // The 12-note and 128-note readers take fixed-size arrays, so the plain buffer is viewed
        // as one of the size that matches.
        if (isOctave)
            ASSERT_EQ(x58316_file::ScalaTuning::computeUserOctaveNotes(
                          scalaScale, map, *reinterpret_cast<TuneNote(*)[12]>(imported)),
                      file::ReadError::noError);
        else
            ASSERT_EQ(x58316_file::ScalaTuning::computeUserScaleNotes(
                          scalaScale, map, *reinterpret_cast<TuneNote(*)[128]>(imported)),
                      file::ReadError::noError);
    };

    TuneNote importedOctave[12];
    roundTrip(octave.notes, 12, true, importedOctave);
    // A tolerance of one cent allows for rounding each side to whole cents and for the
    // single-precision frequency in the map.
    for (int k = 0; k < 12; ++k)
        EXPECT_NEAR(ScalaExportText::centsOf(importedOctave[k], true), ScalaExportText::centsOf(octave.notes[k], true),
                    1)
            << "octave note " << k;

    TuneNote importedScale[128];
    roundTrip(scale.notes, 128, false, importedScale);
    for (int i = 0; i < 128; ++i)
        EXPECT_NEAR(ScalaExportText::centsOf(importedScale[i], false), ScalaExportText::centsOf(scale.notes[i], false),
                    1)
            << "scale note " << i;
}

TEST(ScalaExport, TextFilesStartWithTheirNameAndReplaceTheTarget)
{
    testsupport::TemporaryFolder folder;
    const auto target = folder.getFile("My Tuning.scl");
    target.replaceWithText("old");

    const std::string body(5000, 'a'); // more than two pieces
    x58316_file::TextScalaFileWriter writer;
    writer.addScalaDataEntry("ScalaS.ScalaS_bin", testsupport::toBlock(body));
    writer.addMapDataEntry("ScalaS.MapS_bin", testsupport::toBlock("map\r\n"));
    // The writer starts the file with "! " and the target's file name before the added body.
    ASSERT_EQ(writer.writeScalaFile(target), file::WriteError::noError);
    EXPECT_EQ(testsupport::readBytes(target), "! My Tuning.scl\r\n" + body);

    const auto map = folder.getFile("My Tuning.kbm");
    ASSERT_EQ(writer.writeMapFile(map), file::WriteError::noError);
    EXPECT_EQ(testsupport::readBytes(map), "! My Tuning.kbm\r\nmap\r\n");
    // Exactly the two written files are left, so nothing written along the way stays in the
    // folder.
    EXPECT_EQ(testsupport::countEntries(folder.getFolder()), 2);
}

TEST(ScalaExport, TextFileFailuresLeaveTheTargetAlone)
{
    testsupport::TemporaryFolder folder;
    x58316_file::TextScalaFileWriter writer;
    writer.addScalaDataEntry("ScalaO.ScalaO_bin", testsupport::toBlock("text"));

    const auto readOnly = folder.getFile("locked.scl");
    readOnly.replaceWithText("keep");
    readOnly.setReadOnly(true);
    // A read-only target is reported as deleteFile, and its old text must survive.
    EXPECT_EQ(writer.writeScalaFile(readOnly), file::WriteError::deleteFile);
    EXPECT_EQ(readOnly.loadFileAsString(), "keep");
    readOnly.setReadOnly(false);

    const auto aFolder = folder.getFile("folder.scl");
    aFolder.createDirectory();
    // A folder in the target's place also gives deleteFile and is not removed.
    EXPECT_EQ(writer.writeScalaFile(aFolder), file::WriteError::deleteFile);
    EXPECT_TRUE(aFolder.isDirectory());

    // When the parent folder does not exist, the write fails at opening, before anything is there
    // to replace.
    EXPECT_EQ(writer.writeScalaFile(folder.getFile("missing").getChildFile("a.scl")), file::WriteError::openFile);
}
