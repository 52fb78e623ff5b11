#pragma once

#include "data/TuneScaleData.h"
#include "file/FileReader.h"

namespace x58316_file
{
// Reads the first user scale of a user-scale file (ours or a sibling's) with its
// texts and hash; tuneScaleDataMissing when the file holds none.
class TuneScaleFileReader : public file::FileReader
{
public:
    explicit TuneScaleFileReader(x58316_data::TuneScaleData& targetScale) : target(targetScale) {}

    file::ReadError read(const juce::File& file) override;

private:
    x58316_data::TuneScaleData& target;
};
} // namespace x58316_file
