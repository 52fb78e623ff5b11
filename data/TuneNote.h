#pragma once

#include <cstdint>

namespace x58316_data
{
// One tuning entry, three 7-bit bytes in the order the instrument's dumps
// carry them: a semitone and a 14-bit fraction of a semitone
// (centH * 128 + centL, in 1/16384 semitone).
//
// In a user scale `note` is the absolute semitone of the key (0-127); in a
// user octave it is the offset from the C of the key's own octave as a 7-bit
// two's-complement number (0x74 is -12).
struct TuneNote
{
    uint8_t note;
    uint8_t centH;
    uint8_t centL;
};

static_assert(sizeof(TuneNote) == 3, "tuning entries are stored as plain bytes, one after the other");

constexpr int tuneNoteSize = 3;
} // namespace x58316_data
