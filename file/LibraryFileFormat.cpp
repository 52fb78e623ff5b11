/*
 * Defines the names and tags declared in the header, plus three small helpers for the archive's
 * entries: base names for numbered items, an XML element turned into bytes, and a case-insensitive
 * child lookup.
 */
#include "file/LibraryFileFormat.h"

namespace x58316_file::LibraryFileFormat
{
// These are namespace-scope objects built during dynamic initialization, so a static initializer
// in another file must not rely on them being constructed yet.
const juce::String manifestEntryName("FileInformation.xml");
const juce::String presetInformationEntryName("PresetInformation.xml");

const juce::String programPrefix("Prog_");
const juce::String programBinaryExtension(".prog_bin");
const juce::String programInformationExtension(".prog_info");
const juce::String tuneScalePrefix("TunS_");
const juce::String tuneScaleBinaryExtension(".TunS_bin");
const juce::String tuneScaleInformationExtension(".TunS_info");
const juce::String tuneOctPrefix("TunO_");
const juce::String tuneOctBinaryExtension(".TunO_bin");
const juce::String tuneOctInformationExtension(".TunO_info");

const juce::String rootTag("VantorMSVivavazuv_Data");
const juce::String productTag("Product");
const juce::String productName("solvarine");
const juce::String contentsTag("Contents");
const juce::String numProgramDataAttribute("NumProgramData");
const juce::String numPresetInformationAttribute("NumPresetInformation");
const juce::String numTuneScaleDataAttribute("NumTuneScaleData");
const juce::String numTuneOctDataAttribute("NumTuneOctData");
const juce::String presetInformationTag("PresetInformation");
const juce::String fileTag("File");
const juce::String programDataTag("ProgramData");
const juce::String informationTag("Information");
const juce::String programBinaryTag("ProgramBinary");
const juce::String tuneScaleDataTag("TuneScaleData");
const juce::String tuneScaleBinaryTag("TuneScaleBinary");
const juce::String tuneOctDataTag("TuneOctData");
const juce::String tuneOctBinaryTag("TuneOctBinary");

const juce::StringArray acceptedProducts { "solvarine", "brenvault", "dusktarn", "carvelune" };

juce::String baseName(const juce::String& prefix, int index)
{
    // The width is only a minimum: index 7 gives "007", while 1234 gives "1234" unpadded.
    return prefix + juce::String::formatted("%03d", index);
}

juce::MemoryBlock xmlEntryBytes(const juce::XmlElement& element)
{
    juce::MemoryOutputStream out;
    // A default TextFormat yields the declaration and line layout the header describes, and the
    // stream's bytes are then returned as one block.
    element.writeTo(out, juce::XmlElement::TextFormat());
    return out.getMemoryBlock();
}

const juce::XmlElement* findChildIgnoringCase(const juce::XmlElement& parent, const juce::String& tag)
{
    // Children are scanned in document order, so when several tags match, only the first counts.
    for (auto* child : parent.getChildIterator())
        if (child->getTagName().equalsIgnoreCase(tag))
            return child;
    return nullptr;
}
} // namespace x58316_file::LibraryFileFormat
