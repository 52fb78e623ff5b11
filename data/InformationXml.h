#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace data
{
// The descriptive texts of programs and tunings travel as a small element:
// a root, then "Programmer" and "Comment" children each holding one text.
std::unique_ptr<juce::XmlElement> createInformationXml(const juce::String& rootTag,
                                                       const juce::String& programmer,
                                                       const juce::String& comment);

// The document juce::XmlElement::writeTo writes for createInformationXml's
// element in the default text format (declaration, an empty line, "\r\n"
// line ends, two-space indent), byte for byte, written without building the
// element and without the framework's character-by-character escaping: saving
// a library writes 212 of these. Characters outside the framework's plain set
// become references as it writes them (&amp; &quot; &gt; &lt; and &#n;),
// line ends stay as they are.
juce::MemoryBlock writeInformationXmlDocument(const juce::String& rootTag,
                                              const juce::String& programmer,
                                              const juce::String& comment);

// Reads the texts back when the root is one of the accepted tags (compared
// ignoring case). A missing child leaves its text as it was. False, with
// nothing changed, for any other root.
bool loadInformationXml(const juce::XmlElement& element,
                        const juce::StringArray& acceptedRootTags,
                        juce::String& programmer,
                        juce::String& comment);
} // namespace data
