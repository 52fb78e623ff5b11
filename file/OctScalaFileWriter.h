#pragma once

#include "file/FileWriter.h"

namespace x58316_file
{
// Cents of note 0 of the user octave last exported (set by every export).
extern float octExportOffset;

// Exports the selected user octave of the document library (user octave 1
// while a user scale is selected) as a Scala scale file of 12 degrees, in
// cents above its note 0, and keeps the cents of note 0 for the keyboard
// map written after it.
class OctScalaFileWriter : public file::FileWriter
{
public:
    static const juce::String fileInformationName; // "ScalaO"
    static const juce::String scaleEntryName;      // "ScalaO.ScalaO_bin"
    static const juce::String mapEntryName;        // "ScalaO.MapO_bin"

    file::WriteError write(const juce::File& file) override;

    // The keyboard map that puts the octave last exported back at its pitch.
    static file::WriteError writeKeyboardMap(const juce::File& file);
};
} // namespace x58316_file
