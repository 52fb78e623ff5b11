#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <string>

namespace data
{
// Layout of the 32-byte little-endian chunk header.
struct SerializedDataHeaderLayout
{
    static constexpr int headerLength = 32;
    static constexpr int identifierLength = 8;
};

// Writes one chunk header at the stream's position.
class SerializedDataHeaderWriter
{
public:
    explicit SerializedDataHeaderWriter(juce::OutputStream& output) : stream(output) {}
    virtual ~SerializedDataHeaderWriter() = default;

    std::string identifier;
    uint32_t count = 0;
    uint32_t payloadLength = 0;
    int16_t reserved16[3] = { 0, 0, 0 };
    uint32_t reserved32 = 0;

    void write();

private:
    juce::OutputStream& stream;
};

// Reads one chunk header from the stream's position and leaves the stream
// just after it.
class SerializedDataHeaderReader
{
public:
    explicit SerializedDataHeaderReader(juce::InputStream& input) : stream(input) {}
    virtual ~SerializedDataHeaderReader() = default;

    std::string identifier;
    uint16_t headerLength = 0;
    uint32_t count = 0;
    uint32_t payloadLength = 0;
    int16_t reserved16[3] = { 0, 0, 0 };
    uint32_t reserved32 = 0;

    // 0 on success; 1 when fewer than 32 bytes remain or the stated header
    // length is not 32.
    int read();

private:
    juce::InputStream& stream;
};
} // namespace data
