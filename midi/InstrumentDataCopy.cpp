/*
 * Copies only the parts of programs, user scales and user octaves that travel to and from the
 * instrument, together with their hashes. The target's other fields stay as they were.
 */
#include "midi/InstrumentDataCopy.h"

#include <cstring>

namespace x58316_midi
{
void copyInstrumentParts(const x58316_data::ProgramData& from, x58316_data::ProgramData& to)
{
    // sizeof of the target's image gives the whole fixed-size array, so all of it is overwritten.
    std::memcpy(to.image, from.image, sizeof(to.image));
    to.information.programmer = from.information.programmer;
    to.information.comment = from.information.comment;
    to.hash = from.hash;
}

void copyInstrumentParts(const x58316_data::TuneScaleData& from, x58316_data::TuneScaleData& to)
{
    // Exactly notesSize bytes are copied, and the scale's texts are not touched.
    std::memcpy(to.getNoteBytes(), from.getNoteBytes(), x58316_data::TuneScaleData::notesSize);
    to.hash = from.hash;
}

void copyInstrumentParts(const x58316_data::TuneOctData& from, x58316_data::TuneOctData& to)
{
    // The same holds for an octave: notesSize note bytes and the hash, nothing else.
    std::memcpy(to.getNoteBytes(), from.getNoteBytes(), x58316_data::TuneOctData::notesSize);
    to.hash = from.hash;
}
} // namespace x58316_midi
