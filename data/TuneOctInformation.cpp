/*
 * Maps a user octave's programmer and comment to and from XML through the shared information
 * helpers, writing under one root tag and reading any of several.
 */
#include "data/TuneOctInformation.h"

#include "data/InformationXml.h"

namespace x58316_data
{
// The only tag written. It is also in acceptedRootTags, so documents written here load back.
const juce::String TuneOctInformation::rootTag("solvarine_TuneOctInformation");

// Tuning files of the sibling instruments carry their own root names.
const juce::StringArray TuneOctInformation::acceptedRootTags {
    "brenvault_TuneOctInformation",
    "solvarine_TuneOctInformation",
    "carvelune_TuneOctInformation",
    "dusktarn_TuneOctInformation",
};

std::unique_ptr<juce::XmlElement> TuneOctInformation::createXml() const
{
    return data::createInformationXml(rootTag, programmer, comment);
}

juce::MemoryBlock TuneOctInformation::createXmlDocument() const
{
    return data::writeInformationXmlDocument(rootTag, programmer, comment);
}

bool TuneOctInformation::loadFromXml(const juce::XmlElement& element)
{
    return data::loadInformationXml(element, acceptedRootTags, programmer, comment);
}
} // namespace x58316_data
