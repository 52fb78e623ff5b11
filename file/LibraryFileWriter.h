#pragma once

#include "data/LibraryData.h"
#include "file/FileWriter.h"

namespace x58316_file
{
// Writes a whole library: its 100 programs, 6 user scales and 6 user octaves.
class LibraryFileWriter : public file::FileWriter
{
public:
    explicit LibraryFileWriter(const x58316_data::LibraryData& sourceLibrary) : source(sourceLibrary) {}

    file::WriteError write(const juce::File& file) override;

private:
    const x58316_data::LibraryData& source;
};
} // namespace x58316_file
