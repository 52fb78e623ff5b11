/*
 * Tests that the preset writer and reader agree and that the reader handles altered input. Presets
 * built from fixture programs are written to a temporary folder and read back, or their archive
 * entries are unpacked, edited and repacked with writeZip before the reader sees them. findEntry
 * picks the entry to replace, and makePreset supplies information values that need escaping. The
 * fixture's writePreset writes a preset and records a failure if the writer reports an error. The
 * later tests pin down what the reader leaves in its target after a failure and after partial
 * input.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/PresetData.h"
#include "file/MemoryBasedZipBuilder.h"
#include "file/MemoryBasedZipUncompressor.h"
#include "file/PresetFileReader.h"
#include "file/PresetFileWriter.h"
#include "file/ProgramFileWriter.h"
#include "LibraryFileFixtures.h"
#include "support/HandBuiltZip.h"
#include "support/TemporaryFolder.h"

using file::ReadError;
using libraryfixtures::Entries;
using libraryfixtures::entriesOf;
using file::WriteError;
using x58316_data::PresetData;
using x58316_data::ProgramData;

namespace
{
// Rebuilds an archive from the entries in their given order, so a test can write back an edited or
// shortened list. A failed build records a fatal failure but returns only from this helper,
// leaving the file unwritten.
void writeZip(const juce::File& file, const Entries& entries)
{
    MemoryBasedZipBuilder builder;
    for (const auto& entry : entries)
        builder.addEntry(juce::String::fromUTF8(entry.name.c_str()), testsupport::toBlock(entry.bytes));
    juce::MemoryOutputStream out;
    ASSERT_TRUE(builder.writeToStream(out));
    testsupport::writeBytes(file, testsupport::toBytes(out.getMemoryBlock()));
}

// Returns a pointer into the vector so the caller can overwrite that entry's bytes in place. The
// first entry with the name wins, and the result is null when no entry matches. Callers
// dereference the result directly, relying on the writer having produced the entry.
std::string* findEntry(Entries& entries, const std::string& name)
{
    for (auto& entry : entries)
        if (entry.name == name)
            return &entry.bytes;
    return nullptr;
}

std::unique_ptr<PresetData> makePreset()
{
    auto preset = std::make_unique<PresetData>();
    for (int i = 0; i < PresetData::numPrograms; ++i)
        preset->getProgramData(i) = libraryfixtures::makeProgram(i);
    auto& information = preset->information;
    information.dataID = "Maker-Preset-0007";
    information.name = "Sounds <one> & \"two\"";
    information.author = "";
    information.version = 3;
    information.numOfProg = 100;
    information.date = "2023/11/05";
    information.prefix = "M";
    information.copyright = juce::String::fromUTF8("\xC2\xA9 Maker");
    return preset;
}

// A preset information document of the given body, as the writer would
// frame it.
std::string informationDocument(const std::string& root, const std::string& children)
{
    // Lines end in CRLF, and a blank line follows the declaration. Children are inserted verbatim,
    // so cases can pass unindented or single-line bodies.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<" + root + ">\r\n" + children + "</" + root + ">\r\n";
}

class PresetFile : public testing::Test
{
protected:
    // Every call with the default name writes to the same path, overwriting the previous file. The
    // check is non-fatal, so the file is returned even if the write failed.
    juce::File writePreset(const PresetData& preset, const juce::String& name = "preset.qarnpreset")
    {
        const auto file = folder.getFile(name);
        EXPECT_EQ(x58316_file::PresetFileWriter(preset).write(file), WriteError::noError);
        return file;
    }

    testsupport::TemporaryFolder folder;
};
} // namespace

TEST_F(PresetFile, RoundTripsProgramsAndInformation)
{
    const auto preset = makePreset();
    const auto file = writePreset(*preset);

    auto read = std::make_unique<PresetData>();
    ASSERT_EQ(x58316_file::PresetFileReader(*read).read(file), ReadError::noError);
    for (int i = 0; i < PresetData::numPrograms; ++i)
    {
        SCOPED_TRACE("program " + std::to_string(i));
        libraryfixtures::expectSameProgram(read->getProgramData(i), preset->getProgramData(i));
    }
    const auto& information = read->information;
    EXPECT_EQ(information.dataID, preset->information.dataID);
    EXPECT_EQ(information.name, preset->information.name);
    EXPECT_EQ(information.author, "");
    EXPECT_EQ(information.version, 3);
    EXPECT_EQ(information.numOfProg, 100);
    EXPECT_EQ(information.date, "2023/11/05");
    EXPECT_EQ(information.prefix, "M");
    EXPECT_EQ(information.copyright, preset->information.copyright);
}

// The expected count of 202 is one information document, two entries for each of the 100 programs,
// and the manifest. Program k's bin is at index 1+2k and its info at 2+2k, so program 99's info
// lands at index 200.
TEST_F(PresetFile, ArchiveHoldsTheInformationFirstAndTheManifestLast)
{
    const auto entries = entriesOf(writePreset(*makePreset()));
    ASSERT_EQ(entries.size(), 202u);
    EXPECT_EQ(entries.front().name, "PresetInformation.xml");
    EXPECT_EQ(entries[1].name, "Prog_000.prog_bin");
    EXPECT_EQ(entries[200].name, "Prog_099.prog_info");
    EXPECT_EQ(entries.back().name, "FileInformation.xml");

    // The framework writes characters beyond ASCII as character references.
    EXPECT_EQ(entries.front().bytes,
              informationDocument("solvarine_Preset", "  <DataID>Maker-Preset-0007</DataID>\r\n"
                                                      "  <Name>Sounds &lt;one&gt; &amp; &quot;two&quot;</Name>\r\n"
                                                      "  <Author></Author>\r\n"
                                                      "  <Version>3</Version>\r\n"
                                                      "  <NumOfProg>100</NumOfProg>\r\n"
                                                      "  <Date>2023/11/05</Date>\r\n"
                                                      "  <Prefix>M</Prefix>\r\n"
                                                      "  <Copyright>&#169; Maker</Copyright>\r\n"));

    // The manifest reports zero tune scale data, writes no element for it, and lists the
    // information document before the program data.
    const auto& manifest = entries.back().bytes;
    EXPECT_NE(manifest.find("NumProgramData=\"100\" NumPresetInformation=\"1\" NumTuneScaleData=\"0\""),
              std::string::npos);
    EXPECT_NE(manifest.find("<PresetInformation>\r\n      <File>PresetInformation.xml</File>\r\n"
                            "    </PresetInformation>\r\n    <ProgramData>"),
              std::string::npos);
    EXPECT_EQ(manifest.find("TuneScaleData>"), std::string::npos);
}

// Each case replaces only the information document. The version is read from its leading digits:
// "2b" gives 2, "-4" gives -4 and "v2" gives 0. NumOfProg defaults to 100 when absent and accepts
// a leading space. Tag names match regardless of letter case, and an absent Name reads as empty.
TEST_F(PresetFile, InformationFieldsReadAsTheFormatAllows)
{
    struct Case
    {
        const char* description;
        std::string document;
        int version;
        int numOfProg;
        juce::String name;
    };
    const Case cases[] = {
        { "no NumOfProg and no Version", informationDocument("solvarine_Preset", "<Name>A</Name>"), 0, 100, "A" },
        { "a version with a letter after its digit",
          informationDocument("solvarine_Preset", "<Version>2b</Version><NumOfProg> 80</NumOfProg>"), 2, 80, "" },
        { "tags in other letter case", informationDocument("SOLVARINE_PRESET", "<name>B</name><VERSION>-4</VERSION>"),
          -4, 100, "B" },
        { "a version without digits", informationDocument("solvarine_Preset", "<Version>v2</Version>"), 0, 100, "" },
    };
    for (const auto& c : cases)
    {
        // A fresh archive is built for each case, and it overwrites the same edited file every
        // iteration.
        auto entries = entriesOf(writePreset(*makePreset()));
        *findEntry(entries, "PresetInformation.xml") = c.document;
        const auto file = folder.getFile("edited.qarnpreset");
        writeZip(file, entries);

        auto read = std::make_unique<PresetData>();
        ASSERT_EQ(x58316_file::PresetFileReader(*read).read(file), ReadError::noError) << c.description;
        EXPECT_EQ(read->information.version, c.version) << c.description;
        EXPECT_EQ(read->information.numOfProg, c.numOfProg) << c.description;
        EXPECT_EQ(read->information.name, c.name) << c.description;
        // No case supplies a DataID, so it must read as empty.
        EXPECT_TRUE(read->information.dataID.isEmpty()) << c.description;
    }
}

// A single target, copied from the original, is reused across three failing reads. Each later
// check therefore also confirms that the earlier failures left the data ID and program 42
// unchanged.
TEST_F(PresetFile, BadFilesLeaveTheTargetAsTheFormatSays)
{
    const auto original = makePreset();
    const auto expectUntouched = [&](const PresetData& target, const char* description) {
        EXPECT_EQ(target.information.dataID, original->information.dataID) << description;
        EXPECT_EQ(target.getProgramData(42).hash, original->getProgramData(42).hash) << description;
    };

    // Not ours at all, and an information document we refuse.
    const auto garbage = folder.getFile("garbage.qarnpreset");
    garbage.replaceWithText("not a zip archive");
    auto target = std::make_unique<PresetData>(*original);
    EXPECT_EQ(x58316_file::PresetFileReader(*target).read(garbage), ReadError::failedToUncompressZipFile);
    expectUntouched(*target, "garbage");

    auto entries = entriesOf(writePreset(*original));
    *findEntry(entries, "PresetInformation.xml") = informationDocument("solvarine_ProgramInformation", "");
    const auto wrongRoot = folder.getFile("wrong-root.qarnpreset");
    writeZip(wrongRoot, entries);
    EXPECT_EQ(x58316_file::PresetFileReader(*target).read(wrongRoot), ReadError::failedToReadPresetInformation);
    expectUntouched(*target, "wrong root");

    // The information document is the first entry, as the archive-order test shows. Erasing it
    // leaves the manifest still listing a file that is now absent.
    entries.erase(entries.begin());
    const auto missingEntry = folder.getFile("missing-entry.qarnpreset");
    writeZip(missingEntry, entries);
    EXPECT_EQ(x58316_file::PresetFileReader(*target).read(missingEntry), ReadError::failedToReadPresetInformation);
    expectUntouched(*target, "listed but missing");
}

// A program file has no preset information. Unlike the failures above, the reader resets the whole
// target rather than leaving it as it was. Every program returns to a default ProgramData, and the
// information fields return to empty, zero, and NumOfProg 100.
TEST_F(PresetFile, AFileWithoutPresetInformationLeavesTheTargetReset)
{
    const auto program = folder.getFile("program.qarnprog");
    ASSERT_EQ(x58316_file::ProgramFileWriter(libraryfixtures::makeProgram(5)).write(program), WriteError::noError);

    auto target = makePreset();
    EXPECT_EQ(x58316_file::PresetFileReader(*target).read(program), ReadError::presetInformationMissing);
    const ProgramData initial;
    for (int i = 0; i < PresetData::numPrograms; ++i)
    {
        EXPECT_EQ(std::memcmp(target->getProgramData(i).image, initial.image, ProgramData::imageSize), 0) << i;
        EXPECT_EQ(target->getProgramData(i).hash, initial.hash) << i;
    }
    EXPECT_TRUE(target->information.dataID.isEmpty());
    EXPECT_TRUE(target->information.name.isEmpty());
    EXPECT_EQ(target->information.version, 0);
    EXPECT_EQ(target->information.numOfProg, 100);
}

TEST_F(PresetFile, AFileOfEightyProgramsFillsTheFirstEighty)
{
    auto entries = entriesOf(writePreset(*makePreset()));
    auto& manifest = *findEntry(entries, "FileInformation.xml");
    // Drop the manifest's program elements 80 to 99.
    const auto cut = manifest.find("<ProgramData>\r\n      <Information>Prog_080");
    const auto end = manifest.find("</Contents>");
    ASSERT_NE(cut, std::string::npos);
    manifest = manifest.substr(0, cut) + manifest.substr(end);
    const auto file = folder.getFile("eighty.qarnpreset");
    writeZip(file, entries);

    auto target = std::make_unique<PresetData>();
    // Preloading slot 90 with different data shows that the reader clears slots beyond the listed
    // count rather than leaving their old contents.
    target->getProgramData(90) = libraryfixtures::makeProgram(77);
    ASSERT_EQ(x58316_file::PresetFileReader(*target).read(file), ReadError::noError);
    libraryfixtures::expectSameProgram(target->getProgramData(79), libraryfixtures::makeProgram(79));
    const ProgramData initial;
    EXPECT_EQ(target->getProgramData(80).hash, initial.hash);
    EXPECT_EQ(target->getProgramData(90).hash, initial.hash);
    EXPECT_EQ(target->getProgramData(99).hash, initial.hash);
}
