/*
 * Stores the fixed arrays of programs, user scales and user octaves, with one spare of each kind
 * behind bounds-checked accessors. Serialisation is handed to the library container serializer and
 * deserializer.
 */
#include "data/LibraryData.h"

#include <cstdio>
#include <cstring>

#include "data/DefaultHashes.h"
#include "data/LibraryDataSerializer.h"

namespace x58316_data
{
namespace
{
bool isInRange(int index, int count)
{
    // The unsigned cast turns a negative index into a huge value, so one comparison rejects both
    // ends. For example, -1 becomes the largest unsigned value and is not below 100.
    return (unsigned int) index < (unsigned int) count;
}
} // namespace

LibraryData& LibraryData::operator=(const LibraryData& other)
{
    if (this == &other)
        return *this;

    // Copies element by element and leaves the spares alone, unlike the defaulted copy
    // constructor.
    for (int i = 0; i < numPrograms; ++i)
        programs[i] = other.programs[i];

    // The tuning texts travel with the notes: a library opened from a file
    // must not keep the previous document's texts.
    for (int i = 0; i < numTuneScales; ++i)
        scales[i] = other.scales[i];
    for (int i = 0; i < numTuneOcts; ++i)
        octaves[i] = other.octaves[i];

    return *this;
}

void LibraryData::initialize()
{
    for (auto& program : programs)
    {
        std::memcpy(program.image, initProgramImage, ProgramData::imageSize);
        // Uses the cached default hash instead of hashing each of the 100 identical images.
        program.hash = initialProgramImageHash();
    }
    for (auto& scale : scales)
    {
        std::memcpy(scale.notes, defaultTuneScaleNotes, TuneScaleData::notesSize);
        scale.hash = defaultTuneScaleHash();
    }
    for (auto& octave : octaves)
    {
        std::memcpy(octave.notes, defaultTuneOctNotes, TuneOctData::notesSize);
        octave.hash = defaultTuneOctHash();
    }
}

const ProgramData& LibraryData::getProgramData(int index) const
{
    if (isInRange(index, numPrograms))
        return programs[index];
    // After the diagnostic the caller still gets a valid reference, the spare, so writes through a
    // bad index land there.
    std::printf("Program Number Error: %d\n", index);
    return spareProgram;
}

ProgramData& LibraryData::getProgramData(int index)
{
    // The non-const overloads reuse the const bounds check. Casting const away only returns access
    // this non-const object already grants.
    return const_cast<ProgramData&>(static_cast<const LibraryData&>(*this).getProgramData(index));
}

const TuneScaleData& LibraryData::getTuneScaleData(int index) const
{
    if (isInRange(index, numTuneScales))
        return scales[index];
    std::printf("Tune Scale Number Error: %d\n", index);
    return spareScale;
}

TuneScaleData& LibraryData::getTuneScaleData(int index)
{
    return const_cast<TuneScaleData&>(static_cast<const LibraryData&>(*this).getTuneScaleData(index));
}

const TuneOctData& LibraryData::getTuneOctData(int index) const
{
    if (isInRange(index, numTuneOcts))
        return octaves[index];
    std::printf("Tune Oct Number Error: %d\n", index);
    return spareOctave;
}

TuneOctData& LibraryData::getTuneOctData(int index)
{
    return const_cast<TuneOctData&>(static_cast<const LibraryData&>(*this).getTuneOctData(index));
}

data::SerializedData LibraryData::serialize() const
{
    return LibraryDataSerializer(*this).serialize();
}

bool LibraryData::deserialize(const data::SerializedData& serialized)
{
    // Only success gives true. On any other code the library may already have been reset and
    // partly filled by the deserializer.
    return LibraryDataDeserializer(*this).deserialize(serialized) == DeserializeResult::success;
}
} // namespace x58316_data
