#pragma once

#include "data/TuneOctData.h"
#include "file/FileWriter.h"

namespace x58316_file
{
// Cents of note 0 of the user octave last exported (set by every export).
extern float octExportOffset;

// Exports the user octave it is given as a Scala scale file of 12 degrees,
// in cents above its note 0, and keeps the cents of note 0 in
// octExportOffset.
class OctScalaFileWriter : public file::FileWriter
{
public:
    static const juce::String fileInformationName; // "ScalaO"
    static const juce::String scaleEntryName;      // "ScalaO.ScalaO_bin"
    static const juce::String mapEntryName;        // "ScalaO.MapO_bin"

    explicit OctScalaFileWriter(const x58316_data::TuneOctData& exportedOctave) : octave(exportedOctave) {}

    file::WriteError write(const juce::File& file) override;

    // The keyboard map that puts the octave's note 0 back at its pitch.
    file::WriteError writeKeyboardMap(const juce::File& file) const;

private:
    const x58316_data::TuneOctData& octave;
};
} // namespace x58316_file
