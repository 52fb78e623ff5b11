#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <map>
#include <memory>

// Opens a zip archive file, reads its central directory and extracts every
// entry into memory. Archives come from outside and are untrusted: every size
// is read as an unsigned 32-bit number, entries larger than the application
// ever writes are refused before anything is inflated, inflating stops at the
// size the directory claims, and every entry's CRC-32 is checked.
//
// Construct on one file, call uncompressAll() once, then look entries up.
// One thread at a time.
class MemoryBasedZipUncompressor
{
public:
    // One record of the central directory.
    struct ZipEntry
    {
        juce::String filename;
        juce::int64 uncompressedSize = 0;
        juce::Time fileTime;
        juce::int64 streamOffset = 0; // of the entry's local header
        juce::int64 compressedSize = 0;
        int compressionMethod = 0;
        bool isCompressed = false;
        uint32_t crc = 0;
    };

    // Limits far above anything the application writes (a whole library
    // file is tens of KiB, its largest entry a few KiB), and low enough that
    // a hostile archive costs little time and memory.
    static constexpr juce::int64 maximumArchiveSize = 8 * 1024 * 1024;
    static constexpr juce::int64 maximumEntrySize = 1024 * 1024;
    static constexpr juce::int64 maximumTotalSize = 8 * 1024 * 1024;
    static constexpr int maximumEntryCount = 4096;

    // Reads the archive into memory and its central directory. An unreadable
    // file, one larger than maximumArchiveSize or one without an end record
    // gives no entries. A record whose name is not strictly well-formed UTF-8
    // (or holds a NUL) is left out of the entries.
    explicit MemoryBasedZipUncompressor(const juce::File& archive);
    virtual ~MemoryBasedZipUncompressor();

    // False when the file could not be opened or read at all (missing, not
    // permitted, no regular file); a file too large or no archive was.
    bool wasOpened() const { return opened; }

    int getNumEntries() const { return entries.size(); }

    // The directory record, or null for an index outside the table.
    const ZipEntry* getEntry(int index) const { return entries[index]; }

    // The entry's uncompressed bytes, read from the archive in memory; valid
    // while the uncompressor lives. Null for an index outside the table, or
    // when the entry's local header is missing or its bytes pass the end of
    // the archive.
    std::unique_ptr<juce::InputStream> createStreamForEntry(int index);

    // Extracts every entry, in directory order, into the contents. Fails at
    // the first folder entry, unsupported method, refused size, entry that
    // cannot be opened, size that differs from the directory's or CRC-32
    // mismatch. When two entries have the same name the first one is kept.
    juce::Result uncompressAll();

    // The extracted bytes of the entry of exactly this name, or null.
    const juce::MemoryBlock* findEntry(const juce::String& name) const;

private:
    void readDirectory();
    juce::Result uncompressEntry(int index, juce::MemoryBlock& bytes);

    juce::OwnedArray<ZipEntry> entries;
    juce::MemoryBlock archiveBytes;
    bool opened = false;
    std::map<juce::String, juce::MemoryBlock> contents;

    JUCE_DECLARE_NON_COPYABLE(MemoryBasedZipUncompressor)
};
