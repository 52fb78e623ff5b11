#pragma once

#include <cstdint>

namespace x58316_midi
{
// The instrument carries 8-bit data in groups of up to seven bytes, each
// group led by one byte that holds bit 7 of the group's bytes (bit k for the
// k-th byte); the group's bytes follow with bit 7 cleared.

// Wire bytes that packing `length` data bytes takes (448 -> 512); 0 for a
// length of 0 or less.
int packedLength(int length);

// Packs `length` bytes of `input` into `output`, which must hold
// packedLength(length) bytes. Writes nothing for a length of 0 or less.
void encode7Bit(uint8_t* output, const uint8_t* input, int length);

// Unpacks `length` data bytes into `output`, reading packedLength(length)
// bytes of `input`. A data byte is taken as received, with bit 7 set from its
// group's leading byte. Writes nothing for a length of 0 or less.
void decode7Bit(uint8_t* output, const uint8_t* input, int length);
} // namespace x58316_midi
