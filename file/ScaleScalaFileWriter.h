#pragma once

#include "data/TuneScaleData.h"
#include "file/FileWriter.h"

namespace x58316_file
{
// Cents of note 0 of the user scale last exported (set by every export).
extern float scaleExportOffset;

// Exports the user scale it is given as a Scala scale file of 128 degrees,
// in cents above its note 0, and keeps the cents of note 0 in
// scaleExportOffset.
class ScaleScalaFileWriter : public file::FileWriter
{
public:
    static const juce::String fileInformationName; // "ScalaS"
    static const juce::String scaleEntryName;      // "ScalaS.ScalaS_bin"
    static const juce::String mapEntryName;        // "ScalaS.MapS_bin"

    explicit ScaleScalaFileWriter(const x58316_data::TuneScaleData& exportedScale) : scale(exportedScale) {}

    file::WriteError write(const juce::File& file) override;

    // The keyboard map that puts the scale's note 0 back at its pitch.
    file::WriteError writeKeyboardMap(const juce::File& file) const;

private:
    const x58316_data::TuneScaleData& scale;
};
} // namespace x58316_file
