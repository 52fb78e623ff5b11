#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

#include "file/ReadError.h"

namespace x58316_file
{
// A Scala keyboard map (".kbm"): which keys are retuned, which scale degree
// each key plays and the frequency of a reference key. A value of this class
// is a working copy; the map in effect for the Scala import is the keyboard
// map state (TuneMapState.h).
class TuneMap
{
public:
    static constexpr int numEntries = 256;

    virtual ~TuneMap() = default;

    // The state after clearTuneMap: no map (size 0), keys 0 to 127, middle
    // note 60, A 440 Hz at key 69, octave degree 12, entries 0 to 127 the
    // identity. Entries 128 to 255 and nothing else stay as they are.
    void clear();

    // Reads the keyboard-map text into this map. The size, notes, frequency
    // and octave degree start at 0; mapping entries that the text does not
    // set keep their values; on success the offset is derived from the
    // reference note and frequency. failedToImportMapData when the input ends
    // before the octave degree, the frequency has a second "." or is not
    // above 0, or fewer mapping entries are given than the size asks for
    // (an "x", an unmapped key, gives none). The map is left partly read
    // on failure: read into a copy.
    file::ReadError read(juce::InputStream& input);

    // Size 0 means that no map is loaded. Numbers too large for their field
    // are held at the largest int (the note fields wrap at 256).
    int size = 0;
    uint8_t firstNote = 0;
    uint8_t lastNote = 0;
    uint8_t middleNote = 0;
    int referenceNote = 0;
    float frequency = 0.0f;
    int octaveDegree = 0;
    int entries[numEntries] = {};
    float offset = 0.0f; // semitones, from the reference note and frequency
    juce::String fileName;
};
} // namespace x58316_file
