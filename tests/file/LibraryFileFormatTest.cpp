/*
 * Checks the library file format end to end. The LibraryFiles fixture writes a varied library to a
 * temporary file in SetUp. Tests then check entry names, order and sizes, the manifest's exact
 * text, a lossless read-back and identical bytes across time zones. Where the tools are installed,
 * they also check that unzip, zipinfo, Python and xmllint accept the file. BrokenLibraryFiles
 * applies each Mutation to that file, either to its raw bytes or to its decoded entries rebuilt
 * into a new archive, and expects a given ReadError with the target library left unchanged.
 * AcceptWhatTheFormatAllows edits entries in ways the reader tolerates and inspects
 * ZipLibraryFileReader's lists.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <functional>

#include "data/Md5Hash.h"
#include "file/LibraryFileReader.h"
#include "file/LibraryFileWriter.h"
#include "file/MemoryBasedZipBuilder.h"
#include "file/MemoryBasedZipUncompressor.h"
#include "file/ZipLibraryFileReader.h"
#include "file/ZipLibraryFileWriter.h"
#include "LibraryFileFixtures.h"
#include "support/ExternalTools.h"
#include "support/HandBuiltZip.h"
#include "support/ScopedEnvironment.h"
#include "support/TemporaryFolder.h"

using file::ReadError;
using file::WriteError;
using namespace libraryfixtures;
using namespace testsupport;

namespace
{
// Rebuilds an archive from the entries in their vector order, so removals, insertions at the front
// and edits all show up in the file; names are taken as UTF-8.
std::string zipOf(const Entries& entries)
{
    MemoryBasedZipBuilder builder;
    for (const auto& entry : entries)
        builder.addEntry(juce::String::fromUTF8(entry.name.c_str()), toBlock(entry.bytes));
    juce::MemoryOutputStream out;
    EXPECT_TRUE(builder.writeToStream(out));
    return toBytes(out.getMemoryBlock());
}

// Returns a reference to the first matching entry's bytes so callers can edit them in place; a
// missing name throws, and gtest reports that as a failed test.
std::string& entryNamed(Entries& entries, const std::string& name)
{
    for (auto& entry : entries)
        if (entry.name == name)
            return entry.bytes;
    throw std::runtime_error("no entry " + name);
}

// Removes every entry with this name; a name that is not present leaves the list as it was.
void removeEntry(Entries& entries, const std::string& name)
{
    entries.erase(std::remove_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.name == name; }),
                  entries.end());
}

// The assertion makes an edit that matches nothing fail, instead of silently testing the unchanged
// file. Searching resumes after the inserted text, so a replacement that contains the search text
// is applied once per original occurrence and does not loop. An example is inserting an element
// before </Contents> and ending with </Contents> again.
void replaceAll(std::string& text, const std::string& from, const std::string& to)
{
    ASSERT_NE(text.find(from), std::string::npos) << from;
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

std::string& manifestOf(Entries& entries)
{
    return entryNamed(entries, "FileInformation.xml");
}

class LibraryFiles : public testing::Test
{
protected:
    // Each test gets a freshly written file from a freshly built library; ASSERT stops the test if
    // writing fails, since every test reads this file.
    void SetUp() override
    {
        library = makeVariedLibrary();
        ASSERT_EQ(x58316_file::LibraryFileWriter(*library).write(libraryFile()), WriteError::noError);
    }

    juce::File libraryFile() const { return folder.getFile("library.qarnlib"); }

    // Writes under a second name by default, so the fixture's own file stays intact for later
    // reads.
    juce::File write(const std::string& bytes, const juce::String& name = "changed.qarnlib")
    {
        const auto file = folder.getFile(name);
        writeBytes(file, bytes);
        return file;
    }

    TemporaryFolder folder;
    std::unique_ptr<LibraryData> library;
};
} // namespace

// The expected order is each program's binary then its information for 100 programs, then six user
// scales and six user octaves in the same pattern, then the manifest: 200 + 12 + 12 + 1 = 225
// entries.
TEST_F(LibraryFiles, HoldTheEntriesInOrderWithTheManifestLast)
{
    std::vector<std::string> expected;
    for (int i = 0; i < 100; ++i)
        for (const auto* extension : { ".prog_bin", ".prog_info" })
            expected.push_back(juce::String::formatted("Prog_%03d", i).toStdString() + extension);
    for (const auto* kind : { "TunS", "TunO" })
        for (int i = 0; i < 6; ++i)
            for (const auto* part : { "_bin", "_info" })
                expected.push_back(juce::String::formatted("%s_%03d.%s%s", kind, i, kind, part).toStdString());
    expected.push_back("FileInformation.xml");

    const auto entries = entriesOf(libraryFile());
    ASSERT_EQ(entries.size(), 225u);
    for (size_t i = 0; i < entries.size(); ++i)
        EXPECT_EQ(entries[i].name, expected[i]) << i;
    // Index 0 is Prog_000.prog_bin, 200 is TunS_000.TunS_bin and 212 is TunO_000.TunO_bin, so
    // these three check the sizes of a program image, scale notes and octave notes.
    EXPECT_EQ(entries[0].bytes.size(), 448u);
    EXPECT_EQ(entries[200].bytes.size(), 384u);
    EXPECT_EQ(entries[212].bytes.size(), 36u);
}

TEST_F(LibraryFiles, WriteTheManifestWithTheXmlOptions)
{
    auto entries = entriesOf(libraryFile());
    const auto manifest = manifestOf(entries);
    const std::string expectedStart =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
        "\r\n"
        "<VantorMSVivavazuv_Data>\r\n"
        "  <Product>solvarine</Product>\r\n"
        "  <Contents NumProgramData=\"100\" NumPresetInformation=\"0\" NumTuneScaleData=\"6\"\r\n";
    EXPECT_EQ(manifest.substr(0, expectedStart.size()), expectedStart);

    // The Contents start tag wraps after its third attribute, so lines[5] holds the wrapped last
    // attribute; it is trimmed because this test does not fix its indentation.
    const auto lines = juce::StringArray::fromLines(juce::String(manifest));
    EXPECT_EQ(lines[5].trim(), "NumTuneOctData=\"6\">");
    EXPECT_EQ(lines[6], "    <ProgramData>");
    EXPECT_EQ(lines[7], "      <Information>Prog_000.prog_info</Information>");
    EXPECT_EQ(lines[8], "      <ProgramBinary>Prog_000.prog_bin</ProgramBinary>");
    EXPECT_TRUE(juce::String(manifest).endsWith("</VantorMSVivavazuv_Data>\r\n"));
    // The manifest carries no trailing NUL and, with no presets, no PresetInformation element. The
    // search text ends in '>', so the NumPresetInformation attribute does not match it.
    EXPECT_EQ(manifest.find('\0'), std::string::npos);
    EXPECT_EQ(juce::String(manifest).contains("PresetInformation>"), false);

    const auto info = entryNamed(entries, "Prog_007.prog_info");
    // Forty bytes are exactly the declaration plus CRLF, so each information entry starts with the
    // same declaration as the manifest.
    EXPECT_EQ(info.substr(0, 40), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n");
    EXPECT_NE(info.find("<solvarine_ProgramInformation>\r\n"), std::string::npos);
}

TEST_F(LibraryFiles, ReadBackIdentical)
{
    LibraryData read;
    ASSERT_EQ(x58316_file::LibraryFileReader(read).read(libraryFile()), ReadError::noError);
    expectSameLibrary(read, *library);
}

// The writer's output must not depend on the local time zone, for instance through entry
// timestamps. The two zones have offsets that are not whole hours and lie on opposite sides of
// UTC.
TEST_F(LibraryFiles, WrittenInTwoTimeZonesAreIdentical)
{
    std::string first, second;
    {
        ScopedEnvironment environment;
        // tzset makes the C library reread TZ after each change; without it the new zone need not
        // take effect.
        const auto writeIn = [&](const char* zone, const juce::String& name) {
            environment.set("TZ", zone);
            tzset();
            EXPECT_EQ(x58316_file::LibraryFileWriter(*library).write(folder.getFile(name)), WriteError::noError);
            return readBytes(folder.getFile(name));
        };
        first = writeIn("Asia/Kathmandu", "first.qarnlib");
        second = writeIn("America/St_Johns", "second.qarnlib");
    }
    // Rereads TZ once the block's ScopedEnvironment is gone, so the process does not keep the last
    // test zone cached.
    tzset();

    EXPECT_EQ(first, second);
    // Both files must also match the one SetUp wrote in the test's own zone.
    EXPECT_EQ(first, readBytes(libraryFile()));
}

TEST_F(LibraryFiles, PassUnzipsTest)
{
    // Skipped where unzip is not installed; the other tool tests do the same with their tool.
    SZO_SKIP_UNLESS_INSTALLED("unzip");
    const auto run = runTool({ "unzip", "-t", libraryFile().getFullPathName() });
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(run.output.contains("No errors detected in compressed data")) << run.output;
}

TEST_F(LibraryFiles, ListLikeAnOrdinaryArchiveInZipinfo)
{
    SZO_SKIP_UNLESS_INSTALLED("zipinfo");
    const auto run = runTool({ "zipinfo", "-t", libraryFile().getFullPathName() });
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // zipinfo -t prints a totals line that starts with the entry count.
    EXPECT_TRUE(run.output.startsWith("225 files")) << run.output;
}

TEST_F(LibraryFiles, ReadInPythonWithTheManifestDescribingTheEntries)
{
    SZO_SKIP_UNLESS_INSTALLED("python3");
    const auto script = R"PY(
import sys, zipfile, xml.etree.ElementTree as ET
with zipfile.ZipFile(sys.argv[1]) as z:
    assert z.testzip() is None
    names = z.namelist()
    assert names[-1] == 'FileInformation.xml'
    root = ET.fromstring(z.read('FileInformation.xml'))
    assert root.tag == 'VantorMSVivavazuv_Data'
    assert [c.tag for c in root] == ['Product', 'Contents']
    assert root.find('Product').text == 'solvarine'
    contents = root.find('Contents')
    assert contents.attrib == {'NumProgramData': '100', 'NumPresetInformation': '0',
                               'NumTuneScaleData': '6', 'NumTuneOctData': '6'}, contents.attrib
    kinds = [('ProgramData', 'ProgramBinary', 'Prog', 'prog', 448, 100),
             ('TuneScaleData', 'TuneScaleBinary', 'TunS', 'TunS', 384, 6),
             ('TuneOctData', 'TuneOctBinary', 'TunO', 'TunO', 36, 6)]
    assert [c.tag for c in contents] == [k[0] for k in kinds for _ in range(k[5])]
    for tag, binary, prefix, extension, size, count in kinds:
        items = contents.findall(tag)
        for i, item in enumerate(items):
            assert [c.tag for c in item] == ['Information', binary]
            assert item.find('Information').text == '%s_%03d.%s_info' % (prefix, i, extension)
            assert item.find(binary).text == '%s_%03d.%s_bin' % (prefix, i, extension)
            assert len(z.read(item.find(binary).text)) == size
            info = ET.fromstring(z.read(item.find('Information').text))
            assert [c.tag for c in info] == ['Programmer', 'Comment']
    first = ET.fromstring(z.read('Prog_003.prog_info'))
    assert first.tag == 'solvarine_ProgramInformation'
    assert first.find('Programmer').text == 'Programmer <3> & "Co"', first.find('Programmer').text
    assert first.find('Comment').text == 'Kommentar f\u00fcr Nummer 3'
    assert ET.fromstring(z.read('TunS_002.TunS_info')).tag == 'solvarine_TuneScaleInformation'
    assert ET.fromstring(z.read('TunO_005.TunO_info')).find('Comment').text == 'Octave comment 5'
    assert z.read('Prog_009.prog_bin')[4:16] == b'Program 9   '
print('library ok')
)PY";
    // The script checks that Contents lists exactly 100 ProgramData, then 6 TuneScaleData, then 6
    // TuneOctData elements, each naming its information before its binary. It also checks that the
    // escaped programmer text reads back as written. Finally, it checks that bytes 4 to 15 of a
    // program image hold the name padded with spaces to 12 characters.
    const auto run = runPython(script, { libraryFile().getFullPathName() });
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(run.output.contains("library ok")) << run.output;
}

TEST_F(LibraryFiles, HoldOnlyXmlThatXmllintAccepts)
{
    SZO_SKIP_UNLESS_INSTALLED("xmllint");
    std::vector<juce::String> xmlFiles;
    // Only information entries (ending _info) and the manifest (.xml) are extracted, 100 + 6 + 6 +
    // 1 = 113 files, each written into the folder under its entry name.
    for (const auto& entry : entriesOf(libraryFile()))
        if (juce::String(entry.name).endsWith("_info") || juce::String(entry.name).endsWith(".xml"))
        {
            const auto file = folder.getFile(juce::String(entry.name));
            writeBytes(file, entry.bytes);
            xmlFiles.push_back(file.getFullPathName());
        }
    ASSERT_EQ(xmlFiles.size(), 113u);

    juce::StringArray commandLine { "xmllint", "--noout" };
    for (const auto& path : xmlFiles)
        commandLine.add(path);
    // xmllint --noout prints nothing for well-formed files, so any output means a file was
    // rejected.
    const auto run = runTool(commandLine);
    EXPECT_TRUE(run.started);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(run.output.isEmpty()) << run.output;

    // The encoding declared is the encoding used.
    const auto encoded = runTool({ "xmllint", "--encode", "UTF-8", "--xpath", "string(//Comment)",
                                   folder.getFile("Prog_004.prog_info").getFullPathName() });
    EXPECT_EQ(encoded.output.trimEnd(), juce::String::fromUTF8("Kommentar f\xC3\xBCr Nummer 4"));
}

// Broken, foreign and hostile files, made from a real library file. Each gives
// its code, and the library it was read into stays as it was.
struct Mutation
{
    const char* description;
    // Receives the original file's bytes and its decoded entries, which it may edit, and returns
    // the bytes of the file to read.
    std::function<std::string(const std::string& archive, Entries& entries)> make;
    ReadError expected;
};

// Shares the fixture's SetUp, so every case starts from the same freshly written library file.
class BrokenLibraryFiles : public LibraryFiles, public testing::WithParamInterface<Mutation>
{
};

TEST_P(BrokenLibraryFiles, GiveTheirCodeAndLeaveTheLibraryAlone)
{
    const auto& mutation = GetParam();
    // Entries are decoded before make runs because entry-based mutations edit them; byte-based
    // ones ignore them.
    auto entries = entriesOf(libraryFile());
    const auto file = write(mutation.make(readBytes(libraryFile()), entries));

    // The target first differs from both a fresh library and the file (program 77 in slot 0, scale
    // 9 in slot 5). Any partial write by a failing read therefore shows up against the copy taken
    // before the read.
    auto target = std::make_unique<LibraryData>();
    target->getProgramData(0) = makeProgram(77);
    target->getTuneScaleData(5) = makeScale(9);
    const auto before = std::make_unique<LibraryData>(*target);

    EXPECT_EQ(x58316_file::LibraryFileReader(*target).read(file), mutation.expected);
    expectSameLibrary(*target, *before);
}

namespace
{
// Ignores the raw bytes and rebuilds a well-formed archive from the edited entries, so the change
// lies only in the contents, not in the ZIP structure.
Mutation withEntries(const char* description, std::function<void(Entries&)> change, ReadError expected)
{
    return { description,
             [change](const std::string&, Entries& entries) {
                 change(entries);
                 return zipOf(entries);
             },
             expected };
}

// Every occurrence is replaced, which keeps tags paired. Renaming Contents also renames
// </Contents>, so the manifest stays well-formed XML and the reader must report invalidXmlDocument
// rather than a parse failure.
Mutation withManifestText(const char* description, std::string from, std::string to, ReadError expected)
{
    return withEntries(description, [from, to](Entries& entries) { replaceAll(manifestOf(entries), from, to); },
                       expected);
}

// Edits a copy of the original bytes, keeping the writer's exact layout, so offsets found with
// findLocalHeader and findDirectoryRecord point at the intended fields.
Mutation withBytes(const char* description, std::function<void(std::string&)> change, ReadError expected)
{
    return { description,
             [change](const std::string& archive, Entries&) {
                 auto bytes = archive;
                 change(bytes);
                 return bytes;
             },
             expected };
}

// A document type declaration whose entities nest: lol3 stands for 10 lol2, each of which stands
// for 10 lol, giving 100 copies. Both the manifest and a program information carrying it are
// expected to be refused.
const std::string billionLaughs =
    "<?xml version=\"1.0\"?>\n<!DOCTYPE lolz [<!ENTITY lol \"lol\">"
    "<!ENTITY lol2 \"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">"
    "<!ENTITY lol3 \"&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;\">]>\n"
    "<VantorMSVivavazuv_Data><Product>solvarine &lol3;</Product><Contents/></VantorMSVivavazuv_Data>";
} // namespace

// Offsets follow the ZIP layout. A local header has 30 fixed bytes before the name, so +30+17
// skips the header and the 17-character name to reach compressed data. In a directory record, +16
// is the CRC-32, +20 the compressed size and +24 the uncompressed size. Cutting the directory
// keeps only the records before Prog_050.prog_bin's, followed by the unchanged end record, so the
// manifest's record is gone. Damage to the ZIP structure gives failedToUncompressZipFile; a
// missing or unparseable manifest gives failedToParseXmlDocument.
INSTANTIATE_TEST_SUITE_P(Cases, BrokenLibraryFiles, testing::Values(
    withBytes("an empty file", [](std::string& b) { b.clear(); }, ReadError::failedToUncompressZipFile),
    withBytes("a text file", [](std::string& b) { b = "not an archive\n"; }, ReadError::failedToUncompressZipFile),
    withBytes("cut in half", [](std::string& b) { b.resize(b.size() / 2); }, ReadError::failedToUncompressZipFile),
    withBytes("cut by one byte", [](std::string& b) { b.pop_back(); }, ReadError::failedToUncompressZipFile),
    withBytes("a directory cut after 50 records, the manifest's among the lost", [](std::string& b) { b = b.substr(0, findDirectoryRecord(b, "Prog_050.prog_bin")) + b.substr(findEndRecord(b)); },
              ReadError::failedToParseXmlDocument),
    withBytes("a corrupted byte in compressed data",
              [](std::string& b) { b[findLocalHeader(b, "Prog_020.prog_bin") + 30 + 17 + 20] ^= 0x55; },
              ReadError::failedToUncompressZipFile),
    withBytes("a wrong checksum in the directory",
              [](std::string& b) { putInt(b, findDirectoryRecord(b, "TunS_003.TunS_bin") + 16, 0xDEADBEEF); },
              ReadError::failedToUncompressZipFile),
    withBytes("a claimed size of 4 GiB",
              [](std::string& b) { putInt(b, findDirectoryRecord(b, "Prog_000.prog_bin") + 24, 0xFFFFFFFF); },
              ReadError::failedToUncompressZipFile),
    withBytes("a compressed size beyond the file",
              [](std::string& b) { putInt(b, findDirectoryRecord(b, "Prog_099.prog_info") + 20, 0x7FFFFFFF); },
              ReadError::failedToUncompressZipFile),
    Mutation { "a deflate bomb among the entries",
               [](const std::string&, Entries& entries) {
                   // The real entries are given as content, while the bomb is given as ready-made
                   // deflate data with a claimed size and CRC of its own.
                   HandBuiltZipArchive archive;
                   for (const auto& entry : entries)
                   {
                       HandBuiltZipEntry e;
                       e.name = entry.name;
                       e.content = entry.bytes;
                       archive.entries.push_back(e);
                   }
                   HandBuiltZipEntry bomb;
                   bomb.name = "Prog_000.prog_bin";
                   // 64 MiB of zeros compress to very little but inflate far beyond the 448 bytes
                   // the entry claims.
                   bomb.data = deflatedZeros(64 * 1024 * 1024);
                   bomb.uncompressedSize = 448;
                   bomb.crc = 0;
                   // Inserted first, so the archive holds two entries named Prog_000.prog_bin and
                   // the bomb comes before the real one.
                   archive.entries.insert(archive.entries.begin(), bomb);
                   return buildZip(archive);
               },
               ReadError::failedToUncompressZipFile },
    withEntries("a folder entry", [](Entries& e) { e.insert(e.begin(), Entry { "folder/", "" }); },
                ReadError::failedToUncompressZipFile),
    withEntries("no manifest", [](Entries& e) { removeEntry(e, "FileInformation.xml"); },
                ReadError::failedToParseXmlDocument),
    withEntries("an unrelated archive", [](Entries& e) { e = { Entry { "readme.txt", "hello" } }; },
                ReadError::failedToParseXmlDocument),
    withEntries("a manifest that is not XML", [](Entries& e) { manifestOf(e) = "Product: solvarine"; },
                ReadError::failedToParseXmlDocument),
    withEntries("an empty manifest", [](Entries& e) { manifestOf(e).clear(); }, ReadError::failedToParseXmlDocument),
    withEntries("a manifest with a document type declaration", [](Entries& e) { manifestOf(e) = billionLaughs; },
                ReadError::failedToParseXmlDocument),
    withManifestText("another root", "VantorMSVivavazuv_Data", "VantorMSVivavazuv_Library", ReadError::invalidXmlDocument),
    withManifestText("no product", "<Product>solvarine</Product>", "", ReadError::invalidXmlDocument),
    withManifestText("no contents", "Contents", "Content", ReadError::invalidXmlDocument),
    withManifestText("another instrument", ">solvarine<", ">tempest<", ReadError::differentTargetDevice),
    withManifestText("the product with a capital", ">solvarine<", ">Solvarine<", ReadError::differentTargetDevice),
    withManifestText("an empty product", ">solvarine<", "><", ReadError::differentTargetDevice),
    withEntries("a listed program binary missing", [](Entries& e) { removeEntry(e, "Prog_042.prog_bin"); },
                ReadError::programDataMissing),
    withEntries("a listed program information missing", [](Entries& e) { removeEntry(e, "Prog_099.prog_info"); },
                ReadError::programDataMissing),
    withEntries("a listed user scale missing", [](Entries& e) { removeEntry(e, "TunS_005.TunS_bin"); },
                ReadError::tuneScaleDataMissing),
    withEntries("a listed user octave missing", [](Entries& e) { removeEntry(e, "TunO_000.TunO_info"); },
                ReadError::tuneOctDataMissing),
    withEntries("a program image of 447 bytes", [](Entries& e) { entryNamed(e, "Prog_001.prog_bin").resize(447); },
                ReadError::failedToReadProgramBinary),
    withEntries("an empty program image", [](Entries& e) { entryNamed(e, "Prog_001.prog_bin").clear(); },
                ReadError::failedToReadProgramBinary),
    withEntries("user-scale notes of 383 bytes", [](Entries& e) { entryNamed(e, "TunS_002.TunS_bin").resize(383); },
                ReadError::failedToReadTuneScaleBinary),
    withEntries("user-octave notes of 35 bytes", [](Entries& e) { entryNamed(e, "TunO_002.TunO_bin").resize(35); },
                ReadError::failedToReadTuneOctBinary),
    withEntries("a program information of a sibling instrument",
                [](Entries& e) { replaceAll(entryNamed(e, "Prog_000.prog_info"), "solvarine_", "brenvault_"); },
                ReadError::failedToReadProgramInformation),
    withEntries("a program information that is not XML",
                [](Entries& e) { entryNamed(e, "Prog_064.prog_info") = "<solvarine_ProgramInformation>"; },
                ReadError::failedToReadProgramInformation),
    withEntries("a program information with a document type declaration",
                [](Entries& e) { entryNamed(e, "Prog_005.prog_info") = billionLaughs; },
                ReadError::failedToReadProgramInformation),
    withEntries("a user-scale information with an octave root",
                [](Entries& e) { replaceAll(entryNamed(e, "TunS_000.TunS_info"), "TuneScaleInformation", "TuneOctInformation"); },
                ReadError::failedToReadTuneScaleInformation),
    withEntries("a user-octave information with another root",
                [](Entries& e) { replaceAll(entryNamed(e, "TunO_003.TunO_info"), "TuneOctInformation", "ProgramInformation"); },
                ReadError::failedToReadTuneOctInformation),
    withManifestText("a listed preset information that is missing", "NumTuneOctData=\"6\">",
                     "NumTuneOctData=\"6\"><PresetInformation><File>PresetInformation.xml</File></PresetInformation>",
                     ReadError::failedToReadPresetInformation),
    withManifestText("one program's entries listed twice", "</Contents>",
                     "<ProgramData><Information>Prog_000.prog_info</Information>"
                     "<ProgramBinary>Prog_000.prog_bin</ProgramBinary></ProgramData></Contents>",
                     ReadError::invalidXmlDocument),
    withManifestText("a program binary listed as a user scale's", "</Contents>",
                     "<TuneScaleData><Information>TunS_000.TunS_info</Information>"
                     "<TuneScaleBinary>Prog_007.prog_bin</TuneScaleBinary></TuneScaleData></Contents>",
                     ReadError::invalidXmlDocument),
    withEntries("a 101st program",
                [](Entries& e) {
                    // The copy of Prog_000's files is listed in the manifest as a 101st
                    // ProgramData, one more than the library has slots, and the expected code is
                    // invalidXmlDocument.
                    e.insert(e.begin(), Entry { "Prog_100.prog_bin", entryNamed(e, "Prog_000.prog_bin") });
                    e.insert(e.begin(), Entry { "Prog_100.prog_info", entryNamed(e, "Prog_000.prog_info") });
                    replaceAll(manifestOf(e), "</Contents>",
                               "<ProgramData><Information>Prog_100.prog_info</Information>"
                               "<ProgramBinary>Prog_100.prog_bin</ProgramBinary></ProgramData></Contents>");
                },
                ReadError::invalidXmlDocument),
    withEntries("a seventh user octave",
                [](Entries& e) {
                    // The same test for user octaves: a seventh listed octave exceeds the six
                    // slots.
                    e.insert(e.begin(), Entry { "TunO_006.TunO_bin", entryNamed(e, "TunO_000.TunO_bin") });
                    e.insert(e.begin(), Entry { "TunO_006.TunO_info", entryNamed(e, "TunO_000.TunO_info") });
                    replaceAll(manifestOf(e), "</Contents>",
                               "<TuneOctData><Information>TunO_006.TunO_info</Information>"
                               "<TuneOctBinary>TunO_006.TunO_bin</TuneOctBinary></TuneOctData></Contents>");
                },
                ReadError::invalidXmlDocument),
    withEntries("a second preset information",
                [](Entries& e) {
                    // Two PresetInformation elements, each naming an existing file, are refused as
                    // invalidXmlDocument; a single listed preset gets a preset-specific code in
                    // the neighbouring cases.
                    const std::string preset = "<solvarine_Preset><DataID>d</DataID></solvarine_Preset>";
                    e.insert(e.begin(), Entry { "P1.xml", preset });
                    e.insert(e.begin(), Entry { "P2.xml", preset });
                    replaceAll(manifestOf(e), "NumTuneOctData=\"6\">",
                               "NumTuneOctData=\"6\"><PresetInformation><File>P1.xml</File></PresetInformation>"
                               "<PresetInformation><File>P2.xml</File></PresetInformation>");
                },
                ReadError::invalidXmlDocument),
    withEntries("a program information nested 65 deep",
                [](Entries& e) {
                    // The root plus 64 nested <a> elements makes 65 levels, which the reader is
                    // expected to refuse even though the XML is well-formed.
                    std::string nested = "<solvarine_ProgramInformation>";
                    for (int i = 1; i < 65; ++i)
                        nested += "<a>";
                    for (int i = 1; i < 65; ++i)
                        nested += "</a>";
                    entryNamed(e, "Prog_010.prog_info") = nested + "</solvarine_ProgramInformation>";
                },
                ReadError::failedToReadProgramInformation),
    withEntries("a preset information with another root",
                [](Entries& e) {
                    // The manifest now lists P.xml as preset information; the file exists, but its
                    // root is not the preset root, so the code reported names the preset
                    // information.
                    replaceAll(manifestOf(e), "NumTuneOctData=\"6\">",
                               "NumTuneOctData=\"6\"><PresetInformation><File>P.xml</File></PresetInformation>");
                    e.insert(e.begin(), Entry { "P.xml", "<?xml version=\"1.0\"?><solvarine_Program/>" });
                },
                ReadError::failedToReadPresetInformation)));

// Each variant edits a fresh copy of the entries, rebuilds the archive and reads it with
// ZipLibraryFileReader directly, so the check can look at the lists the reader collected.
TEST_F(LibraryFiles, AcceptWhatTheFormatAllows)
{
    struct Variant
    {
        const char* description;
        std::function<void(Entries&)> change;
        std::function<void(const x58316_file::ZipLibraryFileReader&)> check;
    };
    // These contrast with the broken cases. The product need only begin with the expected word or
    // be a sibling's, and tag names match in any letter case. Oversize images are cut, and
    // manifest order decides the slots. Incomplete program elements are skipped. A sibling's scale
    // information and unlisted entries are accepted, and note bytes are kept as read.
    const Variant variants[] = {
        { "the product followed by further words",
          [](Entries& e) { replaceAll(manifestOf(e), ">solvarine<", ">solvarine mk2 library<"); },
          [](const auto& r) { EXPECT_EQ(r.getPrograms().size(), 100u); } },
        { "a sibling instrument's product",
          [](Entries& e) { replaceAll(manifestOf(e), ">solvarine<", ">brenvault<"); },
          [](const auto& r) { EXPECT_EQ(r.getTuneScales().size(), 6u); } },
        { "tags in other letter case",
          [](Entries& e) {
              replaceAll(manifestOf(e), "VantorMSVivavazuv_Data", "VANTORMSVIVAVAZUV_DATA");
              // The tag name is lower-cased in both its opening and closing form, so the manifest
              // stays well-formed.
              replaceAll(manifestOf(e), "ProgramBinary>", "programbinary>");
          },
          [](const auto& r) { EXPECT_EQ(r.getPrograms().size(), 100u); } },
        { "a program image of 500 bytes, cut to 448",
          [](Entries& e) { entryNamed(e, "Prog_000.prog_bin") += std::string(52, '\x7F'); },
          [](const auto& r) { expectSameProgram(r.getPrograms()[0].data, makeProgram(0)); } },
        { "the manifest listing Prog_005 first and Prog_000 sixth",
          [](Entries& e) {
              // A swap through a placeholder: replacing >Prog_000. with >Prog_005. directly and
              // then back would turn both into the same name. Each replacement hits both the
              // Information and the ProgramBinary text.
              replaceAll(manifestOf(e), ">Prog_000.", ">Prog_swap.");
              replaceAll(manifestOf(e), ">Prog_005.", ">Prog_000.");
              replaceAll(manifestOf(e), ">Prog_swap.", ">Prog_005.");
          },
          [](const auto& r) {
              // The name comes back padded with spaces to 12 characters, and the manifest's order,
              // not the entry names, decides the slot.
              EXPECT_EQ(r.getPrograms()[0].data.getProgramName(), "Program 5   ");
              EXPECT_EQ(r.getPrograms()[0].binaryName, "Prog_005.prog_bin");
              EXPECT_EQ(r.getPrograms()[5].data.getProgramName(), "Program 0   ");
          } },
        { "a program element without its binary, skipped",
          [](Entries& e) { replaceAll(manifestOf(e), "<ProgramBinary>Prog_000.prog_bin</ProgramBinary>", ""); },
          [](const auto& r) {
              // ASSERT guards the index that follows; each later program moves up one slot.
              ASSERT_EQ(r.getPrograms().size(), 99u);
              EXPECT_EQ(r.getPrograms()[0].data.getProgramName(), "Program 1   ");
          } },
        { "a user-scale information of a sibling instrument",
          [](Entries& e) { replaceAll(entryNamed(e, "TunS_001.TunS_info"), "solvarine_", "carvelune_"); },
          [](const auto& r) { EXPECT_EQ(r.getTuneScales()[1].data.information.programmer, "Scale maker 1"); } },
        { "entries the manifest does not name",
          [](Entries& e) { e.insert(e.begin() + 3, Entry { "notes.txt", "ignored" }); },
          [](const auto& r) { EXPECT_EQ(r.getPrograms().size(), 100u); } },
        { "note bytes above 127, taken as they are",
          [](Entries& e) { entryNamed(e, "TunO_000.TunO_bin")[0] = '\xF4'; },
          [](const auto& r) {
              const auto& octave = r.getTuneOcts()[0].data;
              // The byte is kept unchanged, and the hash is the MD5 of the 36 note bytes as read,
              // not of the notes the library was written with.
              EXPECT_EQ(octave.notes[0].note, 0xF4);
              EXPECT_EQ(octave.hash, data::md5Hex(octave.getNoteBytes(), 36));
          } },
    };
    for (const auto& variant : variants)
    {
        SCOPED_TRACE(variant.description);
        // Every variant starts from the unchanged SetUp file and overwrites the same
        // changed.qarnlib.
        auto entries = entriesOf(libraryFile());
        variant.change(entries);
        x58316_file::ZipLibraryFileReader reader(write(zipOf(entries)));
        ASSERT_EQ(reader.readFromFile(), ReadError::noError);
        variant.check(reader);
    }
}
