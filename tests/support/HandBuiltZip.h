#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace testsupport
{
// Zip archives built field by field, so tests can make archives that no
// well-behaved writer makes: wrong sizes, checksums, offsets and methods.
struct HandBuiltZipEntry
{
    std::string name;
    std::string content;              // the uncompressed bytes
    uint16_t method = 8;              // 8: content is raw-deflated; anything else: stored as it is
    std::optional<std::string> data;  // the bytes stored in the archive, instead of the above
    std::optional<uint32_t> crc;      // what the headers claim, instead of the true values
    std::optional<uint32_t> compressedSize;
    std::optional<uint32_t> uncompressedSize;
    std::optional<uint32_t> localHeaderOffset; // in the directory record
    uint16_t flags = 0;
    std::string extra;                // the same extra field in both headers
};

struct HandBuiltZipArchive
{
    std::vector<HandBuiltZipEntry> entries;
    std::string comment;
    std::optional<uint16_t> entryCount;         // in the end record
    std::optional<uint32_t> directoryOffset;    // in the end record
};

std::string buildZip(const HandBuiltZipArchive& archive);

std::string rawDeflate(const std::string& bytes, int level = 6);

// A raw deflate stream that inflates to the given number of zero bytes.
std::string deflatedZeros(size_t numBytes);

uint32_t crc32Of(const std::string& bytes);

// Byte surgery on archives.
uint16_t getShort(const std::string& bytes, size_t offset);
uint32_t getInt(const std::string& bytes, size_t offset);
void putShort(std::string& bytes, size_t offset, uint16_t value);
void putInt(std::string& bytes, size_t offset, uint32_t value);

// Offsets of the local header and of the directory record of the named
// entry, and of the end record; std::string::npos when there is none.
size_t findLocalHeader(const std::string& archive, const std::string& name);
size_t findDirectoryRecord(const std::string& archive, const std::string& name);
size_t findEndRecord(const std::string& archive);

std::string readBytes(const juce::File& file);
void writeBytes(const juce::File& file, const std::string& bytes);
std::string toBytes(const juce::MemoryBlock& block);
juce::MemoryBlock toBlock(const std::string& bytes);
} // namespace testsupport
