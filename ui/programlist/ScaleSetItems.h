#pragma once

#include <juce_core/juce_core.h>

namespace x58316_ui
{
// The 35 choices of the scale-set cells; item id = position + 1. Ids 1 to 23
// are the factory scale sets (bytes 0 to 22), 24 to 29 the user scales
// (bytes 128 to 133), 30 to 35 the user octaves (bytes 134 to 139). Fixed
// texts, not localised.
const juce::StringArray& scaleSetItemNames();

constexpr int scaleSetItemCount = 35;

// The item a Scale Set byte shows; 1 ("Equal Temp") for a byte that names
// no scale set.
int scaleSetByteToItemId(int scaleSetByte);

// The Scale Set byte an item stands for, or -1 for an id outside 1 to 35.
int scaleSetItemIdToByte(int itemId);
} // namespace x58316_ui
