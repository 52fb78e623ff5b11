#include "midi/MidiInputParser.h"

namespace midi
{
namespace
{
constexpr uint8_t sysExStart = 0xF0;
constexpr uint8_t sysExEnd = 0xF7;
constexpr uint8_t firstRealTimeByte = 0xF8;
} // namespace

int MidiInputParser::getMessageLength(uint8_t status)
{
    if (status < 0x80)
        return 3;
    if (status < 0xC0)
        return 3; // note off/on, polyphonic pressure, control change
    if (status < 0xE0)
        return 2; // program change, channel pressure
    if (status < 0xF0)
        return 3; // pitch bend
    switch (status)
    {
        case 0xF1:
        case 0xF3:
            return 2;
        case 0xF2:
        case 0xF4:
        case 0xF5:
            return 3;
        default:
            return 1; // 0xF6, 0xF7 and the real-time bytes
    }
}

void MidiInputParser::reset()
{
    buffer.clear();
    skippingOversizeMessage = false;
}

void MidiInputParser::parse(const uint8_t* bytes, int count)
{
    if (bytes == nullptr)
        return;

    int position = 0;
    while (position < count)
    {
        if (buffer.collecting || skippingOversizeMessage)
        {
            position += collect(bytes + position, count - position);
            continue;
        }

        while (position < count && bytes[position] < 0x80)
            ++position; // data bytes without a status byte
        if (position >= count)
            return;

        const uint8_t status = bytes[position];
        if (status == sysExStart)
        {
            buffer.clear();
            position += collect(bytes + position, count - position);
            continue;
        }

        const int length = getMessageLength(status);
        if (count - position < length)
            return; // cut off by the end of the packet
        sink.shortMessage(bytes + position, length);
        position += length;
    }
}

int MidiInputParser::collect(const uint8_t* chunk, int count)
{
    for (int i = 0; i < count; ++i)
    {
        const uint8_t byte = chunk[i];

        if (byte >= firstRealTimeByte)
        {
            sink.shortMessage(chunk + i, 1);
            continue;
        }

        if (byte == sysExStart)
        {
            // A new message begins; one still being collected never ended.
            buffer.clear();
            skippingOversizeMessage = false;
            buffer.bytes.push_back(byte);
            buffer.collecting = true;
            continue;
        }

        if (byte < 0x80)
        {
            if (skippingOversizeMessage)
                continue;
            if ((int) buffer.bytes.size() >= maximumSysExLength - 1) // keep room for 0xF7
            {
                buffer.clear();
                skippingOversizeMessage = true;
                continue;
            }
            buffer.bytes.push_back(byte);
            buffer.collecting = true;
            continue;
        }

        if (byte == sysExEnd)
        {
            if (skippingOversizeMessage)
            {
                skippingOversizeMessage = false;
                return i + 1;
            }
            buffer.bytes.push_back(byte);
            buffer.collecting = false;
            sink.sysExMessage(buffer.bytes.data(), (int) buffer.bytes.size(), i + 1, chunk);
            buffer.bytes.clear();
            return i + 1;
        }

        // Any other status byte ends the unfinished message unseen and starts
        // the next message.
        buffer.clear();
        skippingOversizeMessage = false;
        return i;
    }

    if (buffer.collecting)
        sink.sysExProgress(count, chunk);
    return count;
}
} // namespace midi
