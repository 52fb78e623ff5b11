#pragma once

namespace x58316_data
{
// The name lists of the value-text kinds, indexed by value minus the
// parameter's minimum. Each is at least as long as the range of every
// parameter that uses it.
constexpr int numDisableEnableNames = 2;
constexpr int numAssignableParameterNames = 100;
constexpr int numScaleSetNames = 256;

extern const char* const disableEnableNames[numDisableEnableNames];
extern const char* const assignableParameterNames[numAssignableParameterNames];
extern const char* const scaleSetNames[numScaleSetNames];
} // namespace x58316_data
