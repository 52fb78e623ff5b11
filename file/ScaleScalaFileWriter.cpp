/*
 * Exports a user scale as a Scala scale text or a keyboard-map text through TextScalaFileWriter,
 * one text per file.
 */
#include "file/ScaleScalaFileWriter.h"

#include "file/ScalaExportText.h"
#include "file/TextScalaFileWriter.h"

namespace x58316_file
{
float scaleExportOffset = 0.0f;

const juce::String ScaleScalaFileWriter::fileInformationName("ScalaS");
const juce::String ScaleScalaFileWriter::scaleEntryName("ScalaS.ScalaS_bin");
const juce::String ScaleScalaFileWriter::mapEntryName("ScalaS.MapS_bin");

file::WriteError ScaleScalaFileWriter::write(const juce::File& file)
{
    // scaleText stores note 0's cents in scaleExportOffset while building the text, so the global
    // changes even when the write then fails.
    const auto text = ScalaExportText::scaleText(scale.notes, x58316_data::tuneScaleNumNotes, false, scaleExportOffset);
    TextScalaFileWriter writer;
    writer.addScalaDataEntry(scaleEntryName, text);
    writer.addScalaFileInformation(fileInformationName);
    return writer.writeScalaFile(file);
}

file::WriteError ScaleScalaFileWriter::writeKeyboardMap(const juce::File& file) const
{
    // The offset is recomputed from note 0, so the map does not depend on write having run first.
    const auto offsetCents = (float) ScalaExportText::centsOf(scale.notes[0], false);
    TextScalaFileWriter writer;
    writer.addMapDataEntry(mapEntryName, ScalaExportText::keyboardMapText(offsetCents, x58316_data::tuneScaleNumNotes));
    writer.addMapFileInformation(fileInformationName);
    return writer.writeMapFile(file);
}
} // namespace x58316_file
