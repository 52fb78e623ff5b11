/*
 * Writes one user octave by building a library archive that holds only that octave and writing it
 * as a tune file.
 */
#include "file/TuneOctFileWriter.h"

#include "file/ZipLibraryFileWriter.h"

namespace x58316_file
{
file::WriteError TuneOctFileWriter::write(const juce::File& file)
{
    ZipLibraryFileWriter writer;
    writer.addTuneOctData(source);
    return writer.writeTuneFile(file);
}
} // namespace x58316_file
