#include "data/SafeXmlParser.h"

namespace data
{
bool holdsDocumentTypeDeclaration(const juce::String& text)
{
    return text.containsIgnoreCase("<!DOCTYPE") || text.containsIgnoreCase("<!ENTITY");
}

std::unique_ptr<juce::XmlElement> parseXmlSafely(const juce::String& text)
{
    if (text.isEmpty() || holdsDocumentTypeDeclaration(text))
        return nullptr;

    juce::XmlDocument document(text);
    return document.getDocumentElement();
}

std::unique_ptr<juce::XmlElement> parseXmlFileSafely(const juce::File& file)
{
    // No XML file of the application comes near this size.
    constexpr juce::int64 maximumFileSize = 16 * 1024 * 1024;
    if (!file.existsAsFile() || file.getSize() > maximumFileSize)
        return nullptr;

    juce::MemoryBlock bytes;
    if (!file.loadFileAsData(bytes))
        return nullptr;

    return parseXmlSafely(bytes.toString());
}
} // namespace data
