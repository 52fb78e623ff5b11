#pragma once

#include "data/TuneNote.h"
#include "data/TuneOctData.h"
#include "data/TuneScaleData.h"
#include "file/ReadError.h"
#include "file/ScalaScale.h"
#include "file/TuneMap.h"

namespace x58316_file
{
// Turns a Scala scale, and the keyboard map when one is in effect, into the
// notes of a user scale or a user octave. Pure arithmetic in single
// precision; nothing outside the given notes changes.
class ScalaTuning
{
public:
    // What to do with the keyboard map.
    enum class MapUse
    {
        none,       // no map loaded: the scale is laid out linearly
        applied,    // the map's octave degree equals the scale's count
        doesNotFit, // another octave degree: the map is to be cleared, linear
    };

    static MapUse decideMapUse(const ScalaScale& scale, const TuneMap& map);

    // All 128 keys. With a map, keys outside its first to last note become
    // (0, 0, 0) and key i plays degree entries[(i - middle + 60) mod size]
    // in octave floor((i - middle + 60) / size), shifted by the map's
    // offset. failedToImportScalaData, leaving the notes unspecified, when a
    // key maps to a degree the scale lacks or to an entry the map does not
    // hold, or its pitch is not a number.
    static file::ReadError computeUserScaleNotes(const ScalaScale& scale, const TuneMap& map,
                                                 x58316_data::TuneNote (&notes)[x58316_data::tuneScaleNumNotes]);

    // The 12 pitch classes, key 60 + k for note k; the map's first and last
    // notes play no part.
    static file::ReadError computeUserOctaveNotes(const ScalaScale& scale, const TuneMap& map,
                                                  x58316_data::TuneNote (&notes)[x58316_data::tuneOctNumNotes]);

    // A pitch in semitones as a user-scale note: held within 0 to 127.49,
    // never the triple (127, 127, 127). The pitch must be finite.
    static x58316_data::TuneNote toUserScaleNote(float semitones);

    // A pitch in semitones as a user-octave note: held within -12.5 to
    // 23.49, the semitone a 7-bit two's-complement number below the pitch.
    static x58316_data::TuneNote toUserOctaveNote(float semitones);
};
} // namespace x58316_file
