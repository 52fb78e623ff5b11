#include "data/TuneScaleData.h"

#include <cstring>

#include "data/DefaultHashes.h"
#include "data/Md5Hash.h"
#include "data/TuneScaleDataSerializer.h"

namespace x58316_data
{
namespace
{
struct ScaleNoteBytes
{
    uint8_t bytes[tuneScaleNotesSize];
};

constexpr ScaleNoteBytes makeEqualTemperedScale()
{
    ScaleNoteBytes scale {};
    for (int key = 0; key < tuneScaleNumNotes; ++key)
        scale.bytes[key * tuneNoteSize] = (uint8_t) key;
    return scale;
}

// Built at compile time, so it is ready before any static tuning uses it.
constexpr ScaleNoteBytes equalTemperedScale = makeEqualTemperedScale();
} // namespace

const uint8_t (&defaultTuneScaleNotes)[tuneScaleNotesSize] = equalTemperedScale.bytes;

TuneScaleData::TuneScaleData()
{
    std::memcpy(notes, equalTemperedScale.bytes, notesSize);
    hash = defaultTuneScaleHash();
}

void TuneScaleData::updateHash()
{
    hash = data::md5Hex(notes, notesSize);
}

data::SerializedData TuneScaleData::serialize() const
{
    return TuneScaleDataSerializer(*this).serialize();
}

bool TuneScaleData::deserialize(const data::SerializedData& serialized)
{
    const auto result = TuneScaleDataDeserializer(*this).deserialize(serialized);

    // The reading ends with a hash of the content: the deserializer updates
    // it after every change it makes, so only when it changed nothing is
    // the hash computed here (hashing is most of the cost of reading a
    // library).
    if (result == DeserializeResult::wrongContainerKind || result == DeserializeResult::unreadableContainer)
        updateHash();
    return result == DeserializeResult::success;
}
} // namespace x58316_data
