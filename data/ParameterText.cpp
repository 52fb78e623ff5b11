/*
 * Turns one program parameter into display text: readParameterValue pulls the bit field out of the
 * image, and getParameterText clamps it to the descriptor's range and passes it to the name list
 * or formatter of its value-text kind.
 */
#include "data/ParameterText.h"

#include "data/ProgramData.h"
#include "data/ProgramParameterTable.h"
#include "data/ValueTextFormatters.h"
#include "data/ValueTextKind.h"

namespace x58316_data
{
int32_t readParameterValue(const uint8_t* block, size_t blockSize, const ParameterDescriptor& descriptor)
{
    uint32_t assembled = 0;
    if (block != nullptr && (size_t) descriptor.byteOffset + descriptor.byteCount <= blockSize)
        for (int i = 0; i < descriptor.byteCount && i < 4; ++i)
            assembled |= (uint32_t) block[descriptor.byteOffset + i] << (8 * i);

    // The bit position counts from the top of the assembled bytes: one byte, position 0 and width
    // 2 give a shift of 6, which selects the top two bits where the waves sit.
    const int shift = 8 * descriptor.byteCount - descriptor.bitPosition - descriptor.bitWidth;
    const int width = descriptor.bitWidth;
    if (shift < 0 || shift >= 32 || width == 0)
        return 0;

    const uint32_t shifted = assembled >> shift;
    if (width >= 32)
        return (int32_t) shifted;
    // Sign extension: a 4-bit field holding 0xF reads as -1.
    if (descriptor.isSigned != 0)
        return (int32_t) (shifted << (32 - width)) >> (32 - width);
    return (int32_t) (shifted & ((1u << width) - 1u));
}

std::string getParameterText(const uint8_t* image, const ParameterAddress& address)
{
    if (address.block != 0 || address.index >= numProgramParameters)
        return {};

    const auto& descriptor = programParameterTable[address.index];
    const auto raw = readParameterValue(image, (size_t) ProgramData::imageSize, descriptor);

    const auto kind = (int) descriptor.valueTextKind;
    if (kind < 0 || kind >= numValueTextKinds)
        return {};

    // The value is cut to 16 bits before clamping, so a raw 70000 becomes 4464 first and only then
    // meets the range.
    auto value = (int16_t) raw;
    if (value < descriptor.minimum)
        value = descriptor.minimum;
    if (value > descriptor.maximum)
        value = descriptor.maximum;
    if (kind == valueTextPlusOne)
        value = displayOffsetPlusOne(value);

    const auto& entry = valueTextKindTable[kind];
    if (kind == valueTextNone)
        return {};
    // Index 0 is the value at the minimum, so a minimum of 32 and a value of 65 read entry 33.
    if (entry.names != nullptr)
        return entry.names[value - descriptor.minimum];
    if (entry.toText != nullptr)
        return entry.toText(value, descriptor.name);
    return {};
}
} // namespace x58316_data
