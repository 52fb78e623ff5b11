/*
 * Builds byte images of the older voicing editor's library files with the olderEditor helpers,
 * writes each to a temporary file and runs VoicingEditorLibraryDataImporter on it. A file is a top
 * header followed by sections. The program set is a chunk labelled 8316PrgS that holds one chunk
 * per program. The tests check that the set is found in any section position, how text fields are
 * sized and decoded, which error each broken layout gives, and what stays in the target after a
 * failure. The last test drives VoicingEditorFileHeaderReaderWriter directly on single headers.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/LibraryData.h"
#include "file/VoicingEditorFileHeaderReaderWriter.h"
#include "file/VoicingEditorLibraryDataImporter.h"
#include "support/HandBuiltZip.h"
#include "support/OlderEditorLibraryFile.h"
#include "support/TemporaryFolder.h"

using file::ReadError;
using x58316_data::LibraryData;
using x58316_file::VoicingEditorLibraryDataImporter;

namespace
{
using namespace testsupport::olderEditor;

class VoicingEditorImport : public testing::Test
{
protected:
    // Each call replaces the previous file of the same name, then imports into the fixture's
    // library.
    ReadError import(const std::string& bytes)
    {
        const auto file = folder.getFile("library.qarne_all");
        testsupport::writeBytes(file, bytes);
        return VoicingEditorLibraryDataImporter(library).read(file);
    }

    void expectProgramImported(int index, const std::string& programmer, const std::string& comment)
    {
        // Checks the 448-byte image against programImage for that index, checks that hash equals
        // what updateHash computes from that image, and checks both texts.
        const auto& program = library.getProgramData(index);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(program.image), 448), programImage(index))
            << "program " << index;
        x58316_data::ProgramData expectedHash;
        std::memcpy(expectedHash.image, program.image, 448);
        expectedHash.updateHash();
        EXPECT_EQ(program.hash, expectedHash.hash);
        EXPECT_EQ(program.information.programmer.toStdString(), programmer) << "program " << index;
        EXPECT_EQ(program.information.comment.toStdString(), comment) << "program " << index;
    }

    void expectNoProgramImported()
    {
        // A fresh ProgramData's hash marks a slot the import did not touch; only hashes are
        // compared.
        const x58316_data::ProgramData initial;
        for (int i = 0; i < LibraryData::numPrograms; ++i)
            EXPECT_EQ(library.getProgramData(i).hash, initial.hash) << "program " << i;
    }

    testsupport::TemporaryFolder folder;
    LibraryData library;
};
} // namespace

TEST_F(VoicingEditorImport, ImportsTheHundredProgramsWhereverTheSetIs)
{
    // Sets a user scale note before any import; each layout must leave it at 9, so the import
    // changes programs only.
    library.getTuneScaleData(2).notes[5] = { 9, 9, 9 };
    // The program set comes first, in the middle, or last among three sections.
    const std::vector<std::vector<std::string>> layouts {
        { programSet(), otherSection("8316GlbD"), otherSection("SomeData") },
        { otherSection("8316GlbD"), programSet(), otherSection("Other") },
        { otherSection("A"), otherSection("B"), programSet() },
    };
    for (const auto& layout : layouts)
    {
        ASSERT_EQ(import(libraryFile(layout)), ReadError::noError);
        for (int i = 0; i < LibraryData::numPrograms; ++i)
            expectProgramImported(i, "Programmer " + std::to_string(i), "Comment " + std::to_string(i));
        EXPECT_EQ(library.getTuneScaleData(2).notes[5].note, 9);
    }
}

TEST_F(VoicingEditorImport, TextFieldsAreBoundedByTheirSize)
{
    std::string payload;
    // Texts of 24 and 64 characters are expected to come back whole.
    payload += programChunk(0, std::string(24, 'P'), std::string(64, 'C'));
    payload += programChunk(1, "", "");
    payload += programChunk(2, "Caf\xc3\xa9", "\xe9t\xe9");  // UTF-8, then a byte that is not
    payload += programChunk(3, "Long payload", "follows", 1000); // the next chunk is found by its length
    for (int i = 4; i < 100; ++i)
        payload += programChunk(i, "x", "y");
    // The outer chunk declares a count of 100 programs.
    const auto set = chunk("8316PrgS", 100, payload);

    ASSERT_EQ(import(libraryFile({ set, otherSection("X"), otherSection("Y") })), ReadError::noError);
    expectProgramImported(0, std::string(24, 'P'), std::string(64, 'C'));
    expectProgramImported(1, "", "");
    // Valid UTF-8 stays as it is. Each lone byte 0xE9 comes back as the two bytes C3 A9, so bytes
    // that are not UTF-8 are each read as a single character.
    expectProgramImported(2, "Caf\xc3\xa9", "\xc3\xa9t\xc3\xa9");
    // The 1000 bytes of padding are skipped, and program 4 still reads correctly.
    expectProgramImported(3, "Long payload", "follows");
    expectProgramImported(4, "x", "y");
    expectProgramImported(99, "x", "y");
}

TEST_F(VoicingEditorImport, ErrorCodesFollowTheFileLayout)
{
    struct Case
    {
        const char* description;
        std::string bytes;
        ReadError code;
    };
    std::string foreignChunkInSet;
    for (int i = 0; i < 100; ++i)
        foreignChunkInSet += i == 50 ? chunk("8316GlbD", 0, std::string(592, '\0')) : programChunk(i, "", "");

    const Case cases[] = {
        { "empty file", "", ReadError::invalidType2 },
        { "not the older editor's file", libraryFile({ programSet() }, "8316XXXX"), ReadError::invalidType3 },
        { "a zip archive", std::string("PK\x03\x04", 4) + std::string(100, '\0'), ReadError::invalidType3 },
        { "only the top header", libraryFile({}), ReadError::invalidType1 },
        { "only two sections", libraryFile({ otherSection("A"), otherSection("B") }), ReadError::invalidType1 },
        { "a set of 99 programs", libraryFile({ programSet(99), otherSection("A"), otherSection("B") }),
          ReadError::invalidProgramNumber },
        { "no program set at all", libraryFile({ otherSection("A"), otherSection("8316GlbD"), otherSection("B") }),
          ReadError::invalidProgramNumber },
        { "a foreign chunk among the programs",
          libraryFile({ chunk("8316PrgS", 100, foreignChunkInSet), otherSection("A"), otherSection("B") }),
          ReadError::invalidType6 },
        { "the file ends after 40 programs", libraryFile({ programSet(100, 40) }), ReadError::invalidType5 },
    };
    for (const auto& c : cases)
    {
        // A fresh target per case, so expectNoProgramImported sees only this case's import.
        library = LibraryData();
        EXPECT_EQ(import(c.bytes), c.code) << c.description;
        // invalidType6 and invalidType5 stop inside the set, after earlier programs were already
        // stored, so those cases are not expected to leave the target empty.
        if (c.code != ReadError::invalidType6 && c.code != ReadError::invalidType5)
            expectNoProgramImported();
    }

    // Both a missing path and a folder fail with openFile.
    EXPECT_EQ(VoicingEditorLibraryDataImporter(library).read(folder.getFile("missing.qarne_all")),
              ReadError::openFile);
    EXPECT_EQ(VoicingEditorLibraryDataImporter(library).read(folder.getFolder()), ReadError::openFile);
}

TEST_F(VoicingEditorImport, ProgramsReadBeforeAFailureStayInTheTarget)
{
    // The set alone: its programs are read, then the second section is missing.
    EXPECT_EQ(import(libraryFile({ programSet() })), ReadError::invalidType1);
    expectProgramImported(0, "Programmer 0", "Comment 0");
    expectProgramImported(99, "Programmer 99", "Comment 99");
}

TEST_F(VoicingEditorImport, AFileEndingInsideAProgramReadsZerosForTheRest)
{
    auto bytes = libraryFile({ otherSection("A"), otherSection("B"), programSet() });
    // Cut inside the image of the last program: 200 of its 448 bytes remain.
    const size_t lastImageStart = bytes.size() - 592;
    bytes.resize(lastImageStart + 200);

    ASSERT_EQ(import(bytes), ReadError::noError);
    expectProgramImported(98, "Programmer 98", "Comment 98");
    const auto& last = library.getProgramData(99);
    // 200 read bytes plus 248 zeros make the full 448 bytes. The texts after the cut come back
    // empty.
    auto expected = programImage(99).substr(0, 200) + std::string(248, '\0');
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(last.image), 448), expected);
    EXPECT_TRUE(last.information.programmer.isEmpty());
    EXPECT_TRUE(last.information.comment.isEmpty());
}

TEST(VoicingEditorFileHeader, ReadsTheLittleEndianFieldsAndSkipsTheHeaderLength)
{
    auto bytes = chunk("8316PrgS", 100, std::string(20, 'p'));
    // Writes 40 into the header-length field at offset 8. readHeader must then skip past its own
    // fields to byte 40, as the position check shows.
    testsupport::putShort(bytes, 8, 40); // a longer header
    juce::MemoryInputStream input(bytes.data(), bytes.size(), false);

    x58316_file::VoicingEditorFileHeaderReaderWriter header;
    ASSERT_EQ(header.readHeader(input), 0);
    EXPECT_EQ(header.identifier, "8316PrgS");
    EXPECT_EQ(header.headerLength, 40);
    EXPECT_EQ(header.payloadLength, 20u);
    EXPECT_EQ(header.count, 100u);
    EXPECT_EQ(header.value32, 0xdeadbeefu);
    EXPECT_EQ(header.values16[0], 0x1111);
    EXPECT_EQ(header.values16[2], 0x3333);
    EXPECT_EQ(input.getPosition(), 40);

    // A short identifier ends at its zero byte; a header cut short reads
    // zeros; nothing at all fails.
    const std::string shortOne("AB\0\0\0\0\0\0\x20\x00\x05", 11);
    juce::MemoryInputStream shortInput(shortOne.data(), shortOne.size(), false);
    ASSERT_EQ(header.readHeader(shortInput), 0);
    EXPECT_EQ(header.identifier, "AB");
    EXPECT_EQ(header.payloadLength, 5u);
    EXPECT_EQ(header.count, 0u);

    juce::MemoryInputStream empty(nullptr, 0, false);
    // A stream with no bytes at all returns 1, not 0.
    EXPECT_EQ(header.readHeader(empty), 1);
}
