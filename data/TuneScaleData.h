#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

#include "data/Data.h"
#include "data/SerializableData.h"
#include "data/TuneNote.h"
#include "data/TuneScaleInformation.h"

namespace x58316_data
{
constexpr int tuneScaleNumNotes = 128;
constexpr int tuneScaleNotesSize = tuneScaleNumNotes * tuneNoteSize; // 384

// The equal-tempered user scale: entry k is {k, 0, 0}.
extern const uint8_t (&defaultTuneScaleNotes)[tuneScaleNotesSize];

// One user scale: a tuning entry for each of the 128 MIDI keys (key 0 first),
// its descriptive texts and the MD5 of the 384 note bytes.
//
// Code that writes notes directly must call updateHash() afterwards, so the
// hash always describes the current notes.
class TuneScaleData : public data::Data, public data::SerializableData
{
public:
    static constexpr int numNotes = tuneScaleNumNotes;
    static constexpr int notesSize = tuneScaleNotesSize;

    TuneScaleData();
    TuneScaleData(const TuneScaleData&) = default;
    TuneScaleData& operator=(const TuneScaleData&) = default;
    ~TuneScaleData() override = default;

    void updateHash();

    // The notes as the 384 bytes the instrument's dumps and the files carry.
    uint8_t* getNoteBytes() noexcept { return reinterpret_cast<uint8_t*>(notes); }
    const uint8_t* getNoteBytes() const noexcept { return reinterpret_cast<const uint8_t*>(notes); }

    data::SerializedData serialize() const override;
    bool deserialize(const data::SerializedData& serialized) override;

    TuneNote notes[numNotes];
    TuneScaleInformation information;
    juce::String hash;
};

static_assert(sizeof(TuneNote[tuneScaleNumNotes]) == tuneScaleNotesSize, "notes are packed");
} // namespace x58316_data
