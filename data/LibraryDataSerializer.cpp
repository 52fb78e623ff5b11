/*
 * Writes and reads the library container. Each entry becomes one section whose data is that
 * entry's own serialized container, and the container identifier is set when the writer finishes.
 * Reading checks the container and its identifier, resets the library, then fills each kind's
 * entries in the order their sections appear.
 */
#include "data/LibraryDataSerializer.h"

#include "data/LibraryData.h"
#include "data/SerializedSectionData.h"

namespace x58316_data
{
const std::string libraryContainerIdentifier("qarnLibD");
const std::string libraryProgramSectionIdentifier("qarnLibP");
const std::string libraryTuneScaleSectionIdentifier("qarnLbTS");
const std::string libraryTuneOctSectionIdentifier("qarnLbTO");

data::SerializedData LibraryDataSerializer::serialize() const
{
    data::SerializedData serialized;
    data::SerializedSectionDataWriter writer(serialized);
    // All programs, then all scales, then all octaves. The reader matches sections by identifier
    // and keeps a separate index per kind.
    for (int i = 0; i < LibraryData::numPrograms; ++i)
        writer.addSection(libraryProgramSectionIdentifier, library->getProgramData(i).serialize().getBlock());
    for (int i = 0; i < LibraryData::numTuneScales; ++i)
        writer.addSection(libraryTuneScaleSectionIdentifier, library->getTuneScaleData(i).serialize().getBlock());
    for (int i = 0; i < LibraryData::numTuneOcts; ++i)
        writer.addSection(libraryTuneOctSectionIdentifier, library->getTuneOctData(i).serialize().getBlock());
    // The container identifier is supplied only here, after every section has been added.
    writer.finish(libraryContainerIdentifier);
    return serialized;
}

int LibraryDataDeserializer::deserialize(const data::SerializedData& serialized)
{
    data::SerializedSectionDataReader reader(serialized);
    if (!reader.read())
        return DeserializeResult::unreadableContainer;
    // Both early returns come before initialize, so a rejected container leaves the library as it
    // was.
    if (reader.getIdentifier() != libraryContainerIdentifier)
        return DeserializeResult::wrongContainerKind;

    // Reset first, so entries that have no section in the data keep the initial images and notes.
    library->initialize();

    // Each kind is counted on its own; an entry beyond the library's count
    // reaches the spare entry through the accessor.
    int programIndex = 0;
    int scaleIndex = 0;
    int octaveIndex = 0;

    // Each section's data is a container of its own, taken over rather than
    // copied.
    for (auto& section : reader.getSections())
    {
        // The section's buffer is moved into the local container. section.data is not read again
        // after this.
        const data::SerializedData container(std::move(section.data));
        if (section.identifier == libraryProgramSectionIdentifier)
        {
            // A 101st program section lands in the spare program, because the accessor redirects
            // out-of-range indexes. A failing section stops reading, and the entries filled before
            // it stay.
            if (!library->getProgramData(programIndex).deserialize(container))
                return DeserializeResult::badProgramSection;
            ++programIndex;
        }
        else if (section.identifier == libraryTuneScaleSectionIdentifier)
        {
            if (!library->getTuneScaleData(scaleIndex).deserialize(container))
                return DeserializeResult::badTuneScaleSection;
            ++scaleIndex;
        }
        else if (section.identifier == libraryTuneOctSectionIdentifier)
        {
            if (!library->getTuneOctData(octaveIndex).deserialize(container))
                return DeserializeResult::badTuneOctSection;
            ++octaveIndex;
        }
    }

    // Sections with any other identifier are skipped without error.
    return DeserializeResult::success;
}
} // namespace x58316_data
