/*
 * Maps each ReadError code to its text key through a table indexed by the code's numeric value.
 */
#include "file/ReadError.h"

#include "ui/TextKeyTable.h"

namespace file
{
namespace
{
// The entries must stay in the enumeration's order, one per value from 0 to numReadErrors - 1; the
// declared size makes a longer list fail to compile, but a shorter one would not be caught.
const char* const readErrorKeys[numReadErrors] = {
    "ReadErrorNoError",
    "ReadErrorOpenFile",
    "ReadErrorInvalidType",
    "ReadErrorInvalidType1",
    "ReadErrorInvalidType2",
    "ReadErrorInvalidType3",
    "ReadErrorInvalidType4",
    "ReadErrorInvalidType5",
    "ReadErrorInvalidType6",
    "ReadErrorInvalidType7",
    "ReadErrorInvalidType8",
    "ReadErrorReadData",
    "ReadErrorInvalidProgramNumber",
    "ReadErrorDifferentTargetDevice",
    "ReadErrorFailedToUncompressZipFile",
    "ReadErrorFailedToParseXmlDocument",
    "ReadErrorInvalidXmlDocument",
    "ReadErrorProgramDataMissing",
    "ReadErrorTuneScaleDataMissing",
    "ReadErrorTuneOctDataMissing",
    "ReadErrorScalaDataMissing",
    "ReadErrorPresetInformationMissing",
    "ReadErrorFailedToReadProgramBinary",
    "ReadErrorFailedToReadTuneScaleBinary",
    "ReadErrorFailedToReadTuneOctBinary",
    "ReadErrorFailedToReadProgramInformation",
    "ReadErrorFailedToReadTuneScaleInformation",
    "ReadErrorFailedToReadTuneOctInformation",
    "ReadErrorFailedToReadPresetInformation",
    "ReadErrorFailedToImportPresetData",
    "ReadErrorFailedToImportScalaData",
    "ReadErrorFailedToImportMapData",
};
} // namespace

juce::String getReadErrorKey(ReadError code)
{
    // Converting to int lets a value outside the enumeration, e.g. 40, fall through to
    // ui::unknownResultKey instead of indexing past the table.
    const auto index = static_cast<int>(code);
    return index >= 0 && index < numReadErrors ? juce::String(readErrorKeys[index]) : juce::String(ui::unknownResultKey);
}
} // namespace file
