#pragma once

#include <juce_core/juce_core.h>

#include "data/PresetInformation.h"

namespace x58316_file
{
// The preset information document of preset files ("PresetInformation.xml"):
// root "solvarine_Preset" with one text element per field.
class PresetInformationXml
{
public:
    static const juce::String rootTag;
    static const juce::String dataIDTag;
    static const juce::String nameTag;
    static const juce::String authorTag;
    static const juce::String versionTag;
    static const juce::String numOfProgTag;
    static const juce::String dateTag;
    static const juce::String prefixTag;
    static const juce::String copyrightTag;

    // Reads the document into a fresh record (six empty texts, Version 0,
    // NumOfProg 100); a missing element leaves its field so. Tags are
    // compared ignoring case; Version and NumOfProg take the leading decimal
    // number of their text (0 when there is none). False, with the
    // information untouched, when the root is not ours.
    static bool load(const juce::XmlElement& element, x58316_data::PresetInformation& information);

    // The document of a record: the root, then DataID, Name, Author,
    // Version, NumOfProg, Date, Prefix and Copyright, each holding its text
    // (the numbers in decimal); an empty text is written as an opening and a
    // closing tag with nothing between them.
    static std::unique_ptr<juce::XmlElement> create(const x58316_data::PresetInformation& information);
};
} // namespace x58316_file
