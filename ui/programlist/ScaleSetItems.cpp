/*
 * Converts between the item ids of the scale-set cells and the instrument's Scale Set bytes.
 * Factory bytes 0 to 22 map to ids 1 to 23 by adding one. User bytes 128 to 139 map to ids 24 to
 * 35 by subtracting userByteOffset.
 */
#include "ui/programlist/ScaleSetItems.h"

namespace x58316_ui
{
namespace
{
constexpr int factoryScaleSets = 23;
constexpr int firstUserScaleSetByte = 128;
constexpr int lastUserScaleSetByte = 139;
constexpr int userByteOffset = firstUserScaleSetByte - factoryScaleSets - 1; // 104
} // namespace

const juce::StringArray& scaleSetItemNames()
{
    // Built once, on the first call, and then shared.
    static const juce::StringArray names {
        "Equal Temp",   "Pure Major",   "Pure Minor",   "Pythagorean",  "Werckmeister", "Kirnberger",
        "Slendro",      "Pelog",        "Ionian",       "Dorian",       "Aeolian",      "Major Penta",
        "Minor Penta",  "Reverse",      "QZV001",       "QZV002",       "QZV003",       "QZV004",
        "QZV005",       "QZV006",       "QJ001",        "QJ002",        "QJ003",        "User Scale 1",
        "User Scale 2", "User Scale 3", "User Scale 4", "User Scale 5", "User Scale 6", "User Octave 1",
        "User Octave 2", "User Octave 3", "User Octave 4", "User Octave 5", "User Octave 6",
    };
    return names;
}

int scaleSetByteToItemId(int scaleSetByte)
{
    if (scaleSetByte >= 0 && scaleSetByte < factoryScaleSets)
        return scaleSetByte + 1;
    // Byte 130 gives 130 - 104 = 26. Bytes 23 to 127, 140 and above, and negatives all fall
    // through to 1.
    if (scaleSetByte >= firstUserScaleSetByte && scaleSetByte <= lastUserScaleSetByte)
        return scaleSetByte - userByteOffset;
    return 1;
}

int scaleSetItemIdToByte(int itemId)
{
    if (itemId < 1 || itemId > scaleSetItemCount)
        return -1;
    // Id 23 gives byte 22, id 24 gives 24 + 104 = 128, and id 35 gives 139.
    return itemId <= factoryScaleSets ? itemId - 1 : itemId + userByteOffset;
}
} // namespace x58316_ui
