/*
 * Feeds keyboard-map texts to TuneMap::read through a memory stream. It checks the fields the read
 * fills, the offset it derives from the reference note and frequency, how it wraps or clamps
 * numbers beyond their range, and which texts it refuses with failedToImportMapData. mapText lays
 * the fields out as lines labelled by ! comments in the order the format expects, and
 * identityMapping writes 0 to size - 1. The TuneMapStateTest fixture covers the shared map in
 * effect: clearTuneMap resets it around each test, and the tests expect readTuneMapFile to change
 * it only when a read succeeds.
 */
#include <gtest/gtest.h>

#include <string>

#include "file/TuneMap.h"
#include "file/TuneMapState.h"
#include "support/TemporaryFolder.h"

using file::ReadError;
using x58316_file::TuneMap;

namespace
{
std::string mapText(const std::string& size, const std::string& middle, const std::string& reference,
                    const std::string& frequency, const std::string& octaveDegree, const std::string& mapping)
{
    // First and last note are fixed at 0 and 127, so only the other fields vary. An empty argument
    // leaves a blank line where that field belongs.
    return "! Keyboard map\n!\n! Size of map:\n" + size + "\n! First MIDI note number to retune:\n0\n"
           "! Last MIDI note number to retune:\n127\n! Middle note where the first entry is mapped to:\n" + middle
           + "\n! Reference note for which frequency is given:\n" + reference
           + "\n! Frequency to tune the above note to (floating point e.g. 440.0):\n" + frequency
           + "\n! Scale degree to consider as formal octave:\n" + octaveDegree + "\n! Mapping.\n" + mapping;
}

// lineEnd lets a test end each entry with something other than a bare line feed.
std::string identityMapping(int size, const std::string& lineEnd = "\n")
{
    std::string text;
    for (int i = 0; i < size; ++i)
        text += std::to_string(i) + lineEnd;
    return text;
}

ReadError readMap(const std::string& text, TuneMap& map)
{
    // The stream is told not to copy, so text must outlive the read; it does, since both live for
    // this call.
    juce::MemoryInputStream input(text.data(), text.size(), false);
    return map.read(input);
}

void expectSameMap(const TuneMap& a, const TuneMap& b)
{
    // Compares every field and all numEntries entries, not only those below size, so a failed read
    // that touched any entry shows up.
    EXPECT_EQ(a.size, b.size);
    EXPECT_EQ(a.firstNote, b.firstNote);
    EXPECT_EQ(a.lastNote, b.lastNote);
    EXPECT_EQ(a.middleNote, b.middleNote);
    EXPECT_EQ(a.referenceNote, b.referenceNote);
    EXPECT_EQ(a.frequency, b.frequency);
    EXPECT_EQ(a.octaveDegree, b.octaveDegree);
    EXPECT_EQ(a.offset, b.offset);
    EXPECT_EQ(a.fileName, b.fileName);
    for (int i = 0; i < TuneMap::numEntries; ++i)
        EXPECT_EQ(a.entries[i], b.entries[i]) << "entry " << i;
}
} // namespace

TEST(TuneMap, ReadsAKeyboardMapWithCommentsAndCrlf)
{
    auto text = mapText("12", "60", "69", "440.0", "12", identityMapping(12));
    // Replaces every line end, including those after the mapping entries and the last one.
    text = juce::String(text).replace("\n", "\r\n").toStdString();

    TuneMap map;
    ASSERT_EQ(readMap(text, map), ReadError::noError);
    EXPECT_EQ(map.size, 12);
    EXPECT_EQ(map.firstNote, 0);
    EXPECT_EQ(map.lastNote, 127);
    EXPECT_EQ(map.middleNote, 60);
    EXPECT_EQ(map.referenceNote, 69);
    EXPECT_EQ(map.frequency, 440.0f);
    EXPECT_EQ(map.octaveDegree, 12);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(map.entries[i], i);
    // Reference note 69 at 440 Hz gives an offset of 0.
    EXPECT_EQ(map.offset, 0.0f);
}

// Worked cases: 60 at 440 gives 69 - 60 + 0 = 9. -3 at 880 gives 72 + 12 = 84. 57 at 220 gives 12
// - 12 = 0. The last case puts a comment after each number on the same line, and it must be
// ignored.
TEST(TuneMap, OffsetComesFromTheReferenceNoteAndFrequency)
{
    struct Case
    {
        const char* reference;
        const char* frequency;
        float offset; // 69 - reference + 12 * log2(frequency / 440), computed outside this code
    };
    const Case cases[] = {
        { "69", "440", 0.0f },
        { "60", "440.0", 9.0f },
        { "60", "261.6255653", 0.0f },
        { "69", "452.8929841", 0.5f },
        { "-3", "880", 84.0f },
        { "57 ! A3", "220.0 ! Hz", 0.0f },
    };
    for (const auto& c : cases)
    {
        TuneMap map;
        ASSERT_EQ(readMap(mapText("12", "60", c.reference, c.frequency, "12", identityMapping(12)), map),
                  ReadError::noError)
            << c.reference << " " << c.frequency;
        // The tolerance covers the rounding of frequencies given to seven decimals.
        EXPECT_NEAR(map.offset, c.offset, 2.0e-4f) << c.reference << " " << c.frequency;
    }
}

TEST(TuneMap, FieldsTakeWhatTheFormatAllows)
{
    TuneMap map;
    // Fills every entry with a distinct value first, so it shows which entries a read writes and
    // which it leaves alone.
    for (int i = 0; i < TuneMap::numEntries; ++i)
        map.entries[i] = 1000 + i;

    // Note fields wrap at 256; mapping entries may share a line when
    // something other than a blank parts them, and may carry comments;
    // entries beyond the size keep their values.
    ASSERT_EQ(readMap(mapText("5", "300", "69", "440", "7", "4, 3 ! four and three\n\n 2\n1,0"), map),
              ReadError::noError);
    // 300 wraps at 256 to 44.
    EXPECT_EQ(map.middleNote, 300 - 256);
    EXPECT_EQ(map.octaveDegree, 7);
    EXPECT_EQ(map.entries[0], 4);
    EXPECT_EQ(map.entries[1], 3);
    EXPECT_EQ(map.entries[2], 2);
    EXPECT_EQ(map.entries[3], 1);
    EXPECT_EQ(map.entries[4], 0);
    // Entry 5 lies beyond size 5, so it keeps 1005 from before the read.
    EXPECT_EQ(map.entries[5], 1005);

    // Size 0: no map, entry 0 becomes 0.
    ASSERT_EQ(readMap(mapText("0", "60", "69", "440", "12", ""), map), ReadError::noError);
    EXPECT_EQ(map.size, 0);
    // Entry 1 still holds 3 from the earlier read: size 0 resets only entry 0.
    EXPECT_EQ(map.entries[0], 0);
    EXPECT_EQ(map.entries[1], 3);

    // Digit runs longer than any number are held at the largest int.
    ASSERT_EQ(readMap(mapText(std::string(30, '9'), "60", "69", "440", std::string(30, '9'), identityMapping(256)),
                      map),
              ReadError::noError);
    EXPECT_EQ(map.size, 2147483647);
    EXPECT_EQ(map.octaveDegree, 2147483647);
    EXPECT_EQ(map.entries[255], 255);
}

TEST(TuneMap, RefusesWhatItCannotUse)
{
    struct Case
    {
        const char* description;
        std::string text;
    };
    // An x, in either case, marks an unmapped key; this reader refuses it. A frequency of 0 and a
    // second decimal point are refused as well.
    const Case cases[] = {
        { "empty", "" },
        { "ends before the octave degree", mapText("12", "60", "69", "440.0", "", "") },
        { "a second point in the frequency", mapText("12", "60", "69", "440.0.0", "12", identityMapping(12)) },
        { "a frequency of 0", mapText("12", "60", "69", "0.0", "12", identityMapping(12)) },
        { "fewer entries than the size", mapText("12", "60", "69", "440", "12", identityMapping(11)) },
        { "an unmapped key", mapText("12", "60", "69", "440", "12", "0\nx\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n") },
        { "an unmapped key in capitals", mapText("3", "60", "69", "440", "3", "0\n1\nX\n") },
    };
    for (const auto& c : cases)
    {
        // A fresh map per case, so one case's partial read cannot affect the next.
        TuneMap map;
        EXPECT_EQ(readMap(c.text, map), ReadError::failedToImportMapData) << c.description;
    }
}

class TuneMapStateTest : public testing::Test
{
protected:
    // Resets the shared map both before and after, so a map read in one test does not carry into
    // the next.
    void SetUp() override { x58316_file::clearTuneMap(); }
    void TearDown() override { x58316_file::clearTuneMap(); }

    // Overwrites any earlier file of the same name, so each broken text replaces the one before.
    juce::File writeMap(const juce::String& name, const std::string& text)
    {
        const auto file = folder.getFile(name);
        file.replaceWithData(text.data(), text.size());
        return file;
    }

    testsupport::TemporaryFolder folder;
};

TEST_F(TuneMapStateTest, ClearSetsTheDefaults)
{
    // Entry 200 lies beyond the 128 notes clear resets, so the 77 set here must survive the clear.
    x58316_file::tuneMapEntries[200] = 77;
    x58316_file::clearTuneMap();
    EXPECT_EQ(x58316_file::tuneMapSize, 0);
    EXPECT_EQ(x58316_file::tuneMapFirstNote, 0);
    EXPECT_EQ(x58316_file::tuneMapLastNote, 127);
    EXPECT_EQ(x58316_file::tuneMapMiddleNote, 60);
    EXPECT_EQ(x58316_file::tuneMapReferenceNote, 69);
    EXPECT_EQ(x58316_file::tuneMapFrequency, 440.0f);
    EXPECT_EQ(x58316_file::tuneMapOctaveDegree, 12);
    EXPECT_EQ(x58316_file::tuneMapOffset, 0.0f);
    EXPECT_TRUE(x58316_file::tuneMapFileName.isEmpty());
    for (int i = 0; i < 128; ++i)
        EXPECT_EQ(x58316_file::tuneMapEntries[i], i);
    EXPECT_EQ(x58316_file::tuneMapEntries[200], 77);
}

TEST_F(TuneMapStateTest, AReadMapStaysInEffectWithItsFileName)
{
    const auto file = writeMap("shifted.kbm", mapText("7", "62", "60", "440", "7", identityMapping(7)));
    ASSERT_EQ(x58316_file::readTuneMapFile(file), ReadError::noError);
    EXPECT_EQ(x58316_file::tuneMapSize, 7);
    EXPECT_EQ(x58316_file::tuneMapMiddleNote, 62);
    EXPECT_EQ(x58316_file::tuneMapOctaveDegree, 7);
    // Reference note 60 at 440 Hz gives 69 - 60 = 9. The stored file name is the bare name, not
    // the path.
    EXPECT_EQ(x58316_file::tuneMapOffset, 9.0f);
    EXPECT_EQ(x58316_file::tuneMapFileName, "shifted.kbm");
}

TEST_F(TuneMapStateTest, AFailedReadLeavesTheMapInEffectAsItWas)
{
    ASSERT_EQ(x58316_file::readTuneMapFile(
                  writeMap("good.kbm", mapText("5", "61", "70", "466.16", "5", "4\n3\n2\n1\n0\n"))),
              ReadError::noError);
    // Snapshot of the map in effect after the good read; each failed read below is compared
    // against it.
    const auto before = x58316_file::getCurrentTuneMap();

    // Broken in three ways: an unmapped key before the size is reached, two decimal points in the
    // frequency, and a missing octave degree.
    const std::string broken[] = {
        mapText("12", "48", "57", "220", "12", "0\n1\nx\n"),
        mapText("12", "48", "57", "2.2.0", "12", identityMapping(12)),
        mapText("12", "48", "57", "220", "", ""),
    };
    for (const auto& text : broken)
    {
        EXPECT_EQ(x58316_file::readTuneMapFile(writeMap("broken.kbm", text)), ReadError::failedToImportMapData);
        expectSameMap(x58316_file::getCurrentTuneMap(), before);
    }

    // Both a missing file and a folder fail with openFile before any parsing.
    EXPECT_EQ(x58316_file::readTuneMapFile(folder.getFile("missing.kbm")), ReadError::openFile);
    EXPECT_EQ(x58316_file::readTuneMapFile(folder.getFolder()), ReadError::openFile);
    expectSameMap(x58316_file::getCurrentTuneMap(), before);
}
