/*
 * Builds zip archives byte by byte in little-endian order, with every header field open to an
 * override, plus the zlib-backed compression, checksum and byte-patching helpers that tests use to
 * build or damage archives. buildZip writes each entry's local header and data, then a central
 * directory record per entry, then the end record. Each header's length fields follow the override
 * when one is set and the real size otherwise. The find functions locate records again in the
 * finished bytes so that tests can patch them with the get and put helpers.
 */
#include "support/HandBuiltZip.h"

#include <zlib.h>

#include <stdexcept>

namespace testsupport
{
namespace
{
// Low byte first, as every zip field is stored: 0x1234 becomes the bytes 0x34, 0x12.
void appendShort(std::string& out, uint16_t value)
{
    out.push_back((char) (value & 0xFF));
    out.push_back((char) (value >> 8));
}

void appendInt(std::string& out, uint32_t value)
{
    appendShort(out, (uint16_t) (value & 0xFFFF));
    appendShort(out, (uint16_t) (value >> 16));
}

// Explicit data wins, even when it does not match content; otherwise method 8 deflates content and
// any other method keeps it as it is.
std::string storedData(const HandBuiltZipEntry& entry)
{
    if (entry.data)
        return *entry.data;
    return entry.method == 8 ? rawDeflate(entry.content) : entry.content;
}

// The fields shared by the local header and the directory record, from the version needed up to
// the extra-field length, so both headers always claim the same values.
void appendCommonFields(std::string& out, const HandBuiltZipEntry& entry, const std::string& data)
{
    appendShort(out, 20); // version needed
    appendShort(out, entry.flags);
    appendShort(out, entry.method);
    appendShort(out, 0x6000); // 12:00
    appendShort(out, 0x5A21); // 2025-01-01
    // The checksum is taken over the uncompressed content, not over the stored bytes, as zip
    // readers check it after inflating.
    appendInt(out, entry.crc.value_or(crc32Of(entry.content)));
    appendInt(out, entry.compressedSize.value_or((uint32_t) data.size()));
    appendInt(out, entry.uncompressedSize.value_or((uint32_t) entry.content.size()));
    appendShort(out, (uint16_t) entry.name.size());
    appendShort(out, (uint16_t) entry.extra.size());
}

// Each match of the 4-byte signature is accepted only when the record's name-length field equals
// the name's length and the name bytes follow at nameOffset. The bounds test comes first because
// nameLengthOffset lies before nameOffset, so getShort stays in range.
size_t findSignatureWithName(const std::string& archive, uint32_t signature, size_t nameOffset, size_t nameLengthOffset,
                             const std::string& name)
{
    std::string pattern;
    appendInt(pattern, signature);
    // Searching from at + 1 lets a signature that turns up inside entry data or a name be skipped
    // without missing a real record after it.
    for (auto at = archive.find(pattern); at != std::string::npos; at = archive.find(pattern, at + 1))
        if (at + nameOffset + name.size() <= archive.size()
            && getShort(archive, at + nameLengthOffset) == name.size()
            && archive.compare(at + nameOffset, name.size(), name) == 0)
            return at;
    return std::string::npos;
}
} // namespace

std::string buildZip(const HandBuiltZipArchive& archive)
{
    std::string out;
    std::vector<uint32_t> offsets;
    for (const auto& entry : archive.entries)
    {
        const auto data = storedData(entry);
        // Taken before the header is written: the offset the directory record points at unless the
        // entry overrides it.
        offsets.push_back((uint32_t) out.size());
        appendInt(out, 0x04034B50);
        appendCommonFields(out, entry, data);
        out += entry.name + entry.extra + data;
    }

    const auto directoryStart = (uint32_t) out.size();
    for (size_t i = 0; i < archive.entries.size(); ++i)
    {
        const auto& entry = archive.entries[i];
        appendInt(out, 0x02014B50);
        appendShort(out, 20); // version made by
        // storedData is computed again here; the directory's compressed size therefore matches the
        // local header's.
        appendCommonFields(out, entry, storedData(entry));
        appendShort(out, 0); // comment length
        appendShort(out, 0); // disk
        appendShort(out, 0); // internal attributes
        appendInt(out, 0);   // external attributes
        appendInt(out, entry.localHeaderOffset.value_or(offsets[i]));
        out += entry.name + entry.extra;
    }
    const auto directorySize = (uint32_t) out.size() - directoryStart;

    appendInt(out, 0x06054B50);
    appendShort(out, 0);
    appendShort(out, 0);
    // One count goes in both the entries-on-this-disk and total-entries fields, so an override
    // changes both.
    const auto count = archive.entryCount.value_or((uint16_t) archive.entries.size());
    appendShort(out, count);
    appendShort(out, count);
    appendInt(out, directorySize);
    appendInt(out, archive.directoryOffset.value_or(directoryStart));
    appendShort(out, (uint16_t) archive.comment.size());
    return out + archive.comment;
}

std::string rawDeflate(const std::string& bytes, int level)
{
    z_stream stream {};
    // Negative window bits make zlib write raw deflate with no zlib header or trailer, as zip
    // entries store it.
    if (deflateInit2(&stream, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflateInit2");

    // deflateBound gives the largest possible output, so one Z_FINISH call must end the stream;
    // anything but Z_STREAM_END throws.
    std::string out(deflateBound(&stream, (uLong) bytes.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = (uInt) bytes.size();
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = (uInt) out.size();
    const auto result = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    if (result != Z_STREAM_END)
        throw std::runtime_error("deflate");
    return out;
}

std::string deflatedZeros(size_t numBytes)
{
    z_stream stream {};
    deflateInit2(&stream, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    // Input is fed in 1 MiB slices of one zero buffer and drained through a 64 KiB buffer, so a
    // huge numBytes never has to exist in memory.
    const std::string zeros(1 << 20, '\0');
    std::string out;
    char buffer[1 << 16];
    for (size_t done = 0;;)
    {
        const auto piece = std::min(zeros.size(), numBytes - done);
        done += piece;
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
        stream.avail_in = (uInt) piece;
        // Only the last slice finishes the stream; with numBytes 0 the first slice is empty and
        // finishes at once.
        const auto flush = done == numBytes ? Z_FINISH : Z_NO_FLUSH;
        int result = Z_OK;
        do
        {
            stream.next_out = reinterpret_cast<Bytef*>(buffer);
            stream.avail_out = sizeof(buffer);
            result = deflate(&stream, flush);
            out.append(buffer, sizeof(buffer) - stream.avail_out);
        } while (stream.avail_out == 0);
        if (flush == Z_FINISH && result == Z_STREAM_END)
            break;
    }
    deflateEnd(&stream);
    return out;
}

uint32_t crc32Of(const std::string& bytes)
{
    // crc32 with a null buffer returns the initial value the running checksum starts from.
    return (uint32_t) crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(bytes.data()), (uInt) bytes.size());
}

uint16_t getShort(const std::string& bytes, size_t offset)
{
    // at() throws std::out_of_range when the two bytes run past the end.
    return (uint16_t) ((uint8_t) bytes.at(offset) | ((uint8_t) bytes.at(offset + 1) << 8));
}

uint32_t getInt(const std::string& bytes, size_t offset)
{
    return getShort(bytes, offset) | ((uint32_t) getShort(bytes, offset + 2) << 16);
}

void putShort(std::string& bytes, size_t offset, uint16_t value)
{
    bytes.at(offset) = (char) (value & 0xFF);
    bytes.at(offset + 1) = (char) (value >> 8);
}

void putInt(std::string& bytes, size_t offset, uint32_t value)
{
    putShort(bytes, offset, (uint16_t) (value & 0xFFFF));
    putShort(bytes, offset + 2, (uint16_t) (value >> 16));
}

size_t findLocalHeader(const std::string& archive, const std::string& name)
{
    return findSignatureWithName(archive, 0x04034B50, 30, 26, name);
}

size_t findDirectoryRecord(const std::string& archive, const std::string& name)
{
    return findSignatureWithName(archive, 0x02014B50, 46, 28, name);
}

size_t findEndRecord(const std::string& archive)
{
    std::string pattern;
    appendInt(pattern, 0x06054B50);
    // rfind takes the last signature in the archive.
    return archive.rfind(pattern);
}

std::string readBytes(const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData(block);
    return toBytes(block);
}

void writeBytes(const juce::File& file, const std::string& bytes)
{
    // A JUCE FileOutputStream on an existing file writes at its end, so the old file is deleted
    // first to replace its contents.
    file.deleteFile();
    juce::FileOutputStream out(file);
    out.write(bytes.data(), bytes.size());
}

std::string toBytes(const juce::MemoryBlock& block)
{
    return std::string(static_cast<const char*>(block.getData()), block.getSize());
}

juce::MemoryBlock toBlock(const std::string& bytes)
{
    return juce::MemoryBlock(bytes.data(), bytes.size());
}
} // namespace testsupport
