#pragma once

#include "file/FileWriter.h"

namespace x58316_file
{
// Cents of note 0 of the user scale last exported (set by every export).
extern float scaleExportOffset;

// Exports the selected user scale of the document library (user scale 1
// while a user octave is selected) as a Scala scale file of 128 degrees, in
// cents above its note 0, and keeps the cents of note 0 for the keyboard
// map written after it.
class ScaleScalaFileWriter : public file::FileWriter
{
public:
    static const juce::String fileInformationName; // "ScalaS"
    static const juce::String scaleEntryName;      // "ScalaS.ScalaS_bin"
    static const juce::String mapEntryName;        // "ScalaS.MapS_bin"

    file::WriteError write(const juce::File& file) override;

    // The keyboard map that puts the scale last exported back at its pitch.
    static file::WriteError writeKeyboardMap(const juce::File& file);
};
} // namespace x58316_file
