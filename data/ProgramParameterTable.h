#pragma once

#include "data/ParameterDescriptor.h"

namespace x58316_data
{
constexpr int numProgramParameters = 16;

// The parameters of the program image that are shown as text: the 12 name
// characters, both oscillator waves, the slider assignment and the scale set.
extern const ParameterDescriptor programParameterTable[numProgramParameters];
} // namespace x58316_data
