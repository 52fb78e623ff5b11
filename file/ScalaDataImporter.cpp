/*
 * Loads a Scala scale file into the user tuning given at construction. The file's bytes are read
 * whole into memory and parsed into a ScalaScale. They are then turned into user-octave or
 * user-scale notes through the current keyboard map and pasted in one step. The map is cleared,
 * and the last-imported globals set, only after the paste has succeeded.
 */
#include "file/ScalaDataImporter.h"

#include <algorithm>

#include "data/TuneOctData.h"
#include "data/TuneScaleData.h"
#include "file/ScalaTuning.h"
#include "file/TuneMapState.h"
#include "platform/RegularFileReading.h"

namespace x58316_file
{
using file::ReadError;

int32_t scalaDegreeCount = 0;
float scalaPitches[ScalaScale::maximumDegrees] = {};

ReadError ScalaDataImporter::read(const juce::File& file)
{
    juce::MemoryBlock bytes;
    if (!platform::readRegularFile(file, file::maximumImportedFileBytes, bytes))
        return ReadError::openFile;
    juce::MemoryInputStream input(bytes, false);

    ScalaScale scale;
    const auto parsed = scale.read(input);
    if (parsed != ReadError::noError)
        return parsed;

    // The map is fetched once, so computing the notes and deciding whether to clear it see the
    // same map.
    const auto map = getCurrentTuneMap();
    if (target.isOctave)
    {
        x58316_data::TuneNote notes[x58316_data::tuneOctNumNotes];
        const auto computed = ScalaTuning::computeUserOctaveNotes(scale, map, notes);
        if (computed != ReadError::noError)
            return computed;
        if (!x58316_data::pasteUserTuningNotes(target, reinterpret_cast<const uint8_t*>(notes)))
            return ReadError::failedToImportScalaData;
    }
    else
    {
        x58316_data::TuneNote notes[x58316_data::tuneScaleNumNotes];
        const auto computed = ScalaTuning::computeUserScaleNotes(scale, map, notes);
        if (computed != ReadError::noError)
            return computed;
        if (!x58316_data::pasteUserTuningNotes(target, reinterpret_cast<const uint8_t*>(notes)))
            return ReadError::failedToImportScalaData;
    }

    if (ScalaTuning::decideMapUse(scale, map) == ScalaTuning::MapUse::doesNotFit)
        clearTuneMap();

    // The count is kept as stated: a file stating 600 degrees records 600, while only its first
    // 512 pitches are copied.
    scalaDegreeCount = scale.getStatedCount();
    std::copy(scale.getPitches(), scale.getPitches() + ScalaScale::maximumDegrees, scalaPitches);
    return ReadError::noError;
}
} // namespace x58316_file
