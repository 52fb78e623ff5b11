#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <string>

namespace x58316_file
{
// One 32-byte chunk header of the older editor's library files (".qarne_all"),
// little-endian: identifier (8 bytes), header length (16-bit, offset 8),
// payload length (32-bit, offset 10), three 16-bit values (14, 16, 18),
// count (32-bit, 20), a 32-bit value (24).
class VoicingEditorFileHeaderReaderWriter
{
public:
    static constexpr int headerSize = 32;
    static constexpr int identifierSize = 8;

    virtual ~VoicingEditorFileHeaderReaderWriter() = default;

    // Reads one header at the stream's position and leaves the stream at the
    // header's start plus its stated header length. 1 when not a single byte
    // is left; a header cut short reads as zeros where it ends.
    int readHeader(juce::InputStream& stream);

    std::string identifier; // up to the first zero byte
    uint32_t count = 0;
    uint32_t payloadLength = 0;
    uint32_t value32 = 0;
    uint16_t values16[3] = { 0, 0, 0 };
    uint16_t headerLength = 0;
};
} // namespace x58316_file
