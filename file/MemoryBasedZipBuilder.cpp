#include "file/MemoryBasedZipBuilder.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

namespace
{
constexpr uint32_t localHeaderSignature = 0x04034B50;
constexpr uint32_t centralHeaderSignature = 0x02014B50;
constexpr uint32_t endRecordSignature = 0x06054B50;
constexpr uint16_t versionNeededToExtract = 10;
constexpr uint16_t versionMadeBy = 20;
constexpr uint16_t methodStored = 0;
constexpr uint16_t methodDeflated = 8;
constexpr size_t copyPieceSize = 2048;
constexpr juce::int64 largestOffset = std::numeric_limits<uint32_t>::max();

bool writeShort(juce::OutputStream& out, uint16_t value)
{
    return out.writeShort((short) value);
}

bool writeInt(juce::OutputStream& out, uint32_t value)
{
    return out.writeInt((int) value);
}

// Offsets 4 to 29 of a local header: also the middle of a directory record.
bool writeSharedHeaderFields(juce::OutputStream& out, const MemoryBasedZipBuilder::DataEntry& entry, size_t nameBytes)
{
    return writeShort(out, versionNeededToExtract)
        && writeShort(out, 0) // flags
        && writeShort(out, entry.compressionLevel > 0 ? methodDeflated : methodStored)
        && writeShort(out, MemoryBasedZipBuilder::entryTime)
        && writeShort(out, MemoryBasedZipBuilder::entryDate)
        && writeInt(out, entry.crc)
        && writeInt(out, entry.compressedSize)
        && writeInt(out, (uint32_t) entry.data.getSize())
        && writeShort(out, (uint16_t) nameBytes)
        && writeShort(out, 0); // extra field length
}

// Compresses (or copies) the entry's bytes into the buffer and computes
// their CRC-32.
bool encodeEntry(MemoryBasedZipBuilder::DataEntry& entry, juce::MemoryOutputStream& buffer)
{
    std::unique_ptr<juce::GZIPCompressorOutputStream> compressor;
    if (entry.compressionLevel > 0)
        compressor = std::make_unique<juce::GZIPCompressorOutputStream>(
            buffer, entry.compressionLevel >= 10 ? -1 : entry.compressionLevel,
            juce::GZIPCompressorOutputStream::windowBitsRaw);

    juce::OutputStream& out = compressor != nullptr ? static_cast<juce::OutputStream&>(*compressor) : buffer;
    auto crc = crc32(0L, Z_NULL, 0);
    const auto* bytes = static_cast<const Bytef*>(entry.data.getData());
    for (size_t done = 0; done < entry.data.getSize();)
    {
        const auto piece = std::min(copyPieceSize, entry.data.getSize() - done);
        crc = crc32(crc, bytes + done, (uInt) piece);
        if (!out.write(bytes + done, piece))
            return false;
        done += piece;
    }
    entry.crc = (uint32_t) crc;

    if (compressor != nullptr)
        compressor->flush(); // ends the deflate stream
    return true;
}
} // namespace

MemoryBasedZipBuilder::DataEntry::DataEntry(const juce::String& entryName,
                                            const juce::MemoryBlock& entryData,
                                            const juce::String& path)
    : name(entryName), data(entryData), storedPath(path.isEmpty() ? entryName : path)
{
}

void MemoryBasedZipBuilder::addEntry(const juce::String& name, const juce::MemoryBlock& data, const juce::String& storedPath)
{
    entries.emplace_back(name, data, storedPath);
}

bool MemoryBasedZipBuilder::writeToStream(juce::OutputStream& target)
{
    if (entries.size() > std::numeric_limits<uint16_t>::max())
        return false;

    const auto archiveStart = target.getPosition();
    const auto offsetFromStart = [&] { return target.getPosition() - archiveStart; };

    for (auto& entry : entries)
    {
        const auto name = entry.storedPath.toUTF8();
        const auto nameBytes = name.sizeInBytes() - 1;
        juce::MemoryOutputStream buffer(256);
        if (nameBytes > std::numeric_limits<uint16_t>::max()
            || (juce::int64) entry.data.getSize() > largestOffset
            || !encodeEntry(entry, buffer)
            || (juce::int64) buffer.getDataSize() > largestOffset
            || offsetFromStart() > largestOffset)
            return false;

        entry.compressedSize = (uint32_t) buffer.getDataSize();
        entry.headerOffset = (uint32_t) offsetFromStart();

        if (!writeInt(target, localHeaderSignature)
            || !writeSharedHeaderFields(target, entry, nameBytes)
            || !target.write(name.getAddress(), nameBytes)
            || !target.write(buffer.getData(), buffer.getDataSize()))
            return false;
    }

    const auto directoryStart = offsetFromStart();
    for (const auto& entry : entries)
    {
        const auto name = entry.storedPath.toUTF8();
        const auto nameBytes = name.sizeInBytes() - 1;
        if (!writeInt(target, centralHeaderSignature)
            || !writeShort(target, versionMadeBy)
            || !writeSharedHeaderFields(target, entry, nameBytes)
            || !writeShort(target, 0)  // comment length
            || !writeShort(target, 0)  // disk number start
            || !writeShort(target, 0)  // internal attributes
            || !writeInt(target, 0)    // external attributes
            || !writeInt(target, entry.headerOffset)
            || !target.write(name.getAddress(), nameBytes))
            return false;
    }
    const auto directoryEnd = offsetFromStart();
    if (directoryEnd > largestOffset)
        return false;

    const auto count = (uint16_t) entries.size();
    return writeInt(target, endRecordSignature)
        && writeShort(target, 0) // this disk
        && writeShort(target, 0) // disk where the directory starts
        && writeShort(target, count)
        && writeShort(target, count)
        && writeInt(target, (uint32_t) (directoryEnd - directoryStart))
        && writeInt(target, (uint32_t) directoryStart)
        && writeShort(target, 0); // comment length
}
