#include "data/TuneOctData.h"

#include <cstring>

#include "data/DefaultHashes.h"
#include "data/Md5Hash.h"
#include "data/TuneOctDataSerializer.h"

namespace x58316_data
{
namespace
{
struct OctaveNoteBytes
{
    uint8_t bytes[tuneOctNotesSize];
};

constexpr OctaveNoteBytes makeEqualTemperedOctave()
{
    OctaveNoteBytes octave {};
    for (int pitchClass = 0; pitchClass < tuneOctNumNotes; ++pitchClass)
        octave.bytes[pitchClass * tuneNoteSize] = (uint8_t) pitchClass;
    return octave;
}

// Built at compile time, so it is ready before any static tuning uses it.
constexpr OctaveNoteBytes equalTemperedOctave = makeEqualTemperedOctave();
} // namespace

const uint8_t (&defaultTuneOctNotes)[tuneOctNotesSize] = equalTemperedOctave.bytes;

TuneOctData::TuneOctData()
{
    std::memcpy(notes, equalTemperedOctave.bytes, notesSize);
    hash = defaultTuneOctHash();
}

void TuneOctData::updateHash()
{
    hash = data::md5Hex(notes, notesSize);
}

data::SerializedData TuneOctData::serialize() const
{
    return TuneOctDataSerializer(*this).serialize();
}

bool TuneOctData::deserialize(const data::SerializedData& serialized)
{
    const auto result = TuneOctDataDeserializer(*this).deserialize(serialized);

    // The reading ends with a hash of the content: the deserializer updates
    // it after every change it makes, so only when it changed nothing is
    // the hash computed here (hashing is most of the cost of reading a
    // library).
    if (result == DeserializeResult::wrongContainerKind || result == DeserializeResult::unreadableContainer)
        updateHash();
    return result == DeserializeResult::success;
}
} // namespace x58316_data
