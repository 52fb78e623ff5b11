/*
 * Writes one user scale by building a library archive that holds only that scale and writing it as
 * a tune file.
 */
#include "file/TuneScaleFileWriter.h"

#include "file/ZipLibraryFileWriter.h"

namespace x58316_file
{
file::WriteError TuneScaleFileWriter::write(const juce::File& file)
{
    ZipLibraryFileWriter writer;
    writer.addTuneScaleData(source);
    return writer.writeTuneFile(file);
}
} // namespace x58316_file
