/*
 * Decodes one 32-byte little-endian chunk header from a stream into the reader's fields. The
 * stream is then moved past the header by the header length it states, not by 32.
 */
#include "file/VoicingEditorFileHeaderReaderWriter.h"

namespace x58316_file
{
namespace
{
uint16_t get16(const uint8_t* at)
{
    // Low byte first: the bytes 0x34, 0x12 give 0x1234.
    return (uint16_t) (at[0] | (at[1] << 8));
}

uint32_t get32(const uint8_t* at)
{
    return (uint32_t) at[0] | ((uint32_t) at[1] << 8) | ((uint32_t) at[2] << 16) | ((uint32_t) at[3] << 24);
}
} // namespace

int VoicingEditorFileHeaderReaderWriter::readHeader(juce::InputStream& stream)
{
    const auto start = stream.getPosition();
    uint8_t header[headerSize] = {};
    const int numRead = stream.read(header, headerSize);
    // Zero bytes read means nothing is left. A partial read keeps the zeros the array was filled
    // with.
    if (numRead <= 0)
        return 1;

    const auto* name = reinterpret_cast<const char*>(header);
    size_t nameLength = 0;
    while (nameLength < (size_t) identifierSize && name[nameLength] != 0)
        ++nameLength;
    identifier.assign(name, nameLength);

    headerLength = get16(header + 8);
    payloadLength = get32(header + 10);
    for (int i = 0; i < 3; ++i)
        values16[i] = get16(header + 14 + 2 * i);
    count = get32(header + 20);
    value32 = get32(header + 24);

    // A stated header length of 0 leaves the stream at the header's start.
    stream.setPosition(start + headerLength);
    return 0;
}
} // namespace x58316_file
