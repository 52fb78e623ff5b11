#pragma once

#include <vector>

#include "data/Data.h"
#include "data/PresetData.h"

namespace x58316_data
{
// The presets of the preset store, in list order, held by value.
class PresetLibrary : public data::Data
{
public:
    ~PresetLibrary() override = default;

    // The preset at the index, or silently the spare preset (initial
    // programs unless something wrote to it) for any index out of range.
    PresetData& getPresetData(int index);
    const PresetData& getPresetData(int index) const;

    std::vector<PresetData> presets;

private:
    PresetData sparePreset;
};
} // namespace x58316_data
