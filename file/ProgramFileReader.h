#pragma once

#include "data/ProgramData.h"
#include "file/FileReader.h"

namespace x58316_file
{
// Reads the first program of a program file (or of any file of ours) with its
// texts and hash into one program; programDataMissing when the file holds none.
class ProgramFileReader : public file::FileReader
{
public:
    explicit ProgramFileReader(x58316_data::ProgramData& targetProgram) : target(targetProgram) {}

    file::ReadError read(const juce::File& file) override;

private:
    x58316_data::ProgramData& target;
};
} // namespace x58316_file
