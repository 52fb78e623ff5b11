#pragma once

#include "data/PresetData.h"
#include "file/FileReader.h"

namespace x58316_file
{
// Reads a preset file into a preset: its information and its programs (at
// most 100, in file order, with their texts and hashes). Programs the file
// does not hold become initial programs (their texts stay).
//
// A file that cannot be read as ours gives its code and leaves the target
// alone. A readable file without preset information gives
// presetInformationMissing and leaves the target reset: initial programs
// and empty information.
class PresetFileReader : public file::FileReader
{
public:
    explicit PresetFileReader(x58316_data::PresetData& targetPreset) : target(targetPreset) {}

    file::ReadError read(const juce::File& file) override;

private:
    x58316_data::PresetData& target;
};
} // namespace x58316_file
