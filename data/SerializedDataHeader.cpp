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

    // The fixed fields take 28 bytes; without them the header is incomplete.
    if (stream.getNumBytesRemaining() < 28)
        return 1;

    char name[SerializedDataHeaderLayout::identifierLength + 1] = {};
    stream.read(name, SerializedDataHeaderLayout::identifierLength);
    identifier = std::string(name);

    headerLength = (uint16_t) stream.readShort();
    payloadLength = (uint32_t) stream.readInt();
    for (auto& value : reserved16)
        value = (int16_t) stream.readShort();
    count = (uint32_t) stream.readInt();
    reserved32 = (uint32_t) stream.readInt();

    stream.setPosition(start + headerLength);
    return 0;
}
} // namespace data
