#pragma once

#include <juce_core/juce_core.h>

namespace ui
{
// The key of the text shown for a result code that no table knows. A plain
// constant, so tables built during static initialisation may use it.
inline constexpr char unknownResultKey[] = "CommonUnknownError";

// The key at position code of a table of text keys listed in code order, or
// unknownResultKey for a code outside the table (a negative code, or one
// added later than the table). Only reads the table, so any thread may call it.
juce::String textKeyForCode(const juce::StringArray& keysInCodeOrder, int code);
} // namespace ui
