/*
 * Converts a user octave to and from a sectioned container. serialize writes the 36 raw note bytes
 * and the information XML document as two sections under the octave container identifier.
 * deserialize checks the container first, then resets the notes and hash to the equal-tempered
 * defaults before walking the sections, so a valid container with no notes section gives the
 * default octave.
 */
#include "data/TuneOctDataSerializer.h"

#include <cstring>

#include "data/DefaultHashes.h"
#include "data/SerializedSectionData.h"
#include "data/TuneOctData.h"

namespace x58316_data
{
const std::string tuneOctContainerIdentifier("qarnTunO");
const std::string tuneOctNotesSectionIdentifier("qarnTnOD");
const std::string tuneOctInfoSectionIdentifier("qarnTnOI");

data::SerializedData TuneOctDataSerializer::serialize() const
{
    data::SerializedData serialized;
    data::SerializedSectionDataWriter writer(serialized);
    writer.addSection(tuneOctNotesSectionIdentifier, juce::MemoryBlock(octave->notes, TuneOctData::notesSize));
    writer.addSection(tuneOctInfoSectionIdentifier, data::informationSectionFromDocument(octave->information.createXmlDocument()));
    writer.finish(tuneOctContainerIdentifier);
    return serialized;
}

int TuneOctDataDeserializer::deserialize(const data::SerializedData& serialized)
{
    data::SerializedSectionDataReader reader(serialized);
    if (!reader.read())
        return DeserializeResult::unreadableContainer;
    if (reader.getIdentifier() != tuneOctContainerIdentifier)
        return DeserializeResult::wrongContainerKind;

    // The information texts are not reset here, so a container with no information section keeps
    // the octave's previous programmer and comment.
    std::memcpy(octave->notes, defaultTuneOctNotes, TuneOctData::notesSize);
    octave->hash = defaultTuneOctHash();

    for (const auto& section : reader.getSections())
    {
        if (section.identifier == tuneOctNotesSectionIdentifier)
        {
            // Each notes section overwrites all 36 bytes and rehashes them, so with duplicate
            // notes sections the last one wins. Sections with any other identifier are skipped.
            data::copySectionDataInto(section.data, octave->notes, TuneOctData::notesSize);
            octave->updateHash();
        }
        else if (section.identifier == tuneOctInfoSectionIdentifier)
        {
            auto element = data::xmlFromInformationSection(section.data);
            // Returning here leaves the notes already read in place, which is the partly replaced
            // state of code 3.
            if (element == nullptr || !octave->information.loadFromXml(*element))
                return DeserializeResult::badInformation;
        }
    }

    return DeserializeResult::success;
}
} // namespace x58316_data
