/*
 * Checks MemoryBasedZipBuilder's output at the byte level: each header, directory and end-record
 * field it writes, the raw deflate data, the fixed timestamp and independence from the time zone.
 * Where the tools are installed, the same archive is also handed to unzip, zipinfo and Python's
 * zipfile. buildArchive and writeArchiveFiles supply a three-entry archive: a 3000-byte pattern,
 * an empty entry and an entry with a UTF-8 name. The last test feeds one builder several entries
 * to show that each is compressed on its own.
 */
#include <gtest/gtest.h>

#include <ctime>

#include "file/MemoryBasedZipBuilder.h"
#include "support/ExternalTools.h"
#include "support/HandBuiltZip.h"
#include "support/ScopedEnvironment.h"
#include "support/TemporaryFolder.h"

using namespace testsupport;

namespace
{
// 3000 bytes, so the copy into the compressor takes more than one piece.
std::string patternBytes()
{
    std::string bytes;
    for (int i = 0; i < 3000; ++i)
        bytes.push_back((char) ((i * 7) % 251));
    return bytes;
}

// CRC-32 values computed with Python's zlib.crc32.
constexpr uint32_t patternCrc = 0x84632E22;
constexpr uint32_t helloCrc = 0x3610A686;
const std::string utf8Name = "\xC3\x9Cn\xC3\xAF.xml"; // "Ünï.xml"

// A prefix is written to the stream first, so the archive starts at a non-zero stream position.
// The prefix is cut off again by its UTF-8 byte count, leaving offsets measured from the archive's
// first byte.
std::string buildArchive(const juce::String& prefix = {})
{
    MemoryBasedZipBuilder builder;
    builder.addEntry("pattern.bin", toBlock(patternBytes()));
    builder.addEntry("empty", {});
    builder.addEntry(juce::String::fromUTF8(utf8Name.c_str()), toBlock("hello"));

    juce::MemoryOutputStream out;
    out << prefix;
    EXPECT_TRUE(builder.writeToStream(out));
    return toBytes(out.getMemoryBlock()).substr(prefix.getNumBytesAsUTF8());
}

// The pattern is saved beside the archive so the Python test can compare the extracted bytes with
// it.
void writeArchiveFiles(const TemporaryFolder& folder)
{
    writeBytes(folder.getFile("archive.zip"), buildArchive());
    writeBytes(folder.getFile("pattern.bin"), patternBytes());
}
} // namespace

TEST(MemoryBasedZipBuilder, WithoutEntriesWritesOnlyTheEndRecord)
{
    MemoryBasedZipBuilder builder;
    juce::MemoryOutputStream out;
    out << "prefix";
    ASSERT_TRUE(builder.writeToStream(out));

    // An archive without entries is the 22-byte end record alone: its 4-byte signature followed by
    // 18 zero bytes for disk numbers, counts, directory size, directory offset and comment length.
    const auto archive = toBytes(out.getMemoryBlock()).substr(6);
    EXPECT_EQ(archive, std::string("PK\x05\x06", 4) + std::string(18, '\0'));
}

TEST(MemoryBasedZipBuilder, LaysOutHeadersDirectoryAndEndRecordFieldByField)
{
    // Written behind other bytes: offsets count from where the archive starts.
    const auto archive = buildArchive("0123456789");

    struct Expected
    {
        std::string name;
        uint32_t crc;
        std::string content;
    };
    const Expected expected[] = {
        { "pattern.bin", patternCrc, patternBytes() },
        { "empty", 0, "" },
        { utf8Name, helloCrc, "hello" },
    };

    // Local headers follow one another without gaps or data descriptors; each starts where the
    // previous entry's compressed data ends.
    size_t position = 0;
    for (const auto& entry : expected)
    {
        SCOPED_TRACE(entry.name);
        const auto local = findLocalHeader(archive, entry.name);
        ASSERT_EQ(local, position);
        EXPECT_EQ(getShort(archive, local + 4), 10);      // version needed
        EXPECT_EQ(getShort(archive, local + 6), 0);       // flags
        EXPECT_EQ(getShort(archive, local + 8), 8);       // deflate
        EXPECT_EQ(getShort(archive, local + 10), 0x0000); // 00:00:00
        EXPECT_EQ(getShort(archive, local + 12), 0x4221); // 2013-01-01
        EXPECT_EQ(getInt(archive, local + 14), entry.crc);
        EXPECT_EQ(getInt(archive, local + 22), entry.content.size());
        EXPECT_EQ(getShort(archive, local + 26), entry.name.size());
        EXPECT_EQ(getShort(archive, local + 28), 0);

        // The stored bytes are zlib's raw deflate at level 5.
        const auto compressed = rawDeflate(entry.content, 5);
        EXPECT_EQ(getInt(archive, local + 18), compressed.size());
        EXPECT_EQ(archive.substr(local + 30 + entry.name.size(), compressed.size()), compressed);

        const auto record = findDirectoryRecord(archive, entry.name);
        ASSERT_NE(record, std::string::npos);
        EXPECT_EQ(getShort(archive, record + 4), 20); // version made by
        // The 26 bytes from version needed through extra-field length are the same in the
        // directory record as in the local header.
        EXPECT_EQ(archive.substr(record + 6, 26), archive.substr(local + 4, 26));
        // Comment length, start disk, internal attributes and external attributes are all zero: 2
        // + 2 + 2 + 4 = 10 bytes.
        EXPECT_EQ(archive.substr(record + 32, 10), std::string(10, '\0'));
        // The offset counts from the archive start despite the 10-byte prefix in the stream.
        EXPECT_EQ(getInt(archive, record + 42), local);

        // For pattern.bin the next header comes 30 + 11 bytes plus the compressed size later.
        position = local + 30 + entry.name.size() + compressed.size();
    }
    // An empty entry still stores two bytes of deflate output, an empty final block.
    EXPECT_EQ(rawDeflate("", 5), std::string("\x03\x00", 2));

    const auto directoryStart = position;
    const auto end = findEndRecord(archive);
    // The end record carries no comment, so it is the archive's last 22 bytes.
    ASSERT_EQ(end + 22, archive.size());
    EXPECT_EQ(findDirectoryRecord(archive, "pattern.bin"), directoryStart);
    EXPECT_EQ(getInt(archive, end + 4), 0u); // disk numbers
    EXPECT_EQ(getShort(archive, end + 8), 3);
    EXPECT_EQ(getShort(archive, end + 10), 3);
    // The directory size is the distance from the first directory record to the end record.
    EXPECT_EQ(getInt(archive, end + 12), end - directoryStart);
    EXPECT_EQ(getInt(archive, end + 16), directoryStart);
    EXPECT_EQ(getShort(archive, end + 20), 0);
}

TEST(MemoryBasedZipBuilder, SameEntriesInTwoTimeZonesGiveIdenticalBytes)
{
    std::string first, second;
    {
        ScopedEnvironment environment;
        // The two zones are a full day apart, and tzset makes the C library reread TZ each time,
        // so a timestamp taken from local time would differ between the two archives.
        environment.set("TZ", "Pacific/Kiritimati");
        tzset();
        first = buildArchive();
        environment.set("TZ", "America/Adak");
        tzset();
        second = buildArchive();
    }
    // Rereads TZ once the environment is restored, so later tests do not run in the last zone set
    // here.
    tzset();

    EXPECT_EQ(first, second);
}

TEST(MemoryBasedZipBuilder, UnzipTestsTheArchiveWithoutErrors)
{
    SZO_SKIP_UNLESS_INSTALLED("unzip");
    TemporaryFolder folder;
    writeArchiveFiles(folder);

    const auto run = runTool({ "unzip", "-t", folder.getFile("archive.zip").getFullPathName() });
    ASSERT_TRUE(run.started);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(run.output.contains("No errors detected")) << run.output;
    EXPECT_TRUE(run.output.contains("testing: pattern.bin")) << run.output;
}

TEST(MemoryBasedZipBuilder, ZipinfoReportsDeflateAndTheFixedStamp)
{
    SZO_SKIP_UNLESS_INSTALLED("zipinfo");
    TemporaryFolder folder;
    writeArchiveFiles(folder);

    const auto run = runTool({ "zipinfo", "-v", folder.getFile("archive.zip").getFullPathName() });
    ASSERT_TRUE(run.started);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // Spaces are removed so the label matches do not depend on zipinfo's column alignment; each of
    // the three entries must report deflate and the fixed stamp.
    const auto compact = run.output.removeCharacters(" ");
    const auto occurrences = [&](const juce::String& text) {
        int count = 0;
        for (int at = compact.indexOf(text); at >= 0; at = compact.indexOf(at + 1, text))
            ++count;
        return count;
    };
    EXPECT_EQ(occurrences("compressionmethod:deflated"), 3) << run.output;
    EXPECT_EQ(occurrences("filelastmodifiedon(DOSdate/time):2013Jan100:00:00"), 3) << run.output;
    EXPECT_TRUE(run.output.contains("There is no zipfile comment")) << run.output;
}

TEST(MemoryBasedZipBuilder, PythonZipfileReadsEveryEntryAndItsFields)
{
    SZO_SKIP_UNLESS_INSTALLED("python3");
    TemporaryFolder folder;
    writeArchiveFiles(folder);

    const auto script = R"PY(
import sys, zipfile, zlib
archive, pattern = sys.argv[1], open(sys.argv[2], 'rb').read()
expected = [('pattern.bin', pattern), ('empty', b''), ('\u00dcn\u00ef.xml', b'hello')]
with zipfile.ZipFile(archive) as z:
    assert z.testzip() is None
    infos = z.infolist()
    assert [i.filename.encode('cp437').decode('utf-8') for i in infos] == [n for n, _ in expected], [i.filename for i in infos]
    raw = open(archive, 'rb').read()
    for info, (name, data) in zip(infos, expected):
        assert info.compress_type == zipfile.ZIP_DEFLATED
        assert info.date_time == (2013, 1, 1, 0, 0, 0), info.date_time
        assert info.flag_bits == 0 and info.extra == b'' and info.comment == b''
        assert info.create_version == 20 and info.extract_version == 10
        assert info.CRC == zlib.crc32(data) and info.file_size == len(data)
        assert z.read(info) == data
        c = zlib.compressobj(5, zlib.DEFLATED, -15, 8)
        deflated = c.compress(data) + c.flush()
        start = info.header_offset + 30 + len(info.filename.encode('cp437'))
        assert raw[start:start + info.compress_size] == deflated
print('archive ok')
)PY";
    // The script decodes names as cp437, as zipfile does when the UTF-8 flag is clear, then back
    // to UTF-8. It recomputes raw deflate at level 5 with negative window bits (no zlib header) to
    // compare with the stored bytes.
    const auto run = runPython(script, { folder.getFile("archive.zip").getFullPathName(),
                                         folder.getFile("pattern.bin").getFullPathName() });
    ASSERT_TRUE(run.started);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(run.output.contains("archive ok")) << run.output;
}

// One compressor serves the whole archive; every entry must still be
// compressed as if it were the only one: nothing of an earlier entry (its
// window, its end) may reach a later one.
TEST(MemoryBasedZipBuilder, EveryEntryIsCompressedAsIfItWereTheOnlyOne)
{
    std::string incompressible;
    uint32_t state = 12345;
    // A linear congruential sequence, keeping the top byte of each state, gives 70000 bytes that
    // deflate cannot shrink, far longer than the 3000-byte pattern.
    for (int i = 0; i < 70000; ++i)
    {
        state = state * 1103515245u + 12345u;
        incompressible.push_back((char) (state >> 24));
    }
    const std::string text = "<Comment>A comment of ordinary length</Comment>";
    // Repeated text tests that the window is reset: if the second copy could refer back to the
    // first, its bytes would differ from rawDeflate of the text alone. The empty entry after data
    // checks that no end of the previous stream reaches it.
    const std::vector<std::pair<std::string, std::string>> entries = {
        { "first", text },
        { "the same again", text },
        { "empty after data", "" },
        { "pieces", patternBytes() },
        { "larger than any piece and incompressible", incompressible },
        { "the first again", text },
    };

    MemoryBasedZipBuilder builder;
    for (const auto& [name, content] : entries)
        builder.addEntry(name, toBlock(content));
    juce::MemoryOutputStream out;
    ASSERT_TRUE(builder.writeToStream(out));
    const auto archive = toBytes(out.getMemoryBlock());

    for (const auto& [name, content] : entries)
    {
        SCOPED_TRACE(name);
        const auto local = findLocalHeader(archive, name);
        ASSERT_NE(local, std::string::npos);
        const auto expected = rawDeflate(content, 5); // a new zlib stream for this entry alone
        EXPECT_EQ(getInt(archive, local + 14), crc32Of(content));
        ASSERT_EQ(getInt(archive, local + 18), expected.size());
        EXPECT_EQ(archive.substr(local + 30 + name.size(), expected.size()), expected);
    }
}
