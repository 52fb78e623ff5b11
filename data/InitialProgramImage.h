#pragma once

#include <cstdint>

namespace x58316_data
{
constexpr int programImageSize = 448;

// The image every new or reset program starts from: "PROG", the name
// "Init Program", Scale Set 0 (equal temperament), then the sequence section.
extern const uint8_t initProgramImage[programImageSize];
} // namespace x58316_data
