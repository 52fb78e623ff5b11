/*
 * Writes one program through ZipLibraryFileWriter, with no preset information, and returns
 * writeToFile's result.
 */
#include "file/ProgramFileWriter.h"

#include "file/ZipLibraryFileWriter.h"

namespace x58316_file
{
file::WriteError ProgramFileWriter::write(const juce::File& file)
{
    ZipLibraryFileWriter writer;
    writer.addProgramData(source);
    return writer.writeToFile(file);
}
} // namespace x58316_file
