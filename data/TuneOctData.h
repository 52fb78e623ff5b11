#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

#include "data/Data.h"
#include "data/SerializableData.h"
#include "data/TuneNote.h"
#include "data/TuneOctInformation.h"

namespace x58316_data
{
constexpr int tuneOctNumNotes = 12;
constexpr int tuneOctNotesSize = tuneOctNumNotes * tuneNoteSize; // 36

// The equal-tempered user octave: entry i is {i, 0, 0}.
extern const uint8_t (&defaultTuneOctNotes)[tuneOctNotesSize];

// One user octave: a tuning entry for each of the 12 pitch classes (C first),
// applied in every octave, its descriptive texts and the MD5 of the 36 note
// bytes.
//
// Code that writes notes directly must call updateHash() afterwards, so the
// hash always describes the current notes.
class TuneOctData : public data::Data, public data::SerializableData
{
public:
    static constexpr int numNotes = tuneOctNumNotes;
    static constexpr int notesSize = tuneOctNotesSize;

    TuneOctData();
    TuneOctData(const TuneOctData&) = default;
    TuneOctData& operator=(const TuneOctData&) = default;
    ~TuneOctData() override = default;

    void updateHash();

    // The notes as the 36 bytes the instrument's dumps and the files carry.
    uint8_t* getNoteBytes() noexcept { return reinterpret_cast<uint8_t*>(notes); }
    const uint8_t* getNoteBytes() const noexcept { return reinterpret_cast<const uint8_t*>(notes); }

    data::SerializedData serialize() const override;
    bool deserialize(const data::SerializedData& serialized) override;

    TuneNote notes[numNotes];
    TuneOctInformation information;
    juce::String hash;
};

static_assert(sizeof(TuneNote[tuneOctNumNotes]) == tuneOctNotesSize, "notes are packed");
} // namespace x58316_data
