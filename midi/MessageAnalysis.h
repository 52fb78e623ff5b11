#pragma once

#include <cstddef>
#include <cstdint>

#include "midi/AnalyzedInformation.h"

namespace x58316_midi
{
// Classifies one complete received system-exclusive message (0xF0 to 0xF7)
// into an AnalyzedInformation. A message counts as this instrument's only
// with manufacturer 0x42, a channel byte 0x3n (any channel) and the family
// code `familyId`; a dump shorter than its minimum length is Broken; anything
// unknown is Nothing. No byte beyond `length` is ever read.
AnalyzedInformation analyzeMessage(const uint8_t* bytes, size_t length, int familyId);
} // namespace x58316_midi
