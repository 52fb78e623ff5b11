#pragma once

#include <cstdint>
#include <string>

#include "data/ParameterDescriptor.h"

namespace x58316_data
{
// The display text of one parameter of a 448-byte program image (which may
// be null: every value then reads as 0). An address outside block 0 and
// records 0 to 15 gives the empty text. Values are clamped to the
// parameter's range before they reach a name list or formatter. Pure
// function over constant tables.
std::string getParameterText(const uint8_t* image, const ParameterAddress& address);

// The raw value of a parameter as its descriptor reads it from a data block
// of the given size: the assembled bytes, the bit field, the sign; 0 when
// the block is missing or too short or the field does not fit its bytes.
int32_t readParameterValue(const uint8_t* block, size_t blockSize, const ParameterDescriptor& descriptor);
} // namespace x58316_data
