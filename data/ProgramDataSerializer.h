#pragma once

#include <string>

#include "data/DeserializeResult.h"
#include "data/SerializedData.h"

namespace x58316_data
{
class ProgramData;

// Chunk names of the program container.
extern const std::string programContainerIdentifier;    // "qarnProg"
extern const std::string programImageSectionIdentifier; // "qarnPrgD"
extern const std::string programInfoSectionIdentifier;  // "qarnPrgI"

class ProgramDataSerializer
{
public:
    explicit ProgramDataSerializer(const ProgramData& program) : program(&program) {}
    virtual ~ProgramDataSerializer() = default;

    data::SerializedData serialize() const;

private:
    const ProgramData* program;
};

class ProgramDataDeserializer
{
public:
    explicit ProgramDataDeserializer(ProgramData& program) : program(&program) {}
    virtual ~ProgramDataDeserializer() = default;

    // A DeserializeResult code. On codes 1 and 2 the program is untouched;
    // on 3 it may be partly replaced, so callers that must keep their data
    // deserialise into a temporary first.
    int deserialize(const data::SerializedData& serialized);

private:
    ProgramData* program;
};
} // namespace x58316_data
