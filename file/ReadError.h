#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

namespace file
{
// The result of every file reader and importer. The application shows a
// failure in an alert with the text of the code's key (getReadErrorKey).
// Codes 2 and 9 to 11 and 20 keep their keys but no reader gives them.
enum class ReadError : int32_t
{
    noError = 0,
    openFile = 1,
    invalidType = 2,
    invalidType1 = 3,
    invalidType2 = 4,
    invalidType3 = 5,
    invalidType4 = 6,
    invalidType5 = 7,
    invalidType6 = 8,
    invalidType7 = 9,
    invalidType8 = 10,
    readData = 11,
    invalidProgramNumber = 12,
    differentTargetDevice = 13,
    failedToUncompressZipFile = 14,
    failedToParseXmlDocument = 15,
    invalidXmlDocument = 16,
    programDataMissing = 17,
    tuneScaleDataMissing = 18,
    tuneOctDataMissing = 19,
    scalaDataMissing = 20,
    presetInformationMissing = 21,
    failedToReadProgramBinary = 22,
    failedToReadTuneScaleBinary = 23,
    failedToReadTuneOctBinary = 24,
    failedToReadProgramInformation = 25,
    failedToReadTuneScaleInformation = 26,
    failedToReadTuneOctInformation = 27,
    failedToReadPresetInformation = 28,
    failedToImportPresetData = 29,
    failedToImportScalaData = 30,
    failedToImportMapData = 31,
};

constexpr int numReadErrors = 32;

// The text key of the code, "ReadErrorNoError" to "ReadErrorFailedToImportMapData";
// empty for a value outside the enumeration.
juce::String getReadErrorKey(ReadError code);
} // namespace file
