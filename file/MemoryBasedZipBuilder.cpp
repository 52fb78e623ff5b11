#include "file/MemoryBasedZipBuilder.h"

#include <zlib.h>

#include <algorithm>
#include <limits>
#include <vector>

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

// One raw deflate stream for a whole archive, reset between entries: a new
// stream per entry would allocate and free zlib's state (about 256 KiB) for
// every one of a library's 225 entries. A reset stream writes exactly the
// bytes a new one with the same settings would.
class EntryCompressor
{
public:
    EntryCompressor() = default;
    ~EntryCompressor() { end(); }

    // Compresses the bytes into output, replacing what it held. False when
    // zlib fails.
    bool compress(int level, const Bytef* bytes, size_t size, std::vector<Bytef>& output)
    {
        if (!startEntry(level))
            return false;

        // Room for the whole result at once; grown should zlib need more.
        output.resize(deflateBound(&stream, (uLong) size));
        giveRoom(output, 0);

        // In pieces, so that no single zlib call is handed more than uInt holds.
        for (size_t done = 0; done < size;)
        {
            const auto piece = std::min(copyPieceSize, size - done);
            stream.next_in = const_cast<Bytef*>(bytes + done);
            stream.avail_in = (uInt) piece;
            if (!run(Z_NO_FLUSH, output))
                return false;
            done += piece;
        }
        if (!run(Z_FINISH, output))
            return false;
        output.resize((size_t) (stream.next_out - output.data()));
        return true;
    }

private:
    // Raw deflate (no zlib header or trailer), memory level 8, default
    // strategy; levels 10 and above are zlib's default level.
    bool startEntry(int level)
    {
        const auto zlibLevel = level >= 10 ? Z_DEFAULT_COMPRESSION : level;
        if (isOpen && zlibLevel == openLevel)
            return deflateReset(&stream) == Z_OK;

        end();
        stream = {};
        isOpen = deflateInit2(&stream, zlibLevel, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) == Z_OK;
        openLevel = zlibLevel;
        return isOpen;
    }

    // Deflates until the input is used up (Z_NO_FLUSH) or the stream has
    // ended (Z_FINISH), growing the output when it is full.
    bool run(int flush, std::vector<Bytef>& output)
    {
        for (;;)
        {
            if (stream.avail_out == 0)
            {
                const auto produced = (size_t) (stream.next_out - output.data());
                output.resize(output.size() * 2 + 64);
                giveRoom(output, produced);
            }
            const auto result = deflate(&stream, flush);
            if (result == Z_STREAM_END)
                return flush == Z_FINISH;
            if (result != Z_OK && !(result == Z_BUF_ERROR && stream.avail_out == 0))
                return false;
            // Output zlib could not hand over yet waits inside the stream.
            if (flush == Z_NO_FLUSH && stream.avail_in == 0)
                return true;
        }
    }

    // The output from the first unused byte on, as much as one call takes.
    void giveRoom(std::vector<Bytef>& output, size_t produced)
    {
        stream.next_out = output.data() + produced;
        stream.avail_out = (uInt) std::min<size_t>(output.size() - produced, std::numeric_limits<uInt>::max());
    }

    void end()
    {
        if (isOpen)
            deflateEnd(&stream);
        isOpen = false;
    }

    z_stream stream {};
    bool isOpen = false;
    int openLevel = 0;

    JUCE_DECLARE_NON_COPYABLE(EntryCompressor)
};

// The entry's bytes as stored in the archive (compressed, or copied when
// its level is 0), and their CRC-32.
bool encodeEntry(MemoryBasedZipBuilder::DataEntry& entry, EntryCompressor& compressor, std::vector<Bytef>& stored)
{
    const auto* bytes = static_cast<const Bytef*>(entry.data.getData());
    const auto size = entry.data.getSize();

    auto crc = crc32(0L, Z_NULL, 0);
    for (size_t done = 0; done < size;)
    {
        const auto piece = std::min(copyPieceSize, size - done);
        crc = crc32(crc, bytes + done, (uInt) piece);
        done += piece;
    }
    entry.crc = (uint32_t) crc;

    if (entry.compressionLevel > 0)
        return compressor.compress(entry.compressionLevel, bytes, size, stored);
    stored.assign(bytes, bytes + size);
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

    EntryCompressor compressor;
    std::vector<Bytef> stored;
    for (auto& entry : entries)
    {
        const auto name = entry.storedPath.toUTF8();
        const auto nameBytes = name.sizeInBytes() - 1;
        if (nameBytes > std::numeric_limits<uint16_t>::max()
            || (juce::int64) entry.data.getSize() > largestOffset
            || !encodeEntry(entry, compressor, stored)
            || (juce::int64) stored.size() > largestOffset
            || offsetFromStart() > largestOffset)
            return false;

        entry.compressedSize = (uint32_t) stored.size();
        entry.headerOffset = (uint32_t) offsetFromStart();

        if (!writeInt(target, localHeaderSignature)
            || !writeSharedHeaderFields(target, entry, nameBytes)
            || !target.write(name.getAddress(), nameBytes)
            || !target.write(stored.data(), stored.size()))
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
