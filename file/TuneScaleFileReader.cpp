/*
 * Reads a whole library file and copies its first user scale, in manifest order, into the target.
 * The target stays as it was when reading fails or the file lists no scale.
 */
#include "file/TuneScaleFileReader.h"

#include "file/ZipLibraryFileReader.h"

namespace x58316_file
{
file::ReadError TuneScaleFileReader::read(const juce::File& file)
{
    ZipLibraryFileReader reader(file);
    const auto result = reader.readFromFile();
    if (result != file::ReadError::noError)
        return result;

    const auto& items = reader.getTuneScales();
    if (items.empty())
        return file::ReadError::tuneScaleDataMissing;
    target = items.front().data;
    return file::ReadError::noError;
}
} // namespace x58316_file
