#pragma once

#include <cstdint>
#include <string>

#include "data/ValueTextKind.h"

namespace x58316_data
{
// One parameter of a data block: where it lives (byte offset and count, a
// bit field counted from the most significant bit of the assembled bytes,
// the sign), its range and how its value becomes text. Tables of these are
// constant data.
struct ParameterDescriptor
{
    std::string name;      // full name, handed to the to-text formatter ("VCO1 Wave")
    std::string shortName; // short label ("Wave"); not read by any operation
    std::string extraText; // not read by any operation
    int16_t minimum;       // clamp bound and base of name-list indexing
    int16_t maximum;       // clamp bound
    int16_t reserved;
    uint8_t flag;
    uint16_t byteOffset;   // first byte of the value inside the data block
    uint8_t byteCount;     // bytes holding the value, the first one lowest
    uint8_t bitPosition;   // first bit of the field, 0 being the top bit
    uint8_t bitWidth;
    uint8_t isSigned;      // the field is two's complement
    int32_t controlKind;   // not read by any operation
    ValueTextKind valueTextKind;
    const void* extraData; // not read by any operation
};

// Names one parameter: a data block (0 is the program image, the only one
// served) and the record in that block's table.
struct ParameterAddress
{
    uint16_t block;
    uint16_t index;
};
} // namespace x58316_data
