#pragma once

#include "data/SerializedData.h"

namespace data
{
// A data class that can write itself into the chunked container and read
// itself back from one.
class SerializableData
{
public:
    virtual ~SerializableData() = default;

    virtual SerializedData serialize() const = 0;

    // Replaces the content from a container; true on success.
    virtual bool deserialize(const SerializedData& serialized) = 0;
};
} // namespace data
