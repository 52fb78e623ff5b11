#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace x58316_data
{
// Who made a user octave and a free comment; never sent to the instrument.
class TuneOctInformation
{
public:
    virtual ~TuneOctInformation() = default;

    static const juce::String rootTag;               // "solvarine_TuneOctInformation"
    static const juce::StringArray acceptedRootTags; // ours and the sibling instruments'

    juce::String programmer;
    juce::String comment;

    std::unique_ptr<juce::XmlElement> createXml() const;

    // createXml()'s element as a whole XML document, the bytes the files and
    // the clipboard carry.
    juce::MemoryBlock createXmlDocument() const;

    // False, with both texts unchanged, when the root is not an accepted one.
    bool loadFromXml(const juce::XmlElement& element);
};
} // namespace x58316_data
