#include "data/SerializedDataHeader.h"

namespace data
{
void SerializedDataHeaderWriter::write()
{
    char name[SerializedDataHeaderLayout::identifierLength] = {};
    identifier.copy(name, SerializedDataHeaderLayout::identifierLength);

    const auto start = stream.getPosition();
    stream.write(name, sizeof(name));
    stream.writeShort((short) SerializedDataHeaderLayout::headerLength);
    stream.writeInt((int) payloadLength);
    for (auto value : reserved16)
        stream.writeShort(value);
    stream.writeInt((int) count);
    stream.writeInt((int) reserved32);

    const auto written = stream.getPosition() - start;
    for (auto i = written; i < SerializedDataHeaderLayout::headerLength; ++i)
        stream.writeByte((char) 0xff);
}

int SerializedDataHeaderReader::read()
{
    const auto start = stream.getPosition();

    // A header counts only when all of its 32 bytes are there and it states
    // that length; anything else is not a header of ours.
    if (stream.getNumBytesRemaining() < SerializedDataHeaderLayout::headerLength)
        return 1;

    char name[SerializedDataHeaderLayout::identifierLength + 1] = {};
    if (stream.read(name, SerializedDataHeaderLayout::identifierLength) != SerializedDataHeaderLayout::identifierLength)
        return 1;
    identifier = std::string(name);

    headerLength = (uint16_t) stream.readShort();
    payloadLength = (uint32_t) stream.readInt();
    for (auto& value : reserved16)
        value = (int16_t) stream.readShort();
    count = (uint32_t) stream.readInt();
    reserved32 = (uint32_t) stream.readInt();

    if (headerLength != SerializedDataHeaderLayout::headerLength)
    {
        stream.setPosition(start);
        return 1;
    }

    stream.setPosition(start + SerializedDataHeaderLayout::headerLength);
    return 0;
}
} // namespace data
