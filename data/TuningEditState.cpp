/*
 * Defines the tuning editor's shared globals and maps the single selected tuning index onto a user
 * octave number or a user scale number.
 */
#include "data/TuningEditState.h"

#include "data/LibraryData.h"

namespace x58316_data
{
// The editor starts on the first user scale.
uint8_t selectedTuningIndex = firstUserScaleTuningIndex;
uint8_t tuningLiveTransmitEnabled = 0;
uint8_t editTuneOctNotes[tuneOctNotesSize] = {};
TuneOctData editTuneOctData;
uint8_t editTuneScaleNotes[tuneScaleNotesSize] = {};
TuneScaleData editTuneScaleData;

int selectedUserScaleIndex()
{
    const int index = (int) selectedTuningIndex - firstUserScaleTuningIndex;
    // Out-of-range results fall back to 0: with selectedTuningIndex 3 the difference is -3, which
    // gives scale 0.
    return index >= 0 && index < LibraryData::numTuneScales ? index : 0;
}

bool isUserOctaveSelected()
{
    return selectedTuningIndex < firstUserScaleTuningIndex;
}

int selectedUserOctaveIndex()
{
    return isUserOctaveSelected() ? (int) selectedTuningIndex : 0;
}
} // namespace x58316_data
