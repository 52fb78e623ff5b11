/*
 * Adds every program, user-scale and user-octave slot of the source, in slot order, to a zip
 * writer and writes it to the file in one call.
 */
#include "file/LibraryFileWriter.h"

#include "file/ZipLibraryFileWriter.h"

namespace x58316_file
{
file::WriteError LibraryFileWriter::write(const juce::File& file)
{
    using x58316_data::LibraryData;
    ZipLibraryFileWriter writer;
    for (int i = 0; i < LibraryData::numPrograms; ++i)
        writer.addProgramData(source.getProgramData(i));
    for (int i = 0; i < LibraryData::numTuneScales; ++i)
        writer.addTuneScaleData(source.getTuneScaleData(i));
    for (int i = 0; i < LibraryData::numTuneOcts; ++i)
        writer.addTuneOctData(source.getTuneOctData(i));
    return writer.writeToFile(file);
}
} // namespace x58316_file
