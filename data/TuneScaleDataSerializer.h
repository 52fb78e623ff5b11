#pragma once

#include <string>

#include "data/DeserializeResult.h"
#include "data/SerializedData.h"

namespace x58316_data
{
class TuneScaleData;

// Chunk names of the user-scale container.
extern const std::string tuneScaleContainerIdentifier;    // "qarnTunS"
extern const std::string tuneScaleNotesSectionIdentifier; // "qarnTnSD"
extern const std::string tuneScaleInfoSectionIdentifier;  // "qarnTnSI"

class TuneScaleDataSerializer
{
public:
    explicit TuneScaleDataSerializer(const TuneScaleData& scale) : scale(&scale) {}
    virtual ~TuneScaleDataSerializer() = default;

    data::SerializedData serialize() const;

private:
    const TuneScaleData* scale;
};

class TuneScaleDataDeserializer
{
public:
    explicit TuneScaleDataDeserializer(TuneScaleData& scale) : scale(&scale) {}
    virtual ~TuneScaleDataDeserializer() = default;

    // A DeserializeResult code. On codes 1 and 2 the scale is untouched; on 3
    // it may be partly replaced, so callers that must keep their data
    // deserialise into a temporary first.
    int deserialize(const data::SerializedData& serialized);

private:
    TuneScaleData* scale;
};
} // namespace x58316_data
