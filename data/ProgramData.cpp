#include "data/ProgramData.h"

#include <algorithm>
#include <cstring>

#include "data/DefaultHashes.h"
#include "data/Md5Hash.h"
#include "data/ProgramDataSerializer.h"

namespace x58316_data
{
ProgramData::ProgramData()
{
    std::memcpy(image, initProgramImage, imageSize);
    hash = initialProgramImageHash();
}

std::string ProgramData::getProgramName() const
{
    char name[nameLength + 1] = {};
    for (int i = 0; i < nameLength; ++i)
    {
        const auto byte = image[nameOffset + i];
        name[i] = byte >= 0x80 ? '\0' : (char) byte;
    }
    return std::string(name);
}

void ProgramData::setProgramName(const std::string& name)
{
    // Formatted like "%-12.12s": a zero byte ends the text like any C string.
    const auto length = std::min(name.find('\0'), name.size());
    const auto copied = std::min(length, (size_t) nameLength);
    std::memset(image + nameOffset, ' ', nameLength);
    std::memcpy(image + nameOffset, name.data(), copied);
    updateHash();
}

void ProgramData::updateHash()
{
    hash = data::md5Hex(image, imageSize);
}

data::SerializedData ProgramData::serialize() const
{
    return ProgramDataSerializer(*this).serialize();
}

bool ProgramData::deserialize(const data::SerializedData& serialized)
{
    const auto result = ProgramDataDeserializer(*this).deserialize(serialized);

    // The reading ends with a hash of the content: the deserializer updates
    // it after every change it makes, so only when it changed nothing is
    // the hash computed here (hashing is most of the cost of reading a
    // library).
    if (result == DeserializeResult::wrongContainerKind || result == DeserializeResult::unreadableContainer)
        updateHash();
    return result == DeserializeResult::success;
}

const ProgramData defaultProgramData;
} // namespace x58316_data
