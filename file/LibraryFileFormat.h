#pragma once

#include <juce_core/juce_core.h>

// The names inside the application's own files: every library, program,
// user-scale, user-octave and preset file is one zip archive holding a
// manifest and one binary and one information entry per item.
namespace x58316_file::LibraryFileFormat
{
extern const juce::String manifestEntryName;          // "FileInformation.xml"
extern const juce::String presetInformationEntryName; // "PresetInformation.xml"

// Entry names: base name ("Prog_" and a three-digit index) plus extension.
extern const juce::String programPrefix;
extern const juce::String programBinaryExtension;
extern const juce::String programInformationExtension;
extern const juce::String tuneScalePrefix;
extern const juce::String tuneScaleBinaryExtension;
extern const juce::String tuneScaleInformationExtension;
extern const juce::String tuneOctPrefix;
extern const juce::String tuneOctBinaryExtension;
extern const juce::String tuneOctInformationExtension;

// The manifest.
extern const juce::String rootTag;
extern const juce::String productTag;
extern const juce::String productName;
extern const juce::String contentsTag;
extern const juce::String numProgramDataAttribute;
extern const juce::String numPresetInformationAttribute;
extern const juce::String numTuneScaleDataAttribute;
extern const juce::String numTuneOctDataAttribute;
extern const juce::String presetInformationTag;
extern const juce::String fileTag;
extern const juce::String programDataTag;
extern const juce::String informationTag;
extern const juce::String programBinaryTag;
extern const juce::String tuneScaleDataTag;
extern const juce::String tuneScaleBinaryTag;
extern const juce::String tuneOctDataTag;
extern const juce::String tuneOctBinaryTag;

// A file is accepted when its product text contains one of these
// (case-sensitive): ours, or one of the sibling instruments'.
extern const juce::StringArray acceptedProducts;

// "Prog_007" for prefix "Prog_" and index 7.
juce::String baseName(const juce::String& prefix, int index);

// The bytes of an XML entry: the default declaration, an empty line, lines
// of at most 60 characters, "\r\n" line ends, no terminating zero.
juce::MemoryBlock xmlEntryBytes(const juce::XmlElement& element);

// The first child element whose tag equals the tag ignoring case, or null.
const juce::XmlElement* findChildIgnoringCase(const juce::XmlElement& parent, const juce::String& tag);
} // namespace x58316_file::LibraryFileFormat
