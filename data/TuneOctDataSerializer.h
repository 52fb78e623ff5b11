#pragma once

#include <string>

#include "data/DeserializeResult.h"
#include "data/SerializedData.h"

namespace x58316_data
{
class TuneOctData;

// Chunk names of the user-octave container.
extern const std::string tuneOctContainerIdentifier;    // "qarnTunO"
extern const std::string tuneOctNotesSectionIdentifier; // "qarnTnOD"
extern const std::string tuneOctInfoSectionIdentifier;  // "qarnTnOI"

class TuneOctDataSerializer
{
public:
    explicit TuneOctDataSerializer(const TuneOctData& octave) : octave(&octave) {}
    virtual ~TuneOctDataSerializer() = default;

    data::SerializedData serialize() const;

private:
    const TuneOctData* octave;
};

class TuneOctDataDeserializer
{
public:
    explicit TuneOctDataDeserializer(TuneOctData& octave) : octave(&octave) {}
    virtual ~TuneOctDataDeserializer() = default;

    // A DeserializeResult code. On codes 1 and 2 the octave is untouched; on 3
    // it may be partly replaced, so callers that must keep their data
    // deserialise into a temporary first.
    int deserialize(const data::SerializedData& serialized);

private:
    TuneOctData* octave;
};
} // namespace x58316_data
