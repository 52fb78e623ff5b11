#pragma once

#include <juce_core/juce_core.h>

namespace data
{
// The bytes of one chunked container: a 32-byte top header followed by
// sections, each a 32-byte header and its data.
class SerializedData
{
public:
    SerializedData() = default;
    SerializedData(const void* bytes, size_t numBytes) : block(bytes, numBytes) {}
    explicit SerializedData(juce::MemoryBlock bytes) : block(std::move(bytes)) {}
    virtual ~SerializedData() = default;

    SerializedData(const SerializedData&) = default;
    SerializedData& operator=(const SerializedData&) = default;
    SerializedData(SerializedData&&) = default;
    SerializedData& operator=(SerializedData&&) = default;

    juce::MemoryBlock& getBlock() noexcept { return block; }
    const juce::MemoryBlock& getBlock() const noexcept { return block; }
    const void* getData() const noexcept { return block.getData(); }
    size_t getSize() const noexcept { return block.getSize(); }

private:
    juce::MemoryBlock block;
};
} // namespace data
