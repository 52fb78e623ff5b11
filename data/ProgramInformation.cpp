/*
 * Maps a program's programmer and comment to an XML element under a fixed root tag, and back
 * again.
 */
#include "data/ProgramInformation.h"

#include "data/InformationXml.h"

namespace x58316_data
{
const juce::String ProgramInformation::rootTag("solvarine_ProgramInformation");

std::unique_ptr<juce::XmlElement> ProgramInformation::createXml() const
{
    return data::createInformationXml(rootTag, programmer, comment);
}

juce::MemoryBlock ProgramInformation::createXmlDocument() const
{
    return data::writeInformationXmlDocument(rootTag, programmer, comment);
}

bool ProgramInformation::loadFromXml(const juce::XmlElement& element)
{
    // The allowed root tags are passed as a list holding just this one tag.
    return data::loadInformationXml(element, juce::StringArray(rootTag), programmer, comment);
}
} // namespace x58316_data
