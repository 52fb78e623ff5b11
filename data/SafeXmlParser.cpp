#include "data/SafeXmlParser.h"

#include <cstring>
#include <strings.h>

namespace data
{
bool holdsDocumentTypeDeclaration(const juce::String& text)
{
    // Both declarations start with "<!", which has no letter case: look for
    // that first and compare only what follows it ignoring case (much faster
    // than searching the whole text ignoring case, which matters for a
    // library of 112 information texts).
    const auto* utf8 = text.toRawUTF8();
    for (const char* found = std::strstr(utf8, "<!"); found != nullptr; found = std::strstr(found + 2, "<!"))
        if (strncasecmp(found + 2, "DOCTYPE", 7) == 0 || strncasecmp(found + 2, "ENTITY", 6) == 0)
            return true;
    return false;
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
