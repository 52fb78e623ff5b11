#include "data/SerializedDataHeader.h"

namespace data
{
namespace
{
// Field offsets inside the 32-byte header; every number is little-endian.
constexpr int identifierOffset = 0;
constexpr int headerLengthOffset = 8;
constexpr int payloadLengthOffset = 10;
constexpr int reserved16Offset = 14;
constexpr int countOffset = 20;
constexpr int reserved32Offset = 24;
constexpr int fillOffset = 28;

void put16(uint8_t* at, uint16_t value)
{
    at[0] = (uint8_t) value;
    at[1] = (uint8_t) (value >> 8);
}

void put32(uint8_t* at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = (uint8_t) (value >> (8 * i));
}

} // namespace

void SerializedDataHeaderWriter::write()
{
    // Built whole and written in one call: containers hold hundreds of
    // headers.
    uint8_t header[SerializedDataHeaderLayout::headerLength] = {};
    identifier.copy(reinterpret_cast<char*>(header + identifierOffset), SerializedDataHeaderLayout::identifierLength);
    put16(header + headerLengthOffset, (uint16_t) SerializedDataHeaderLayout::headerLength);
    put32(header + payloadLengthOffset, payloadLength);
    for (int i = 0; i < 3; ++i)
        put16(header + reserved16Offset + 2 * i, (uint16_t) reserved16[i]);
    put32(header + countOffset, count);
    put32(header + reserved32Offset, reserved32);
    put32(header + fillOffset, 0xffffffffu);
    stream.write(header, sizeof(header));
}

int SerializedDataHeaderReader::read()
{
    const auto start = stream.getPosition();

    // A header counts only when all of its 32 bytes are there and it states
    // that length; anything else is not a header of ours.
    uint8_t header[SerializedDataHeaderLayout::headerLength];
    if (stream.getNumBytesRemaining() < SerializedDataHeaderLayout::headerLength
        || stream.read(header, sizeof(header)) != (int) sizeof(header))
    {
        stream.setPosition(start);
        return 1;
    }

    headerLength = juce::ByteOrder::littleEndianShort(header + headerLengthOffset);
    if (headerLength != SerializedDataHeaderLayout::headerLength)
    {
        stream.setPosition(start);
        return 1;
    }

    char name[SerializedDataHeaderLayout::identifierLength + 1] = {};
    std::copy(header + identifierOffset, header + identifierOffset + SerializedDataHeaderLayout::identifierLength, name);
    identifier = std::string(name);
    payloadLength = juce::ByteOrder::littleEndianInt(header + payloadLengthOffset);
    for (int i = 0; i < 3; ++i)
        reserved16[i] = (int16_t) juce::ByteOrder::littleEndianShort(header + reserved16Offset + 2 * i);
    count = juce::ByteOrder::littleEndianInt(header + countOffset);
    reserved32 = juce::ByteOrder::littleEndianInt(header + reserved32Offset);
    return 0;
}
} // namespace data
