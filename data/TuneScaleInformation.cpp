/*
 * Maps a user scale's programmer and comment to and from XML through the shared information
 * helpers, writing under one root tag and reading any of several.
 */
#include "data/TuneScaleInformation.h"

#include "data/InformationXml.h"

namespace x58316_data
{
// The only tag written. It is also in acceptedRootTags, so documents written here load back.
const juce::String TuneScaleInformation::rootTag("solvarine_TuneScaleInformation");

// Tuning files of the sibling instruments carry their own root names.
const juce::StringArray TuneScaleInformation::acceptedRootTags {
    "brenvault_TuneScaleInformation",
    "solvarine_TuneScaleInformation",
    "carvelune_TuneScaleInformation",
    "dusktarn_TuneScaleInformation",
};

std::unique_ptr<juce::XmlElement> TuneScaleInformation::createXml() const
{
    return data::createInformationXml(rootTag, programmer, comment);
}

juce::MemoryBlock TuneScaleInformation::createXmlDocument() const
{
    return data::writeInformationXmlDocument(rootTag, programmer, comment);
}

bool TuneScaleInformation::loadFromXml(const juce::XmlElement& element)
{
    return data::loadInformationXml(element, acceptedRootTags, programmer, comment);
}
} // namespace x58316_data
