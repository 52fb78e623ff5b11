/*
 * Looks up presets by list position, with a bounds check.
 */
#include "data/PresetLibrary.h"

namespace x58316_data
{
const PresetData& PresetLibrary::getPresetData(int index) const
{
    if (index >= 0 && (size_t) index < presets.size())
        return presets[(size_t) index];
    return sparePreset;
}

PresetData& PresetLibrary::getPresetData(int index)
{
    // The non-const form reuses the const check, so a write through an out-of-range index lands in
    // the spare preset.
    return const_cast<PresetData&>(static_cast<const PresetLibrary&>(*this).getPresetData(index));
}
} // namespace x58316_data
