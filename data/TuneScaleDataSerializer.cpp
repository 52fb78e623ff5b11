/*
 * Converts a user scale to and from a sectioned container. serialize writes the 384 raw note bytes
 * and the information XML document as two sections under the scale container identifier.
 * deserialize checks the container first, then resets the notes and hash to the equal-tempered
 * defaults before walking the sections, so a valid container with no notes section gives the
 * default scale.
 */
#include "data/TuneScaleDataSerializer.h"

#include <cstring>

#include "data/DefaultHashes.h"
#include "data/SerializedSectionData.h"
#include "data/TuneScaleData.h"

namespace x58316_data
{
const std::string tuneScaleContainerIdentifier("qarnTunS");
const std::string tuneScaleNotesSectionIdentifier("qarnTnSD");
const std::string tuneScaleInfoSectionIdentifier("qarnTnSI");

data::SerializedData TuneScaleDataSerializer::serialize() const
{
    data::SerializedData serialized;
    data::SerializedSectionDataWriter writer(serialized);
    writer.addSection(tuneScaleNotesSectionIdentifier, juce::MemoryBlock(scale->notes, TuneScaleData::notesSize));
    writer.addSection(tuneScaleInfoSectionIdentifier, data::informationSectionFromDocument(scale->information.createXmlDocument()));
    writer.finish(tuneScaleContainerIdentifier);
    return serialized;
}

int TuneScaleDataDeserializer::deserialize(const data::SerializedData& serialized)
{
    data::SerializedSectionDataReader reader(serialized);
    if (!reader.read())
        return DeserializeResult::unreadableContainer;
    if (reader.getIdentifier() != tuneScaleContainerIdentifier)
        return DeserializeResult::wrongContainerKind;

    // The information texts are not reset here, so a container with no information section keeps
    // the scale's previous programmer and comment.
    std::memcpy(scale->notes, defaultTuneScaleNotes, TuneScaleData::notesSize);
    scale->hash = defaultTuneScaleHash();

    for (const auto& section : reader.getSections())
    {
        if (section.identifier == tuneScaleNotesSectionIdentifier)
        {
            // Each notes section overwrites all 384 bytes and rehashes them, so with duplicate
            // notes sections the last one wins. Sections with any other identifier are skipped.
            data::copySectionDataInto(section.data, scale->notes, TuneScaleData::notesSize);
            scale->updateHash();
        }
        else if (section.identifier == tuneScaleInfoSectionIdentifier)
        {
            auto element = data::xmlFromInformationSection(section.data);
            // Returning here leaves the notes already read in place, which is the partly replaced
            // state of code 3.
            if (element == nullptr || !scale->information.loadFromXml(*element))
                return DeserializeResult::badInformation;
        }
    }

    return DeserializeResult::success;
}
} // namespace x58316_data
