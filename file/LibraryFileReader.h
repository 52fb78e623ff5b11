#pragma once

#include "data/LibraryData.h"
#include "file/FileReader.h"

namespace x58316_file
{
// Reads a library file into a library: the file's programs, user scales and
// user octaves (at most 100, 6 and 6, in file order) with their texts and
// hashes. Slots the file does not fill become initial programs and
// equal-tempered tunings with empty texts. The target changes only when the
// whole file has been read.
class LibraryFileReader : public file::FileReader
{
public:
    explicit LibraryFileReader(x58316_data::LibraryData& targetLibrary) : target(targetLibrary) {}

    file::ReadError read(const juce::File& file) override;

private:
    x58316_data::LibraryData& target;
};
} // namespace x58316_file
