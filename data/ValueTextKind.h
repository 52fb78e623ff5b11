#pragma once

#include <cstdint>
#include <string>

namespace x58316_data
{
// How a parameter's value becomes text: an index into valueTextKindTable.
// The kinds without a name of their own differ only in their formatter's
// width or sign (see the table).
enum ValueTextKind : int32_t
{
    valueTextNone = 0,
    valueTextPlusOne = 14,
    valueTextCharacter = 15,
    valueTextDisableEnable = 16,
    valueTextWaveName = 17,
    valueTextAssignableParameter = 18,
    valueTextScaleSet = 19,
    valueTextOffOn = 20,
};

constexpr int numValueTextKinds = 21;

// One kind: optional conversions between the stored and the displayed value,
// and either a formatter or a name list indexed by value minus the
// parameter's minimum. Empty cells are null.
struct ValueTextKindEntry
{
    int16_t (*toDisplay)(int16_t value);
    int16_t (*fromDisplay)(int16_t value);
    std::string (*toText)(int16_t value, const std::string& parameterName);
    const char* const* names;
};

extern const ValueTextKindEntry valueTextKindTable[numValueTextKinds];
} // namespace x58316_data
