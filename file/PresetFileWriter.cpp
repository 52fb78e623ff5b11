/*
 * Writes a preset through ZipLibraryFileWriter: the information document first, then each of the
 * numPrograms programs in index order, returning writeToFile's result unchanged.
 */
#include "file/PresetFileWriter.h"

#include "file/PresetInformationXml.h"
#include "file/ZipLibraryFileWriter.h"

namespace x58316_file
{
file::WriteError PresetFileWriter::write(const juce::File& file)
{
    ZipLibraryFileWriter writer;
    writer.addPresetInformation(*PresetInformationXml::create(source.information));
    for (int i = 0; i < x58316_data::PresetData::numPrograms; ++i)
        writer.addProgramData(source.getProgramData(i));
    return writer.writeToFile(file);
}
} // namespace x58316_file
