/*
 * Translates between raw MIDI bytes and ALSA sequencer events in both directions, with no
 * sequencer involved. eventToBytes turns one incoming event back into the bytes of a short
 * message, or into a system-exclusive piece. bytesToEvents walks a byte buffer with a running
 * position, skipping stray data bytes and interrupted messages. It emits one event per short
 * message and cuts system-exclusive runs into pieces of at most maximumSysExEventSize bytes. The
 * private helpers build zero-cleared events and the 7-bit data bytes that both directions share.
 */
#include "platform/midi/alsa/AlsaEventConversion.h"

#include <algorithm>

#include "midi/MidiInputParser.h"

namespace platform::midi::alsa
{
namespace
{
// Masks to seven bits so that an out-of-range event field can never yield a status byte: 200
// becomes 72.
uint8_t seven(int value)
{
    return (uint8_t) (value & 0x7F);
}

// Only the low four bits of the channel are used, so channel 17 lands on channel 1.
uint8_t channelStatus(uint8_t kind, int channel)
{
    return (uint8_t) (kind | (channel & 0x0F));
}

// Control changes that set a parameter number (CC 99/98 or 101/100) and its
// 14-bit value (CC 6/38).
std::vector<uint8_t> parameterChange(const snd_seq_ev_ctrl_t& control, uint8_t numberHigh, uint8_t numberLow)
{
    // Emits four control changes: number high, number low, value high on CC 6, value low on CC 38.
    // For NRPN param 300 with value 1000, that is B0 99 2, B0 98 44, B0 6 7, B0 38 104, all in
    // decimal.
    const uint8_t status = channelStatus(0xB0, control.channel);
    return { status, numberHigh, seven((int) (control.param >> 7)), status, numberLow, seven((int) control.param),
             status, 6, seven(control.value >> 7), status, 38, seven(control.value) };
}

// snd_seq_ev_clear zeroes the whole event, so source, destination, flags and timing start at zero
// until the caller sets them.
snd_seq_event_t makeEvent(snd_seq_event_type_t type)
{
    snd_seq_event_t event;
    snd_seq_ev_clear(&event);
    event.type = type;
    return event;
}

// Reads message[0] to message[2], so the caller must have checked that three bytes are present.
snd_seq_event_t noteEvent(snd_seq_event_type_t type, const uint8_t* message)
{
    auto event = makeEvent(type);
    event.data.note.channel = (unsigned char) (message[0] & 0x0F);
    event.data.note.note = message[1];
    event.data.note.velocity = message[2];
    return event;
}

snd_seq_event_t controlEvent(snd_seq_event_type_t type, uint8_t channel, unsigned int param, int value)
{
    auto event = makeEvent(type);
    event.data.control.channel = channel;
    event.data.control.param = param;
    event.data.control.value = value;
    return event;
}
} // namespace

// Every data byte is passed through seven, so the output holds a status byte only at the start of
// each message.
std::vector<uint8_t> eventToBytes(const snd_seq_event_t& event)
{
    const auto& note = event.data.note;
    const auto& control = event.data.control;
    switch (event.type)
    {
        case SND_SEQ_EVENT_NOTEON:
            return { channelStatus(0x90, note.channel), seven(note.note), seven(note.velocity) };
        case SND_SEQ_EVENT_NOTEOFF:
            return { channelStatus(0x80, note.channel), seven(note.note), seven(note.velocity) };
        case SND_SEQ_EVENT_KEYPRESS:
            return { channelStatus(0xA0, note.channel), seven(note.note), seven(note.velocity) };
        case SND_SEQ_EVENT_CONTROLLER:
            return { channelStatus(0xB0, control.channel), seven((int) control.param), seven(control.value) };
        case SND_SEQ_EVENT_PGMCHANGE:
            return { channelStatus(0xC0, control.channel), seven(control.value) };
        case SND_SEQ_EVENT_CHANPRESS:
            return { channelStatus(0xD0, control.channel), seven(control.value) };
        case SND_SEQ_EVENT_PITCHBEND:
        {
            // ALSA carries pitch bend centred on zero. Adding 8192 and clamping to 0..16383 gives
            // the 14-bit MIDI value: 0 becomes 8192, which is sent as LSB 0 and MSB 64.
            const int value = std::clamp(control.value + 8192, 0, 16383);
            return { channelStatus(0xE0, control.channel), seven(value), seven(value >> 7) };
        }
        case SND_SEQ_EVENT_CONTROL14:
        {
            const uint8_t status = channelStatus(0xB0, control.channel);
            // For controllers 0 to 31, the value is split into MSB on the controller and LSB on
            // controller plus 32. Param 7 with value 1000 gives B0 7 7, B0 39 104. Higher
            // controllers get a single 7-bit message.
            if (control.param < 32)
                return { status, (uint8_t) control.param, seven(control.value >> 7), status,
                         (uint8_t) (control.param + 32), seven(control.value) };
            return { status, seven((int) control.param), seven(control.value) };
        }
        case SND_SEQ_EVENT_NONREGPARAM:
            return parameterChange(control, 99, 98);
        case SND_SEQ_EVENT_REGPARAM:
            return parameterChange(control, 101, 100);
        case SND_SEQ_EVENT_QFRAME:
            return { 0xF1, seven(control.value) };
        case SND_SEQ_EVENT_SONGPOS:
            // The song position is sent LSB first, then MSB.
            return { 0xF2, seven(control.value), seven(control.value >> 7) };
        case SND_SEQ_EVENT_SONGSEL:
            return { 0xF3, seven(control.value) };
        case SND_SEQ_EVENT_TUNE_REQUEST:
            return { 0xF6 };
        case SND_SEQ_EVENT_CLOCK:
            return { 0xF8 };
        case SND_SEQ_EVENT_START:
            return { 0xFA };
        case SND_SEQ_EVENT_CONTINUE:
            return { 0xFB };
        case SND_SEQ_EVENT_STOP:
            return { 0xFC };
        case SND_SEQ_EVENT_SENSING:
            return { 0xFE };
        case SND_SEQ_EVENT_RESET:
            return { 0xFF };
        case SND_SEQ_EVENT_SYSEX:
        {
            const auto* data = static_cast<const uint8_t*>(event.data.ext.ptr);
            // Only events that carry variable-length data are copied. This is the form
            // snd_seq_ev_set_sysex produces, and it is the only form where ext.ptr and ext.len are
            // meaningful.
            if (data == nullptr || (event.flags & SND_SEQ_EVENT_LENGTH_MASK) != SND_SEQ_EVENT_LENGTH_VARIABLE)
                return {};
            return std::vector<uint8_t>(data, data + event.data.ext.len);
        }
        default:
            return {};
    }
}

// A null buffer gives no events. A non-positive count leaves the loop unentered, so it gives none
// as well.
std::vector<snd_seq_event_t> bytesToEvents(const uint8_t* bytes, int count)
{
    std::vector<snd_seq_event_t> events;
    if (bytes == nullptr)
        return events;

    int position = 0;
    while (position < count)
    {
        const uint8_t status = bytes[position];
        if (status < 0x80)
        {
            ++position; // a data byte without a status byte
            continue;
        }

        if (status == 0xF0)
        {
            // The run extends over data bytes up to the first status byte. That byte is taken in
            // only when it is 0xF7; any other status byte ends the run without a terminator and is
            // then parsed as a message of its own.
            int end = position + 1;
            while (end < count && bytes[end] < 0x80)
                ++end;
            if (end < count && bytes[end] == 0xF7)
                ++end;
            // A 600-byte run gives pieces of 256, 256 and 88 bytes. Each piece points into the
            // caller's buffer rather than holding a copy.
            for (int start = position; start < end; start += maximumSysExEventSize)
            {
                auto event = makeEvent(SND_SEQ_EVENT_SYSEX);
                snd_seq_ev_set_sysex(&event, (unsigned int) std::min(maximumSysExEventSize, end - start),
                                     const_cast<uint8_t*>(bytes + start));
                events.push_back(event);
            }
            position = end;
            continue;
        }

        const int length = ::midi::MidiInputParser::getMessageLength(status);
        // A short message cut off by the end of the buffer ends the parse, and all bytes from its
        // status onwards are dropped.
        if (count - position < length)
            break;
        const uint8_t* message = bytes + position;
        bool complete = true;
        // A status byte inside the expected data bytes marks the message as incomplete. Advancing
        // one byte then lets the loop skip data bytes until it reaches that status byte.
        for (int i = 1; i < length; ++i)
            complete = complete && message[i] < 0x80;
        if (!complete)
        {
            ++position; // a status byte interrupts it: go on from there
            continue;
        }
        position += length;

        const auto channel = (uint8_t) (status & 0x0F);
        // Channel messages finish with continue. Only status bytes 0xF0 to 0xFF fall through to
        // the system switch below.
        switch (status & 0xF0)
        {
            case 0x80: events.push_back(noteEvent(SND_SEQ_EVENT_NOTEOFF, message)); continue;
            case 0x90: events.push_back(noteEvent(SND_SEQ_EVENT_NOTEON, message)); continue;
            case 0xA0: events.push_back(noteEvent(SND_SEQ_EVENT_KEYPRESS, message)); continue;
            case 0xB0: events.push_back(controlEvent(SND_SEQ_EVENT_CONTROLLER, channel, message[1], message[2])); continue;
            case 0xC0: events.push_back(controlEvent(SND_SEQ_EVENT_PGMCHANGE, channel, 0, message[1])); continue;
            case 0xD0: events.push_back(controlEvent(SND_SEQ_EVENT_CHANPRESS, channel, 0, message[1])); continue;
            case 0xE0:
                // This is the inverse of the conversion in eventToBytes: E0 00 40 gives (64 << 7 |
                // 0) - 8192 = 0.
                events.push_back(controlEvent(SND_SEQ_EVENT_PITCHBEND, channel, 0,
                                              ((message[2] << 7) | message[1]) - 8192));
                continue;
            default:
                break;
        }

        switch (status)
        {
            case 0xF1: events.push_back(controlEvent(SND_SEQ_EVENT_QFRAME, 0, 0, message[1])); break;
            case 0xF2: events.push_back(controlEvent(SND_SEQ_EVENT_SONGPOS, 0, 0, (message[2] << 7) | message[1])); break;
            case 0xF3: events.push_back(controlEvent(SND_SEQ_EVENT_SONGSEL, 0, 0, message[1])); break;
            case 0xF6: events.push_back(makeEvent(SND_SEQ_EVENT_TUNE_REQUEST)); break;
            case 0xF8: events.push_back(makeEvent(SND_SEQ_EVENT_CLOCK)); break;
            case 0xFA: events.push_back(makeEvent(SND_SEQ_EVENT_START)); break;
            case 0xFB: events.push_back(makeEvent(SND_SEQ_EVENT_CONTINUE)); break;
            case 0xFC: events.push_back(makeEvent(SND_SEQ_EVENT_STOP)); break;
            case 0xFE: events.push_back(makeEvent(SND_SEQ_EVENT_SENSING)); break;
            case 0xFF: events.push_back(makeEvent(SND_SEQ_EVENT_RESET)); break;
            default: break; // 0xF4, 0xF5, 0xF7, 0xF9, 0xFD: no event type
        }
    }
    return events;
}
} // namespace platform::midi::alsa
