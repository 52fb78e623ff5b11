#pragma once

#include "data/ProgramData.h"
#include "file/FileWriter.h"

namespace x58316_file
{
// Writes one program as a file of its own.
class ProgramFileWriter : public file::FileWriter
{
public:
    explicit ProgramFileWriter(const x58316_data::ProgramData& sourceProgram) : source(sourceProgram) {}

    file::WriteError write(const juce::File& file) override;

private:
    const x58316_data::ProgramData& source;
};
} // namespace x58316_file
