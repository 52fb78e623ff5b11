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

// Reads the texts back when the root is one of the accepted tags (compared
// ignoring case). A missing child leaves its text as it was. False, with
// nothing changed, for any other root.
bool loadInformationXml(const juce::XmlElement& element,
                        const juce::StringArray& acceptedRootTags,
                        juce::String& programmer,
                        juce::String& comment);
} // namespace data
