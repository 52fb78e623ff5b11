#pragma once

#include "data/TuneOctData.h"
#include "file/FileReader.h"

namespace x58316_file
{
// Reads the first user octave of a user-octave file (ours or a sibling's) with
// its texts and hash; tuneOctDataMissing when the file holds none.
class TuneOctFileReader : public file::FileReader
{
public:
    explicit TuneOctFileReader(x58316_data::TuneOctData& targetOctave) : target(targetOctave) {}

    file::ReadError read(const juce::File& file) override;

private:
    x58316_data::TuneOctData& target;
};
} // namespace x58316_file
