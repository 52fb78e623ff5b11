/*
 * Loads an archive file whole into memory, parses its central directory into ZipEntry records, and
 * extracts entries from that copy. The constructor reads the file and calls readDirectory.
 * createStreamForEntry wraps an entry's bytes in a stream over archiveBytes, inflating raw deflate
 * for any method but stored. uncompressAll checks the claimed sizes, then runs uncompressEntry on
 * each entry, which checks size and CRC-32 before the bytes go into contents for findEntry.
 */
#include "file/MemoryBasedZipUncompressor.h"

#include <zlib.h>

#include "platform/OutsideText.h"
#include "platform/RegularFileReading.h"

#include <algorithm>

namespace
{
constexpr uint32_t localHeaderSignature = 0x04034B50;
constexpr uint32_t endRecordSignature = 0x06054B50;
constexpr int localHeaderSize = 30;
constexpr int directoryRecordSize = 46;
constexpr int endRecordSize = 22;
// An end record is looked for only near the end of the file: one that starts
// within the last 1024 bytes is always found, a longer archive comment hides it.
constexpr int endRecordSearchRange = 1024 + endRecordSize - 1;
constexpr int methodStored = 0;
constexpr int methodDeflated = 8;
constexpr int extractionChunkSize = 8192;

// The date holds years since 1980 in bits 9 to 15, the month in 5 to 8 and the day in 0 to 4; the
// time holds hours in 11 to 15, minutes in 5 to 10 and halved seconds in 0 to 4. The month is
// lowered by one because juce::Time counts months from 0, and the stamp is taken as local time.
juce::Time timeFromDosWords(uint16_t time, uint16_t date)
{
    return juce::Time(1980 + (date >> 9), ((date >> 5) & 15) - 1, date & 31,
                      time >> 11, (time >> 5) & 63, (time & 31) * 2, 0, true);
}

} // namespace

MemoryBasedZipUncompressor::MemoryBasedZipUncompressor(const juce::File& archive)
{
    // Read whole, once: the application's archives are tens of KiB.
    const auto reading = platform::readRegularFileTelling(archive, (size_t) maximumArchiveSize, archiveBytes);
    // Only a file that could not be opened at all counts as not opened; one too large or too short
    // still sets opened but leaves no entries.
    opened = reading != platform::RegularFileReading::notOpened;
    if (reading != platform::RegularFileReading::read || archiveBytes.getSize() < (size_t) endRecordSize)
    {
        archiveBytes.reset();
        return;
    }
    readDirectory();
}

MemoryBasedZipUncompressor::~MemoryBasedZipUncompressor() = default;

void MemoryBasedZipUncompressor::readDirectory()
{
    const auto* archive = static_cast<const uint8_t*>(archiveBytes.getData());
    const auto archiveSize = archiveBytes.getSize();

    // The last end record signature with a whole record behind it, near the end.
    const auto lowest = archiveSize > (size_t) endRecordSearchRange ? archiveSize - endRecordSearchRange : 0;
    // The scan runs backwards from the last offset where a whole record fits, so the last
    // signature wins; for a 5000-byte file the start is 4978 and lowest is 5000 - 1045 = 3955,
    // giving 1024 candidate offsets.
    auto endRecord = (juce::int64) (archiveSize - endRecordSize);
    while (endRecord >= (juce::int64) lowest && juce::ByteOrder::littleEndianInt(archive + endRecord) != endRecordSignature)
        --endRecord;
    if (endRecord < (juce::int64) lowest)
        return;

    // The end record holds the total entry count at offset 10 and the directory's start at 16; an
    // empty directory, or one not starting before the end record, gives no entries.
    const int count = juce::ByteOrder::littleEndianShort(archive + endRecord + 10);
    const size_t directoryOffset = juce::ByteOrder::littleEndianInt(archive + endRecord + 16);
    if (count == 0 || directoryOffset >= (size_t) endRecord)
        return;

    // The directory ends where the end record begins.
    const auto* bytes = archive + directoryOffset;
    const auto size = (size_t) endRecord - directoryOffset;
    size_t position = 0;
    uint16_t lastTime = 0, lastDate = 0;
    juce::Time lastStamp;
    for (int i = 0; i < count; ++i)
    {
        // Each record must fit in what is left of the directory before its fields and then its
        // name are read; position never passes size here, since the step below breaks when it
        // would.
        if (size - position < (size_t) directoryRecordSize)
            break;
        const auto* record = bytes + position;
        const size_t nameLength = juce::ByteOrder::littleEndianShort(record + 28);
        if (size - position - directoryRecordSize < nameLength)
            break;

        auto entry = std::make_unique<ZipEntry>();
        // Record offsets: method 10, time 12, date 14, CRC 16, compressed size 20, uncompressed
        // size 24, name length 28, local header offset 42; sizes and offsets are read unsigned
        // into 64-bit fields.
        entry->compressionMethod = juce::ByteOrder::littleEndianShort(record + 10);
        entry->isCompressed = entry->compressionMethod != methodStored;
        const auto time = juce::ByteOrder::littleEndianShort(record + 12);
        const auto date = juce::ByteOrder::littleEndianShort(record + 14);
        if (i == 0 || time != lastTime || date != lastDate) // converting a local time is slow
        {
            lastStamp = timeFromDosWords(time, date);
            lastTime = time;
            lastDate = date;
        }
        entry->fileTime = lastStamp;
        entry->crc = juce::ByteOrder::littleEndianInt(record + 16);
        entry->compressedSize = juce::ByteOrder::littleEndianInt(record + 20);
        entry->uncompressedSize = juce::ByteOrder::littleEndianInt(record + 24);
        entry->streamOffset = juce::ByteOrder::littleEndianInt(record + 42);
        // A name that is not well-formed UTF-8 is refused: decoded leniently
        // it could read as another entry's name.
        const auto* name = reinterpret_cast<const char*>(record + directoryRecordSize);
        if (platform::isStrictUtf8(name, nameLength))
        {
            entry->filename = juce::String::fromUTF8(name, (int) nameLength);
            entries.add(entry.release());
        }

        // The step skips the name, the extra field (length at offset 30) and the comment (length
        // at 32), also for a record left out, so later records stay aligned.
        position += directoryRecordSize + nameLength + juce::ByteOrder::littleEndianShort(record + 30) + juce::ByteOrder::littleEndianShort(record + 32);
        if (position > size)
            break;
    }
}

std::unique_ptr<juce::InputStream> MemoryBasedZipUncompressor::createStreamForEntry(int index)
{
    const auto* entry = entries[index];
    if (entry == nullptr)
        return nullptr;

    // The local header must be where the directory says; its own name and
    // extra lengths place the data (they may differ from the directory's).
    const auto* archive = static_cast<const uint8_t*>(archiveBytes.getData());
    const auto archiveSize = (juce::int64) archiveBytes.getSize();
    if (entry->streamOffset + localHeaderSize > archiveSize
        || juce::ByteOrder::littleEndianInt(archive + entry->streamOffset) != localHeaderSignature)
        return nullptr;
    const auto* header = archive + entry->streamOffset;
    // The local header gives its name length at offset 26 and its extra length at 28; the sums
    // stay in 64 bits, so 32-bit values cannot overflow them.
    const auto dataStart = entry->streamOffset + localHeaderSize + juce::ByteOrder::littleEndianShort(header + 26) + juce::ByteOrder::littleEndianShort(header + 28);
    if (dataStart + entry->compressedSize > archiveSize)
        return nullptr;

    // The stream reads archiveBytes in place, without copying.
    auto stored = std::make_unique<juce::MemoryInputStream>(archive + dataStart, (size_t) entry->compressedSize, false);
    if (!entry->isCompressed)
        return stored;
    // The decompressor owns the stored stream and reads raw deflate, given the directory's
    // uncompressed size as the length.
    return std::make_unique<juce::GZIPDecompressorInputStream>(
        stored.release(), true, juce::GZIPDecompressorInputStream::deflateFormat, entry->uncompressedSize);
}

juce::Result MemoryBasedZipUncompressor::uncompressAll()
{
    if (entries.size() > maximumEntryCount)
        return juce::Result::fail("Too many entries");

    // Claimed sizes are refused before anything is read.
    juce::int64 total = 0;
    for (const auto* entry : entries)
    {
        if (entry->uncompressedSize > maximumEntrySize)
            return juce::Result::fail("Entry is too large: " + entry->filename);
        // Each entry is at most maximumEntrySize here, so even 4096 of them cannot overflow the
        // total.
        total += entry->uncompressedSize;
    }
    if (total > maximumTotalSize)
        return juce::Result::fail("Entries are too large");

    for (int i = 0; i < entries.size(); ++i)
    {
        juce::MemoryBlock bytes;
        const auto result = uncompressEntry(i, bytes);
        if (result.failed())
            return result;
        contents.emplace(entries[i]->filename, std::move(bytes)); // the first of a name stays
    }
    return juce::Result::ok();
}

juce::Result MemoryBasedZipUncompressor::uncompressEntry(int index, juce::MemoryBlock& bytes)
{
    const auto& entry = *entries[index];
    if (entry.filename.endsWith("/"))
        return juce::Result::fail("Folder entry is not supported: " + entry.filename);
    // createStreamForEntry hands any method but stored to the inflater, so other methods are
    // refused first.
    if (entry.compressionMethod != methodStored && entry.compressionMethod != methodDeflated)
        return juce::Result::fail("Unsupported compression method: " + entry.filename);

    const auto stream = createStreamForEntry(index);
    if (stream == nullptr)
        return juce::Result::fail("Failed to open the zip file for reading");

    // One byte more than claimed shows an entry that inflates further.
    juce::MemoryOutputStream out(bytes, false);
    // For a claimed 100 bytes at most 101 are read: 101 means the entry inflates beyond its claim,
    // fewer than 100 means it was cut short, and both fail the size check below.
    const auto limit = entry.uncompressedSize + 1;
    char chunk[extractionChunkSize];
    while ((juce::int64) out.getDataSize() < limit)
    {
        // Each read asks for at most a chunk or what is left to the limit, so the output never
        // passes it.
        const auto wanted = (int) std::min((juce::int64) extractionChunkSize, limit - (juce::int64) out.getDataSize());
        const auto numRead = stream->read(chunk, wanted);
        if (numRead <= 0)
            break;
        out.write(chunk, (size_t) numRead);
    }
    // Flushing trims the external block to what was written, so bytes holds exactly the extracted
    // data.
    out.flush();

    if ((juce::int64) out.getDataSize() != entry.uncompressedSize)
        return juce::Result::fail("Entry size does not match the directory: " + entry.filename);

    // The CRC-32 starts from zlib's initial value and covers the whole output, which is at most
    // maximumEntrySize and so fits uInt.
    const auto crc = crc32(crc32(0L, Z_NULL, 0), static_cast<const Bytef*>(out.getData()), (uInt) out.getDataSize());
    if ((uint32_t) crc != entry.crc)
        return juce::Result::fail("Entry checksum does not match: " + entry.filename);
    return juce::Result::ok();
}

const juce::MemoryBlock* MemoryBasedZipUncompressor::findEntry(const juce::String& name) const
{
    // contents is filled only by uncompressAll, so lookups before it find nothing; names match
    // exactly, with case.
    const auto found = contents.find(name);
    return found != contents.end() ? &found->second : nullptr;
}
