/*
 * Converts between 8-bit data and the instrument's 7-bit wire groups. The encoder and the decoder
 * both walk the data in steps of seven, moving the packed pointer past each group's leading byte
 * and its data bytes.
 */
#include "midi/SevenBitPacking.h"

namespace x58316_midi
{
namespace
{
constexpr int groupSize = 7;
}

int packedLength(int length)
{
    if (length <= 0)
        return 0;
    // Each started group adds one leading byte: 448 bytes make 64 groups, giving 512; 8 bytes make
    // 2 groups (7 and 1), giving 10.
    return length + (length + groupSize - 1) / groupSize;
}

void encode7Bit(uint8_t* output, const uint8_t* input, int length)
{
    for (int groupStart = 0; groupStart < length; groupStart += groupSize)
    {
        const int groupLength = length - groupStart < groupSize ? length - groupStart : groupSize;
        uint8_t leading = 0;
        for (int k = 0; k < groupLength; ++k)
        {
            const uint8_t byte = input[groupStart + k];
            // Bit 7 of the k-th byte goes to bit k of the leading byte; for example, bytes 0x80,
            // 0x01, 0xFF give a leading byte of 0x05.
            leading = (uint8_t) (leading | ((byte >> 7) << k));
            output[k + 1] = (uint8_t) (byte & 0x7F);
        }
        // The leading byte is written after its group's bytes, since its bits are known only once
        // the group has been scanned.
        output[0] = leading;
        output += groupLength + 1;
    }
}

void decode7Bit(uint8_t* output, const uint8_t* input, int length)
{
    for (int groupStart = 0; groupStart < length; groupStart += groupSize)
    {
        const int groupLength = length - groupStart < groupSize ? length - groupStart : groupSize;
        const uint8_t leading = input[0];
        for (int k = 0; k < groupLength; ++k)
            output[groupStart + k] = (uint8_t) (input[k + 1] | (((leading >> k) & 1) << 7));
        input += groupLength + 1;
    }
}
} // namespace x58316_midi
