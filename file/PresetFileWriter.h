#pragma once

#include "data/PresetData.h"
#include "file/FileWriter.h"

namespace x58316_file
{
// Writes a preset file (".qarnpreset"): its information document
// "PresetInformation.xml" first, then the 100 programs with their texts, in
// place of the target in one step.
class PresetFileWriter : public file::FileWriter
{
public:
    explicit PresetFileWriter(const x58316_data::PresetData& sourcePreset) : source(sourcePreset) {}

    file::WriteError write(const juce::File& file) override;

private:
    const x58316_data::PresetData& source;
};
} // namespace x58316_file
