/*
 * Writes a program as a container holding an image section and an information section, and reads
 * such a container back section by section into the program it was given.
 */
#include "data/ProgramDataSerializer.h"

#include <cstring>

#include "data/DefaultHashes.h"
#include "data/ProgramData.h"
#include "data/SerializedSectionData.h"

namespace x58316_data
{
const std::string programContainerIdentifier("qarnProg");
const std::string programImageSectionIdentifier("qarnPrgD");
const std::string programInfoSectionIdentifier("qarnPrgI");

data::SerializedData ProgramDataSerializer::serialize() const
{
    data::SerializedData serialized;
    data::SerializedSectionDataWriter writer(serialized);
    writer.addSection(programImageSectionIdentifier, juce::MemoryBlock(program->image, ProgramData::imageSize));
    writer.addSection(programInfoSectionIdentifier, data::informationSectionFromDocument(program->information.createXmlDocument()));
    writer.finish(programContainerIdentifier);
    return serialized;
}

int ProgramDataDeserializer::deserialize(const data::SerializedData& serialized)
{
    data::SerializedSectionDataReader reader(serialized);
    // Both early returns leave the program as it was. ProgramData::deserialize relies on this when
    // it hashes the program itself for exactly these two codes.
    if (!reader.read())
        return DeserializeResult::unreadableContainer;
    if (reader.getIdentifier() != programContainerIdentifier)
        return DeserializeResult::wrongContainerKind;

    // Because of this reset, a container without an image section yields the initial image with
    // its known hash rather than stale bytes.
    std::memcpy(program->image, initProgramImage, ProgramData::imageSize);
    program->hash = initialProgramImageHash();

    for (const auto& section : reader.getSections())
    {
        if (section.identifier == programImageSectionIdentifier)
        {
            data::copySectionDataInto(section.data, program->image, ProgramData::imageSize);
            program->updateHash();
        }
        else if (section.identifier == programInfoSectionIdentifier)
        {
            auto element = data::xmlFromInformationSection(section.data);
            // A bad information section stops the loop, and an image section read before it stays
            // in place.
            if (element == nullptr || !program->information.loadFromXml(*element))
                return DeserializeResult::badInformation;
        }
    }

    return DeserializeResult::success;
}
} // namespace x58316_data
