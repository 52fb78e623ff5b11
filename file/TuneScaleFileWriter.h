#pragma once

#include "data/TuneScaleData.h"
#include "file/FileWriter.h"

namespace x58316_file
{
// Writes one user scale as a file of its own.
class TuneScaleFileWriter : public file::FileWriter
{
public:
    explicit TuneScaleFileWriter(const x58316_data::TuneScaleData& sourceScale) : source(sourceScale) {}

    file::WriteError write(const juce::File& file) override;

private:
    const x58316_data::TuneScaleData& source;
};
} // namespace x58316_file
