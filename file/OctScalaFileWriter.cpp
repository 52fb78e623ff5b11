/*
 * Writes a given user octave through TextScalaFileWriter, once as a scale and once as a keyboard
 * map, each time adding one named data entry and the file information before writing to the file.
 */
#include "file/OctScalaFileWriter.h"

#include "file/ScalaExportText.h"
#include "file/TextScalaFileWriter.h"

namespace x58316_file
{
float octExportOffset = 0.0f;

const juce::String OctScalaFileWriter::fileInformationName("ScalaO");
const juce::String OctScalaFileWriter::scaleEntryName("ScalaO.ScalaO_bin");
const juce::String OctScalaFileWriter::mapEntryName("ScalaO.MapO_bin");

file::WriteError OctScalaFileWriter::write(const juce::File& file)
{
    const auto text = ScalaExportText::scaleText(octave.notes, x58316_data::tuneOctNumNotes, true, octExportOffset);
    TextScalaFileWriter writer;
    writer.addScalaDataEntry(scaleEntryName, text);
    writer.addScalaFileInformation(fileInformationName);
    return writer.writeScalaFile(file);
}

file::WriteError OctScalaFileWriter::writeKeyboardMap(const juce::File& file) const
{
    // The map's offset is note 0 in cents taken from the octave itself, not from octExportOffset,
    // so it does not depend on an earlier export.
    const auto offsetCents = (float) ScalaExportText::centsOf(octave.notes[0], true);
    TextScalaFileWriter writer;
    writer.addMapDataEntry(mapEntryName, ScalaExportText::keyboardMapText(offsetCents, x58316_data::tuneOctNumNotes));
    writer.addMapFileInformation(fileInformationName);
    return writer.writeMapFile(file);
}
} // namespace x58316_file
