/*
 * Reads a zip library file through ZipLibraryFileReader and copies what it holds into the target
 * preset. A failed read returns its code before the target is touched. Otherwise every program
 * image is first set to the initial image and the information cleared. Then the file's first
 * preset information and up to numPrograms programs are copied in file order, and each program's
 * hash is updated after its image changes.
 */
#include "file/PresetFileReader.h"

#include <cstring>

#include "data/InitialProgramImage.h"
#include "file/ZipLibraryFileReader.h"

namespace x58316_file
{
file::ReadError PresetFileReader::read(const juce::File& file)
{
    ZipLibraryFileReader reader(file);
    const auto result = reader.readFromFile();
    if (result != file::ReadError::noError)
        return result;

    using x58316_data::PresetData;
    using x58316_data::ProgramData;
    for (int i = 0; i < PresetData::numPrograms; ++i)
    {
        auto& program = target.getProgramData(i);
        std::memcpy(program.image, x58316_data::initProgramImage, ProgramData::imageSize);
        program.updateHash();
    }
    target.information = x58316_data::PresetInformation();

    const auto& informations = reader.getPresetInformations();
    if (informations.empty())
        return file::ReadError::presetInformationMissing;
    target.information = informations.front().information;

    const auto& programs = reader.getPrograms();
    // Extra programs in the file are ignored, and missing ones stay initial; e.g. 3 programs read
    // gives count 3, and indexes 3 onward keep the initial image.
    const auto count = juce::jmin((size_t) PresetData::numPrograms, programs.size());
    for (size_t i = 0; i < count; ++i)
    {
        auto& program = target.getProgramData((int) i);
        const auto& read = programs[i].data;
        std::memcpy(program.image, read.image, ProgramData::imageSize);
        program.information.programmer = read.information.programmer;
        program.information.comment = read.information.comment;
        program.updateHash();
    }
    return file::ReadError::noError;
}
} // namespace x58316_file
