#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

// Collects named byte blocks in memory and writes them as one ordinary zip
// archive (raw deflate, CRC-32, no data descriptors, no comment). Every entry
// carries the same fixed time stamp, so the same entries always give the same
// bytes, whatever the clock and the time zone.
//
// Filled and written once, on one thread.
class MemoryBasedZipBuilder
{
public:
    class DataEntry
    {
    public:
        DataEntry(const juce::String& entryName, const juce::MemoryBlock& entryData, const juce::String& path);
        virtual ~DataEntry() = default;

        juce::String name;
        juce::MemoryBlock data;
        int compressionLevel = 5; // 0 would store the bytes, 1 to 9 are deflate levels
        juce::String storedPath;  // the name written into the archive

        // Set while writing.
        uint32_t compressedSize = 0;
        uint32_t headerOffset = 0; // from where writing began
        uint32_t crc = 0;
    };

    // The DOS time and date words of every entry: 2013-01-01 00:00:00.
    static constexpr uint16_t entryTime = 0x0000;
    static constexpr uint16_t entryDate = 0x4221;

    virtual ~MemoryBasedZipBuilder() = default;

    // Appends a copy of the data. The archive stores it under storedPath, or
    // under the name when storedPath is empty.
    void addEntry(const juce::String& name, const juce::MemoryBlock& data, const juce::String& storedPath = {});

    int getNumEntries() const { return (int) entries.size(); }

    // Writes the whole archive at the target's current position. False when
    // an entry cannot be compressed, when a write to the target fails, or when
    // the archive would pass the limits of the format (65535 entries, 4 GiB);
    // the target then holds an incomplete archive and must be discarded.
    bool writeToStream(juce::OutputStream& target);

private:
    std::vector<DataEntry> entries;
};
