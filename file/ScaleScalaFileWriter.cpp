#include "file/ScaleScalaFileWriter.h"

#include "data/DataCenter.h"
#include "data/TuningEditState.h"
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
    const auto& scale = x58316_data::DataCenter::getInstance()->getLibraryData().getTuneScaleData(
        x58316_data::selectedUserScaleIndex());

    const auto text = ScalaExportText::scaleText(scale.notes, x58316_data::tuneScaleNumNotes, false, scaleExportOffset);
    TextScalaFileWriter writer;
    writer.addScalaDataEntry(scaleEntryName, text);
    writer.addScalaFileInformation(fileInformationName);
    return writer.writeScalaFile(file);
}

file::WriteError ScaleScalaFileWriter::writeKeyboardMap(const juce::File& file)
{
    TextScalaFileWriter writer;
    writer.addMapDataEntry(mapEntryName, ScalaExportText::keyboardMapText(scaleExportOffset, x58316_data::tuneScaleNumNotes));
    writer.addMapFileInformation(fileInformationName);
    return writer.writeMapFile(file);
}
} // namespace x58316_file
