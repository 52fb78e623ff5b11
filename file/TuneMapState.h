#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

#include "file/ReadError.h"
#include "file/TuneMap.h"

// The keyboard map in effect for the Scala import. Once a ".kbm" file has
// been read, every later ".scl" import uses it until clearTuneMap() runs (the
// tuning import dialog, or the import itself when the map's octave degree
// does not fit the scale). Never saved. Message thread only.
namespace x58316_file
{
extern int32_t tuneMapSize; // 0: no map
extern uint8_t tuneMapFirstNote;
extern uint8_t tuneMapLastNote;
extern uint8_t tuneMapMiddleNote; // key of scale degree 0
extern int32_t tuneMapReferenceNote;
extern float tuneMapFrequency; // Hz
extern int32_t tuneMapOctaveDegree;
extern int32_t tuneMapEntries[TuneMap::numEntries];
extern float tuneMapOffset; // semitones
extern juce::String tuneMapFileName; // the last map file's name, for display

// Reads a ".kbm" file into the state: noError, openFile, or
// failedToImportMapData (see TuneMap::read). On failure the state stays
// exactly as it was.
file::ReadError readTuneMapFile(const juce::File& file);

// Back to no map, with the defaults of TuneMap::clear().
void clearTuneMap();

// The state as a value, and the value made the state.
TuneMap getCurrentTuneMap();
void setCurrentTuneMap(const TuneMap& map);
} // namespace x58316_file
