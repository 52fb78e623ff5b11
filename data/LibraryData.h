#pragma once

#include "data/Data.h"
#include "data/ProgramData.h"
#include "data/SerializableData.h"
#include "data/TuneOctData.h"
#include "data/TuneScaleData.h"

namespace x58316_data
{
// The picture of the instrument's memory: 100 programs, 6 user scales and
// 6 user octaves. One library is the document; temporary ones carry received
// or read data until it replaces the document's content.
//
// Every accessor takes the index as an unsigned number: an index out of
// range (a negative one included) prints a diagnostic line to standard
// output and reaches a spare entry that no view shows, so a bad index never
// touches a real entry. Message thread only (or a thread's own temporary).
class LibraryData : public data::Data, public data::SerializableData
{
public:
    static constexpr int numPrograms = 100;
    static constexpr int numTuneScales = 6;
    static constexpr int numTuneOcts = 6;

    LibraryData() = default;

    // Copies everything, the spares included.
    LibraryData(const LibraryData&) = default;

    // Copies the programs, user scales and user octaves with their texts and
    // hashes; the spares keep their contents.
    LibraryData& operator=(const LibraryData& other);

    ~LibraryData() override = default;

    // Resets the images and notes to their initial contents (with their
    // hashes) and keeps every text; the spares are not touched.
    void initialize();

    ProgramData& getProgramData(int index);
    const ProgramData& getProgramData(int index) const;
    TuneScaleData& getTuneScaleData(int index);
    const TuneScaleData& getTuneScaleData(int index) const;
    TuneOctData& getTuneOctData(int index);
    const TuneOctData& getTuneOctData(int index) const;

    data::SerializedData serialize() const override;
    bool deserialize(const data::SerializedData& serialized) override;

private:
    ProgramData programs[numPrograms];
    ProgramData spareProgram;
    TuneScaleData scales[numTuneScales];
    TuneScaleData spareScale;
    TuneOctData octaves[numTuneOcts];
    TuneOctData spareOctave;
};
} // namespace x58316_data
