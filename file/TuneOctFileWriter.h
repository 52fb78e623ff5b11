#pragma once

#include "data/TuneOctData.h"
#include "file/FileWriter.h"

namespace x58316_file
{
// Writes one user octave as a file of its own.
class TuneOctFileWriter : public file::FileWriter
{
public:
    explicit TuneOctFileWriter(const x58316_data::TuneOctData& sourceOctave) : source(sourceOctave) {}

    file::WriteError write(const juce::File& file) override;

private:
    const x58316_data::TuneOctData& source;
};
} // namespace x58316_file
