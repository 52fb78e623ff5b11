/*
 * Checks that MemoryBasedZipUncompressor reads a zip file's entry table and extracts every entry
 * into memory. The archives come from MemoryBasedZipBuilder, from Python's zipfile module, from
 * the zip tool, and from HandBuiltZip with one field broken. Construction reads the central
 * directory, and getNumEntries and getEntry show what it listed. uncompressAll then extracts and
 * checks all entries and returns a Result, and the tests look entries up with findEntry only after
 * that. A damaged directory just lists fewer entries, while a listed entry that fails a check
 * makes uncompressAll refuse the whole archive.
 */
#include <gtest/gtest.h>

#include <functional>

#include "file/MemoryBasedZipBuilder.h"
#include "file/MemoryBasedZipUncompressor.h"
#include "support/ExternalTools.h"
#include "support/HandBuiltZip.h"
#include "support/MalformedUtf8.h"
#include "support/TemporaryFolder.h"

using namespace testsupport;

namespace
{
// Builds text of exactly length bytes from numbered lines and cuts the last line short; for 5000,
// lines are appended until the text holds at least 5000 bytes and resize drops the surplus. The
// repeated wording lets deflate shrink it, and equal lengths give equal text, so expected contents
// can be rebuilt by calling it again.
std::string textOfLength(size_t length)
{
    std::string text;
    // The loop tests the text's size, not i, so a length of zero never enters it and any other
    // length ends with at most one partial line.
    for (size_t i = 0; text.size() < length; ++i)
        text += "line " + std::to_string(i) + " of a text that compresses\n";
    text.resize(length);
    return text;
}

// Gives a marker when findEntry returns null, so a missing entry fails the comparison with a
// readable value and is never taken for an empty entry.
std::string contentOf(const MemoryBasedZipUncompressor& zip, const juce::String& name)
{
    const auto* block = zip.findEntry(name);
    return block != nullptr ? toBytes(*block) : "<missing>";
}

class ZipFiles : public testing::Test
{
protected:
    // Writes the bytes into this test's folder and returns the file for the uncompressor's
    // constructor.
    juce::File write(const std::string& bytes, const juce::String& name = "archive.zip")
    {
        const auto file = folder.getFile(name);
        writeBytes(file, bytes);
        return file;
    }

    TemporaryFolder folder;
};
} // namespace

TEST_F(ZipFiles, ReadsBackWhatTheBuilderWrote)
{
    MemoryBasedZipBuilder builder;
    builder.addEntry("first.bin", toBlock(textOfLength(5000)));
    builder.addEntry("empty", {});
    builder.addEntry(juce::String::fromUTF8("\xC3\x9Cn\xC3\xAF.xml"), toBlock("<a/>"));
    // The stream stays open until the test ends, so flush pushes its buffered bytes to disk before
    // the uncompressor opens the same file.
    juce::FileOutputStream out(folder.getFile("archive.zip"));
    ASSERT_TRUE(builder.writeToStream(out));
    out.flush();

    MemoryBasedZipUncompressor zip(folder.getFile("archive.zip"));
    // Three entries are listed before anything is extracted, so the constructor has already read
    // the directory.
    ASSERT_EQ(zip.getNumEntries(), 3);
    EXPECT_EQ(zip.getEntry(0)->filename, "first.bin");
    EXPECT_EQ(zip.getEntry(2)->filename, juce::String::fromUTF8("\xC3\x9Cn\xC3\xAF.xml"));
    EXPECT_TRUE(zip.getEntry(0)->isCompressed);
    EXPECT_EQ(zip.getEntry(0)->uncompressedSize, 5000);
    // The time is fixed and does not depend on when the test runs; juce::Time counts months from
    // zero, and the last argument selects local time.
    EXPECT_EQ(zip.getEntry(1)->fileTime, juce::Time(2013, 0, 1, 0, 0, 0, 0, true));
    // Index 3 is one past the last entry and -1 lies below the first; both give null rather than
    // failing, for entries and streams alike.
    EXPECT_EQ(zip.getEntry(3), nullptr);
    EXPECT_EQ(zip.createStreamForEntry(3), nullptr);
    EXPECT_EQ(zip.createStreamForEntry(-1), nullptr);

    ASSERT_TRUE(zip.uncompressAll().wasOk());
    EXPECT_EQ(contentOf(zip, "first.bin"), textOfLength(5000));
    EXPECT_EQ(contentOf(zip, "empty"), "");
    EXPECT_EQ(contentOf(zip, juce::String::fromUTF8("\xC3\x9Cn\xC3\xAF.xml")), "<a/>");
    EXPECT_EQ(zip.findEntry("First.bin"), nullptr); // names are case-sensitive
}

TEST_F(ZipFiles, ReadsArchivesThatPythonWrote)
{
    SZO_SKIP_UNLESS_INSTALLED("python3");
    // Stored and deflated entries at several levels, an extra field, a UTF-8
    // name (flag bit 11), an archive comment, and a second archive written to
    // a stream that cannot seek, which puts data descriptors (flag bit 3)
    // behind every entry.
    const auto script = R"PY(
import io, struct, sys, zipfile
folder = sys.argv[1]
text = b''.join(b'line %d of a text that compresses\n' % i for i in range(400))
with zipfile.ZipFile(folder + '/python.zip', 'w') as z:
    z.writestr(zipfile.ZipInfo('stored.txt'), text, compress_type=zipfile.ZIP_STORED)
    z.writestr('deflated9.txt', text, compress_type=zipfile.ZIP_DEFLATED, compresslevel=9)
    z.writestr('deflated1.txt', text[:777], compress_type=zipfile.ZIP_DEFLATED, compresslevel=1)
    info = zipfile.ZipInfo('extra.bin')
    info.extra = struct.pack('<HH', 0xCAFE, 6) + b'abcdef'
    z.writestr(info, bytes(range(256)), compress_type=zipfile.ZIP_DEFLATED)
    z.writestr('\u00dcml\u00e4ut.txt', 'gr\u00fc\u00dfe'.encode('utf-8'))
    z.comment = b'an archive comment'
class Unseekable(io.RawIOBase):
    def __init__(self, f): self.f = f
    def writable(self): return True
    def write(self, b): return self.f.write(b)
with open(folder + '/streamed.zip', 'wb') as f:
    with zipfile.ZipFile(Unseekable(f), 'w', compression=zipfile.ZIP_DEFLATED) as z:
        z.writestr('a.txt', text)
        z.writestr('b.txt', b'')
with zipfile.ZipFile(folder + '/streamed.zip') as z:
    assert all(i.flag_bits & 8 for i in z.infolist())
with zipfile.ZipFile(folder + '/python.zip') as z:
    assert z.getinfo('\u00dcml\u00e4ut.txt').flag_bits & 0x800
print('written')
)PY";
    // The script gets the folder as its first argument, and its own asserts check the
    // data-descriptor and UTF-8 flags, so exit code 0 means both archives are as described.
    const auto run = runPython(script, { folder.getFolder().getFullPathName() });
    ASSERT_EQ(run.exitCode, 0) << run.output;

    // The script defines its text as 400 whole lines, so it is rebuilt line by line here rather
    // than by byte count.
    std::string text;
    for (int i = 0; i < 400; ++i)
        text += "line " + std::to_string(i) + " of a text that compresses\n";
    std::string bytes256;
    for (int i = 0; i < 256; ++i)
        bytes256.push_back((char) i);

    MemoryBasedZipUncompressor python(folder.getFile("python.zip"));
    ASSERT_EQ(python.getNumEntries(), 5);
    // stored.txt, the first entry, was written with ZIP_STORED.
    EXPECT_FALSE(python.getEntry(0)->isCompressed);
    ASSERT_TRUE(python.uncompressAll().wasOk());
    EXPECT_EQ(contentOf(python, "stored.txt"), text);
    EXPECT_EQ(contentOf(python, "deflated9.txt"), text);
    EXPECT_EQ(contentOf(python, "deflated1.txt"), text.substr(0, 777));
    EXPECT_EQ(contentOf(python, "extra.bin"), bytes256);
    // The literal is split because a hex escape takes every hex digit after it: written as one
    // piece, \x9Fe would be read as a single escape.
    EXPECT_EQ(contentOf(python, juce::String::fromUTF8("\xC3\x9Cml\xC3\xA4ut.txt")), "gr\xC3\xBC\xC3\x9F" "e");

    // Each entry here is followed by a data descriptor, so its local header does not carry its
    // sizes or checksum; extraction must still succeed.
    MemoryBasedZipUncompressor streamed(folder.getFile("streamed.zip"));
    ASSERT_EQ(streamed.getNumEntries(), 2);
    ASSERT_TRUE(streamed.uncompressAll().wasOk());
    EXPECT_EQ(contentOf(streamed, "a.txt"), text);
    EXPECT_EQ(contentOf(streamed, "b.txt"), "");
}

TEST_F(ZipFiles, ReadsArchivesThatZipWrote)
{
    SZO_SKIP_UNLESS_INSTALLED("zip");
    writeBytes(folder.getFile("text.txt"), textOfLength(20000));
    writeBytes(folder.getFile("small.txt"), "small");

    // zip adds extra fields (time stamps, owners); -0 stores; writing to a
    // pipe puts data descriptors behind the entries.
    const auto path = folder.getFolder().getFullPathName();
    // The path is quoted for the shell. -9 deflates at the highest level and -0 stores, while "zip
    // -q -" writes to standard output, which cat copies into piped.zip, so zip writes to a pipe.
    const auto script = "cd '" + path + "' && zip -q -9 deflated.zip text.txt small.txt"
                      + " && zip -q -0 stored.zip text.txt small.txt"
                      + " && zip -q - text.txt small.txt | cat > piped.zip";
    const auto run = runTool({ "sh", "-c", script });
    ASSERT_EQ(run.exitCode, 0) << run.output;

    // SCOPED_TRACE names the archive in any failure, since all three go through the same checks.
    for (const auto* name : { "deflated.zip", "stored.zip", "piped.zip" })
    {
        SCOPED_TRACE(name);
        MemoryBasedZipUncompressor zip(folder.getFile(name));
        ASSERT_EQ(zip.getNumEntries(), 2);
        ASSERT_TRUE(zip.uncompressAll().wasOk());
        EXPECT_EQ(contentOf(zip, "text.txt"), textOfLength(20000));
        EXPECT_EQ(contentOf(zip, "small.txt"), "small");
    }
}

// Archives that must be refused whole, quickly, and without reserving memory
// from what they claim.
struct RefusedArchive
{
    const char* description;
    // Called inside the test body, so each case builds its archive only when it runs.
    std::function<HandBuiltZipArchive()> make;
    const char* message; // the start of the failure message
};

// Adds the case parameter to ZipFiles, so each case writes into its own temporary folder.
class RefusedArchives : public ZipFiles, public testing::WithParamInterface<RefusedArchive>
{
};

TEST_P(RefusedArchives, FailExtraction)
{
    const auto& c = GetParam();
    MemoryBasedZipUncompressor zip(write(buildZip(c.make())));
    // The directory must list entries so that the failure comes from extraction; an empty table
    // extracts successfully, as BrokenDirectoriesGiveFewerOrNoEntries shows.
    ASSERT_GT(zip.getNumEntries(), 0);
    const auto result = zip.uncompressAll();
    ASSERT_TRUE(result.failed());
    // Only the start of the message is compared; the full message is printed when it differs.
    EXPECT_TRUE(result.getErrorMessage().startsWith(c.message)) << result.getErrorMessage();
}

namespace
{
// Sets only name and content; every other HandBuiltZipEntry field keeps its default, which the
// cases then change one at a time.
HandBuiltZipEntry entry(const std::string& name, const std::string& content)
{
    HandBuiltZipEntry e;
    e.name = name;
    e.content = content;
    return e;
}

HandBuiltZipArchive archiveOf(std::vector<HandBuiltZipEntry> entries)
{
    HandBuiltZipArchive archive;
    archive.entries = std::move(entries);
    return archive;
}

// Applies the change to a.txt only, so b.txt stays valid and each case shows that one bad entry
// refuses the whole archive.
HandBuiltZipArchive withFirst(std::function<void(HandBuiltZipEntry&)> change)
{
    auto archive = archiveOf({ entry("a.txt", textOfLength(3000)), entry("b.txt", "bee") });
    change(archive.entries[0]);
    return archive;
}

// The data inflates to inflatedSize zero bytes, while the directory claims claimedSize and a
// checksum of zero.
HandBuiltZipEntry deflateBomb(size_t inflatedSize, uint32_t claimedSize)
{
    auto bomb = entry("bomb.bin", "");
    bomb.data = deflatedZeros(inflatedSize);
    bomb.uncompressedSize = claimedSize;
    bomb.crc = 0;
    return bomb;
}
} // namespace

// Each message names the check that refuses the case. For example, a.txt holds 3000 bytes, so
// claiming 2999 or 3001 is a size mismatch, while 1024 * 1024 + 1 is refused as too large.
INSTANTIATE_TEST_SUITE_P(Cases, RefusedArchives, testing::Values(
    RefusedArchive { "a stored checksum that does not match the data",
                     [] { return withFirst([](auto& e) { e.crc = 0x12345678; }); },
                     "Entry checksum does not match: a.txt" },
    RefusedArchive { "a stored entry whose checksum does not match",
                     [] { return withFirst([](auto& e) { e.method = 0; e.crc = 1; }); },
                     "Entry checksum does not match: a.txt" },
    RefusedArchive { "a claimed uncompressed size of 4 GiB",
                     [] { return withFirst([](auto& e) { e.uncompressedSize = 0xFFFFFFFF; }); },
                     "Entry is too large: a.txt" },
    RefusedArchive { "a claimed size just above the entry limit",
                     [] { return withFirst([](auto& e) { e.uncompressedSize = 1024 * 1024 + 1; }); },
                     "Entry is too large: a.txt" },
    RefusedArchive { "entries that together claim more than the limit",
                     [] {
                         std::vector<HandBuiltZipEntry> entries;
                         // One entry may hold exactly 1 MiB, since one byte more is refused above
                         // as too large; nine such entries claim 9 MiB together and pass the total
                         // limit.
                         for (int i = 0; i < 9; ++i)
                             entries.push_back(deflateBomb(1024 * 1024, 1024 * 1024));
                         // The pointer difference gives each entry its index, naming them zeros0
                         // to zeros8, so no two share a name.
                         for (auto& e : entries)
                             e.name = "zeros" + std::to_string(&e - entries.data());
                         return archiveOf(entries);
                     },
                     "Entries are too large" },
    RefusedArchive { "a deflate bomb that claims a small size",
                     [] { return archiveOf({ deflateBomb(64 * 1024 * 1024, 1000) }); },
                     "Entry size does not match the directory: bomb.bin" },
    RefusedArchive { "a claimed size smaller than the data",
                     [] { return withFirst([](auto& e) { e.uncompressedSize = 2999; }); },
                     "Entry size does not match the directory: a.txt" },
    RefusedArchive { "a claimed size larger than the data",
                     [] { return withFirst([](auto& e) { e.uncompressedSize = 3001; }); },
                     "Entry size does not match the directory: a.txt" },
    RefusedArchive { "deflated data cut short",
                     [] { return withFirst([](auto& e) { e.data = rawDeflate(e.content).substr(0, 40); }); },
                     "Entry size does not match the directory: a.txt" },
    RefusedArchive { "deflated data that is not deflate",
                     [] { return withFirst([](auto& e) { e.data = std::string(100, '\xFF'); }); },
                     "Entry size does not match the directory: a.txt" },
    RefusedArchive { "a stored entry whose sizes differ",
                     [] { return withFirst([](auto& e) { e.method = 0; e.compressedSize = 100; }); },
                     "Entry size does not match the directory: a.txt" },
    RefusedArchive { "a compressed size beyond the end of the file",
                     [] { return withFirst([](auto& e) { e.compressedSize = 0x7FFFFFFF; }); },
                     "Failed to open the zip file for reading" },
    RefusedArchive { "a compressed size of 4 GiB",
                     [] { return withFirst([](auto& e) { e.compressedSize = 0xFFFFFFFF; }); },
                     "Failed to open the zip file for reading" },
    RefusedArchive { "a local header offset beyond the end of the file",
                     [] { return withFirst([](auto& e) { e.localHeaderOffset = 0xFFFFFFF0; }); },
                     "Failed to open the zip file for reading" },
    RefusedArchive { "a local header offset that points at data",
                     [] { return withFirst([](auto& e) { e.localHeaderOffset = 40; }); },
                     "Failed to open the zip file for reading" },
    RefusedArchive { "a local extra field that runs past the file",
                     [] { return withFirst([](auto& e) { e.extra = std::string(10, 'x'); e.compressedSize = 0x7FFFFFF0; }); },
                     "Failed to open the zip file for reading" },
    RefusedArchive { "a compression method other than stored and deflate",
                     [] { return withFirst([](auto& e) { e.method = 12; }); },
                     "Unsupported compression method: a.txt" },
    RefusedArchive { "a folder entry among valid ones",
                     [] { return archiveOf({ entry("a.txt", "a"), entry("dir/", ""), entry("b.txt", "b") }); },
                     "Folder entry is not supported: dir/" },
    RefusedArchive { "more entries than any file of ours holds",
                     [] {
                         std::vector<HandBuiltZipEntry> entries;
                         // 4097 empty entries, one more than 4096; the directory still lists
                         // entries, and extraction refuses the archive.
                         for (int i = 0; i < 4097; ++i)
                             entries.push_back(entry("e" + std::to_string(i), ""));
                         return archiveOf(entries);
                     },
                     "Too many entries" }));

TEST_F(ZipFiles, TheFirstOfTwoEntriesWithOneNameIsKept)
{
    // Both records are listed, but lookup by name gives the first one's contents, so a later entry
    // of the same name cannot replace it.
    MemoryBasedZipUncompressor zip(write(buildZip(archiveOf({ entry("same", "first"), entry("same", "second") }))));
    ASSERT_EQ(zip.getNumEntries(), 2);
    ASSERT_TRUE(zip.uncompressAll().wasOk());
    EXPECT_EQ(contentOf(zip, "same"), "first");
}

TEST_F(ZipFiles, TheEndRecordIsFoundOnlyNearTheEndOfTheFile)
{
    // From the cases: an end record starting 1024 bytes before the file's end is found, while one
    // starting 1046 bytes before is not, so the search reaches back at least 1024 and fewer than
    // 1046 bytes.
    struct Case
    {
        size_t commentLength;
        int entries;
    };
    // The end record is 22 bytes: with a comment of 1002 bytes it starts
    // 1024 bytes before the end, with 1024 bytes 1046 before.
    for (const auto& c : { Case { 0, 1 }, Case { 1002, 1 }, Case { 1024, 0 }, Case { 5000, 0 } })
    {
        SCOPED_TRACE(c.commentLength);
        auto archive = archiveOf({ entry("a.txt", "a") });
        archive.comment = std::string(c.commentLength, 'c');
        MemoryBasedZipUncompressor zip(write(buildZip(archive)));
        EXPECT_EQ(zip.getNumEntries(), c.entries);
    }
}

TEST_F(ZipFiles, BrokenDirectoriesGiveFewerOrNoEntries)
{
    struct Case
    {
        const char* description;
        std::function<std::string()> make;
        int entries;
    };
    // Each call gives a fresh valid archive, so a case can break one field of its own copy.
    const auto twoEntries = [] { return archiveOf({ entry("a.txt", "a"), entry("b.txt", "b") }); };
    // The count in the end record only limits the listing: 65535 still gives the two records
    // present, and 1 gives just the first.
    const Case cases[] = {
        { "an empty file", [] { return std::string(); }, 0 },
        { "a file shorter than an end record", [] { return std::string("PK\x05\x06", 4); }, 0 },
        { "text", [] { return textOfLength(3000); }, 0 },
        { "an end record cut short", [&] { auto b = buildZip(twoEntries()); return b.substr(0, b.size() - 4); }, 0 },
        { "a directory offset beyond the file", [&] { auto a = twoEntries(); a.directoryOffset = 0xFFFFFFF0; return buildZip(a); }, 0 },
        { "a directory offset past the directory", [&] { auto a = twoEntries(); a.directoryOffset = 0x7FFFFFFF; return buildZip(a); }, 0 },
        { "no entries", [] { return buildZip({}); }, 0 },
        { "a count beyond the records", [&] { auto a = twoEntries(); a.entryCount = 65535; return buildZip(a); }, 2 },
        { "a count below the records", [&] { auto a = twoEntries(); a.entryCount = 1; return buildZip(a); }, 1 },
        { "a name that runs past the directory",
          [&] {
              auto bytes = buildZip(twoEntries());
              // Offset 28 of a central directory record holds the name length; at 0xFFFF, b.txt's
              // name runs past the directory, so only a.txt stays listed.
              putShort(bytes, findDirectoryRecord(bytes, "b.txt") + 28, 0xFFFF);
              return bytes;
          },
          1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.description);
        MemoryBasedZipUncompressor zip(write(c.make()));
        EXPECT_EQ(zip.getNumEntries(), c.entries);
        // What the directory still lists is whole; an empty table extracts
        // nothing (the file format calls such a file unreadable).
        EXPECT_TRUE(zip.uncompressAll().wasOk());
    }
}

TEST_F(ZipFiles, AMissingOrOversizedFileGivesNoEntries)
{
    MemoryBasedZipUncompressor missing(folder.getFile("missing.zip"));
    EXPECT_EQ(missing.getNumEntries(), 0);

    // A valid archive behind 16 MiB of other bytes.
    const auto archive = buildZip(archiveOf({ entry("a.txt", "a") }));
    // The archive itself is valid and its end record is near the file's end, so only a total size
    // above maximumArchiveSize can explain the empty listing.
    std::string big(MemoryBasedZipUncompressor::maximumArchiveSize, '\0');
    big += archive;
    MemoryBasedZipUncompressor oversized(write(big));
    EXPECT_EQ(oversized.getNumEntries(), 0);
}

// Entry names are outside bytes: a name that is not well-formed UTF-8 is
// refused, never read as another name. Read leniently, an overlong "0" would
// make the first entry below a second "Prog_000" that hides the real one.
TEST_F(ZipFiles, AnEntryNamedWithMalformedUtf8IsRefused)
{
    MemoryBasedZipUncompressor forged(
        write(buildZip(archiveOf({ entry("Prog_00\xc0\xb0", "forged"), entry("Prog_000", "real") }))));
    // The forged entry is dropped, not read as a second Prog_000.
    EXPECT_EQ(forged.getNumEntries(), 1);
    ASSERT_TRUE(forged.uncompressAll().wasOk());
    EXPECT_EQ(contentOf(forged, "Prog_000"), "real");

    // Each malformed sequence sits between two letters of the first name; the entry after it must
    // stay listed and readable.
    for (const auto& c : malformedUtf8())
    {
        MemoryBasedZipUncompressor zip(
            write(buildZip(archiveOf({ entry("a" + c.bytes + "b", "bent"), entry("good", "kept") }))));
        ASSERT_EQ(zip.getNumEntries(), 1) << c.what;
        // The good entry moves to index 0, so the dropped entry leaves no gap in the table.
        EXPECT_EQ(zip.getEntry(0)->filename, "good") << c.what;
        ASSERT_TRUE(zip.uncompressAll().wasOk()) << c.what;
        EXPECT_EQ(contentOf(zip, "good"), "kept") << c.what;
    }
}
