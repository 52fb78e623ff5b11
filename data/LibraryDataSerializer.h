#pragma once

#include <string>

#include "data/DeserializeResult.h"
#include "data/SerializedData.h"

namespace x58316_data
{
class LibraryData;

// Chunk names of the library container: each section holds a complete
// program, user-scale or user-octave container.
extern const std::string libraryContainerIdentifier;        // "qarnLibD"
extern const std::string libraryProgramSectionIdentifier;   // "qarnLibP"
extern const std::string libraryTuneScaleSectionIdentifier; // "qarnLbTS"
extern const std::string libraryTuneOctSectionIdentifier;   // "qarnLbTO"

class LibraryDataSerializer
{
public:
    explicit LibraryDataSerializer(const LibraryData& library) : library(&library) {}
    virtual ~LibraryDataSerializer() = default;

    // The 100 programs, then the 6 user scales, then the 6 user octaves.
    data::SerializedData serialize() const;

private:
    const LibraryData* library;
};

class LibraryDataDeserializer
{
public:
    explicit LibraryDataDeserializer(LibraryData& library) : library(&library) {}
    virtual ~LibraryDataDeserializer() = default;

    // A DeserializeResult code. On codes 1 and 2 the library is untouched;
    // otherwise it was reset first and holds what could be read, so callers
    // that must keep their data deserialise into a temporary first.
    int deserialize(const data::SerializedData& serialized);

private:
    LibraryData* library;
};
} // namespace x58316_data
