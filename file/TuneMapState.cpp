/*
 * Holds the keyboard map in effect as namespace-level variables and converts it to and from a
 * TuneMap value. Reading and clearing both copy the state into a value, change that copy and write
 * it back only at the end, so a read that fails leaves the state untouched. All 256 entries are
 * copied each way.
 */
#include "file/TuneMapState.h"

#include <algorithm>

#include "file/FileReader.h"
#include "platform/RegularFileReading.h"

namespace x58316_file
{
int32_t tuneMapSize = 0;
uint8_t tuneMapFirstNote = 0;
uint8_t tuneMapLastNote = 0;
uint8_t tuneMapMiddleNote = 0;
int32_t tuneMapReferenceNote = 0;
float tuneMapFrequency = 0.0f;
int32_t tuneMapOctaveDegree = 0;
int32_t tuneMapEntries[TuneMap::numEntries] = {};
float tuneMapOffset = 0.0f;
juce::String tuneMapFileName;

TuneMap getCurrentTuneMap()
{
    TuneMap map;
    map.size = tuneMapSize;
    map.firstNote = tuneMapFirstNote;
    map.lastNote = tuneMapLastNote;
    map.middleNote = tuneMapMiddleNote;
    map.referenceNote = tuneMapReferenceNote;
    map.frequency = tuneMapFrequency;
    map.octaveDegree = tuneMapOctaveDegree;
    std::copy(std::begin(tuneMapEntries), std::end(tuneMapEntries), map.entries);
    map.offset = tuneMapOffset;
    map.fileName = tuneMapFileName;
    return map;
}

void setCurrentTuneMap(const TuneMap& map)
{
    tuneMapSize = map.size;
    tuneMapFirstNote = map.firstNote;
    tuneMapLastNote = map.lastNote;
    tuneMapMiddleNote = map.middleNote;
    tuneMapReferenceNote = map.referenceNote;
    tuneMapFrequency = map.frequency;
    tuneMapOctaveDegree = map.octaveDegree;
    std::copy(std::begin(map.entries), std::end(map.entries), tuneMapEntries);
    tuneMapOffset = map.offset;
    tuneMapFileName = map.fileName;
}

file::ReadError readTuneMapFile(const juce::File& file)
{
    juce::MemoryBlock bytes;
    if (!platform::readRegularFile(file, file::maximumImportedFileBytes, bytes))
        return file::ReadError::openFile;
    juce::MemoryInputStream input(bytes, false);

    // Starting from the current map matters because TuneMap::read keeps the mapping entries the
    // text does not set, so those keep their values from the state.
    auto map = getCurrentTuneMap();
    const auto result = map.read(input);
    if (result != file::ReadError::noError)
        return result;

    // Only the part after the last "/" is kept, for display.
    map.fileName = file.getFullPathName().fromLastOccurrenceOf("/", false, false);
    setCurrentTuneMap(map);
    return file::ReadError::noError;
}

void clearTuneMap()
{
    // clear() leaves entries 128 to 255 alone, so those keep their values from the current state.
    auto map = getCurrentTuneMap();
    map.clear();
    setCurrentTuneMap(map);
}
} // namespace x58316_file
