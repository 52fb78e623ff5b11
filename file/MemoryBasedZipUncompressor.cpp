#include "file/MemoryBasedZipUncompressor.h"

#include <zlib.h>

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
constexpr int decompressedBufferSize = 32768;
constexpr int extractionChunkSize = 8192;

uint16_t littleEndianShort(const uint8_t* bytes)
{
    return (uint16_t) (bytes[0] | (bytes[1] << 8));
}

uint32_t littleEndianInt(const uint8_t* bytes)
{
    return (uint32_t) bytes[0] | ((uint32_t) bytes[1] << 8) | ((uint32_t) bytes[2] << 16) | ((uint32_t) bytes[3] << 24);
}

juce::Time timeFromDosWords(uint16_t time, uint16_t date)
{
    return juce::Time(1980 + (date >> 9), ((date >> 5) & 15) - 1, date & 31,
                      time >> 11, (time >> 5) & 63, (time & 31) * 2, 0, true);
}

bool readExactly(juce::InputStream& in, juce::int64 position, void* destination, int numBytes)
{
    return in.setPosition(position) && in.read(destination, numBytes) == numBytes;
}
} // namespace

// The stored bytes of one entry, read straight from the archive file.
class MemoryBasedZipUncompressor::ZipInputStream : public juce::InputStream
{
public:
    ZipInputStream(const ZipEntry& zipEntry, std::unique_ptr<juce::InputStream> archiveStream, juce::int64 archiveSize)
        : entry(zipEntry), stream(std::move(archiveStream))
    {
        uint8_t header[localHeaderSize];
        if (stream == nullptr
            || !readExactly(*stream, entry.streamOffset, header, localHeaderSize)
            || littleEndianInt(header) != localHeaderSignature)
            return;

        // The local header's own name and extra lengths place the data (they
        // may differ from the directory's); the directory gives the sizes.
        const auto size = localHeaderSize + littleEndianShort(header + 26) + littleEndianShort(header + 28);
        if (entry.streamOffset + size + entry.compressedSize <= archiveSize)
            headerSize = size;
    }

    bool isValid() const { return headerSize > 0; }

    juce::int64 getTotalLength() override { return entry.compressedSize; }
    bool isExhausted() override { return headerSize <= 0 || position >= entry.compressedSize; }
    juce::int64 getPosition() override { return position; }

    bool setPosition(juce::int64 newPosition) override
    {
        position = juce::jlimit((juce::int64) 0, entry.compressedSize, newPosition);
        return true;
    }

    int read(void* destination, int maxBytes) override
    {
        if (headerSize <= 0 || maxBytes <= 0)
            return 0;

        const auto wanted = (int) std::min((juce::int64) maxBytes, entry.compressedSize - position);
        if (wanted <= 0 || !stream->setPosition(entry.streamOffset + headerSize + position))
            return 0;

        const auto numRead = stream->read(destination, wanted);
        if (numRead > 0)
            position += numRead;
        return std::max(numRead, 0);
    }

private:
    const ZipEntry entry;
    juce::int64 position = 0;
    int headerSize = 0; // stays 0 unless the local header is where the directory says
    std::unique_ptr<juce::InputStream> stream;
};

MemoryBasedZipUncompressor::MemoryBasedZipUncompressor(const juce::File& archive)
    : source(std::make_unique<juce::FileInputSource>(archive))
{
    readDirectory();
}

MemoryBasedZipUncompressor::~MemoryBasedZipUncompressor() = default;

void MemoryBasedZipUncompressor::readDirectory()
{
    const std::unique_ptr<juce::InputStream> in(source->createInputStream());
    if (in == nullptr)
        return;

    archiveSize = in->getTotalLength();
    if (archiveSize < endRecordSize || archiveSize > maximumArchiveSize)
        return;

    // The last end record signature with a whole record behind it.
    const auto tailStart = std::max((juce::int64) 0, archiveSize - endRecordSearchRange);
    const auto tailSize = (int) (archiveSize - tailStart);
    uint8_t tail[endRecordSearchRange];
    if (!readExactly(*in, tailStart, tail, tailSize))
        return;

    int endRecord = tailSize - endRecordSize;
    while (endRecord >= 0 && littleEndianInt(tail + endRecord) != endRecordSignature)
        --endRecord;
    if (endRecord < 0)
        return;

    const int count = littleEndianShort(tail + endRecord + 10);
    const juce::int64 directoryOffset = littleEndianInt(tail + endRecord + 16);
    const auto directoryEnd = tailStart + endRecord;
    if (count == 0 || directoryOffset >= directoryEnd)
        return;

    // Bounded by the archive's size, checked above.
    juce::MemoryBlock directory((size_t) (directoryEnd - directoryOffset));
    if (!readExactly(*in, directoryOffset, directory.getData(), (int) directory.getSize()))
        return;

    const auto* bytes = static_cast<const uint8_t*>(directory.getData());
    const auto size = directory.getSize();
    size_t position = 0;
    for (int i = 0; i < count; ++i)
    {
        if (size - position < (size_t) directoryRecordSize)
            break;
        const auto* record = bytes + position;
        const size_t nameLength = littleEndianShort(record + 28);
        if (size - position - directoryRecordSize < nameLength)
            break;

        auto entry = std::make_unique<ZipEntry>();
        entry->compressionMethod = littleEndianShort(record + 10);
        entry->isCompressed = entry->compressionMethod != methodStored;
        entry->fileTime = timeFromDosWords(littleEndianShort(record + 12), littleEndianShort(record + 14));
        entry->crc = littleEndianInt(record + 16);
        entry->compressedSize = littleEndianInt(record + 20);
        entry->uncompressedSize = littleEndianInt(record + 24);
        entry->streamOffset = littleEndianInt(record + 42);
        entry->filename = juce::String::fromUTF8(reinterpret_cast<const char*>(record + directoryRecordSize),
                                                 (int) nameLength);
        entries.add(entry.release());

        position += directoryRecordSize + nameLength + littleEndianShort(record + 30) + littleEndianShort(record + 32);
        if (position > size)
            break;
    }
}

std::unique_ptr<juce::InputStream> MemoryBasedZipUncompressor::createStreamForEntry(int index)
{
    const auto* entry = entries[index];
    if (entry == nullptr)
        return nullptr;

    auto stored = std::make_unique<ZipInputStream>(*entry, std::unique_ptr<juce::InputStream>(source->createInputStream()),
                                                   archiveSize);
    if (!stored->isValid())
        return nullptr;
    if (!entry->isCompressed)
        return stored;

    auto inflated = std::make_unique<juce::GZIPDecompressorInputStream>(
        stored.release(), true, juce::GZIPDecompressorInputStream::deflateFormat, entry->uncompressedSize);
    return std::make_unique<juce::BufferedInputStream>(inflated.release(), decompressedBufferSize, true);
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
    if (entry.compressionMethod != methodStored && entry.compressionMethod != methodDeflated)
        return juce::Result::fail("Unsupported compression method: " + entry.filename);

    const auto stream = createStreamForEntry(index);
    if (stream == nullptr)
        return juce::Result::fail("Failed to open the zip file for reading");

    // One byte more than claimed shows an entry that inflates further.
    juce::MemoryOutputStream out(bytes, false);
    const auto limit = entry.uncompressedSize + 1;
    char chunk[extractionChunkSize];
    while ((juce::int64) out.getDataSize() < limit)
    {
        const auto wanted = (int) std::min((juce::int64) extractionChunkSize, limit - (juce::int64) out.getDataSize());
        const auto numRead = stream->read(chunk, wanted);
        if (numRead <= 0)
            break;
        out.write(chunk, (size_t) numRead);
    }
    out.flush();

    if ((juce::int64) out.getDataSize() != entry.uncompressedSize)
        return juce::Result::fail("Entry size does not match the directory: " + entry.filename);

    const auto crc = crc32(crc32(0L, Z_NULL, 0), static_cast<const Bytef*>(out.getData()), (uInt) out.getDataSize());
    if ((uint32_t) crc != entry.crc)
        return juce::Result::fail("Entry checksum does not match: " + entry.filename);
    return juce::Result::ok();
}

const juce::MemoryBlock* MemoryBasedZipUncompressor::findEntry(const juce::String& name) const
{
    const auto found = contents.find(name);
    return found != contents.end() ? &found->second : nullptr;
}
