/*
 * Checks the conversion between raw MIDI byte streams and sequencer events in both directions.
 * Each single message in a table goes through bytesToEvents, its fields are checked against the
 * MIDI 1.0 layout, and eventToBytes must give back the very bytes it came from. Other tests cover
 * long system-exclusive messages split into events that point into the caller's buffer, and bytes
 * that make no event. They also cover event types that only arrive from the sequencer, such as
 * 14-bit controllers and parameter numbers, which come out as runs of control changes.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "platform/midi/alsa/AlsaEventConversion.h"

using namespace platform::midi::alsa;
using Bytes = std::vector<uint8_t>;

namespace
{
// Parses whitespace-separated hexadecimal tokens, so "90 3C 64" gives {0x90, 0x3C, 0x64}; a blank
// string gives an empty vector, std::stoul throws on a token that is not hexadecimal, and the cast
// truncates values above 0xFF.
Bytes hex(const std::string& text)
{
    Bytes bytes;
    std::istringstream in(text);
    std::string token;
    while (in >> token)
        bytes.push_back((uint8_t) std::stoul(token, nullptr, 16));
    return bytes;
}

// One MIDI message and the event that stands for it (by the MIDI 1.0
// definitions and the sequencer's event types).
struct MessageCase
{
    const char* bytes;
    snd_seq_event_type_t type;
    int channel; // -1 when the event has none
    int first;   // note, or control parameter
    int second;  // velocity, or control value
};

// Runs ConvertBothWays once for each MessageCase listed in INSTANTIATE_TEST_SUITE_P below.
class MessageEvents : public testing::TestWithParam<MessageCase>
{
};
} // namespace

TEST_P(MessageEvents, ConvertBothWays)
{
    const auto& c = GetParam();
    const auto bytes = hex(c.bytes);
    const auto events = bytesToEvents(bytes.data(), (int) bytes.size());
    // Each case is one complete message, so exactly one event must come out; more would mean the
    // bytes were split or misread.
    ASSERT_EQ(events.size(), 1u);
    const auto& event = events[0];
    EXPECT_EQ(event.type, c.type);

    // Note events keep their fields in data.note; every other type in the table is read through
    // data.control.
    switch (c.type)
    {
        case SND_SEQ_EVENT_NOTEON:
        case SND_SEQ_EVENT_NOTEOFF:
        case SND_SEQ_EVENT_KEYPRESS:
            EXPECT_EQ(event.data.note.channel, c.channel);
            EXPECT_EQ(event.data.note.note, c.first);
            EXPECT_EQ(event.data.note.velocity, c.second);
            break;
        default:
            // System messages carry -1 in the table and have no channel to compare.
            if (c.channel >= 0)
                EXPECT_EQ(event.data.control.channel, c.channel);
            EXPECT_EQ((int) event.data.control.param, c.first);
            EXPECT_EQ(event.data.control.value, c.second);
            break;
    }

    // The round trip must return the same bytes: a note-on with velocity 0 stays a note-on and is
    // not turned into a note-off.
    EXPECT_EQ(eventToBytes(event), bytes);
}

// Pitch bend is the 14-bit number from LSB then MSB, less 8192: E0 00 40 is 0x40 << 7 = 8192, so
// 0, and E0 7F 7F is 16383 - 8192 = 8191; song position F2 10 20 is 0x20 << 7 | 0x10 = 0x1010.
INSTANTIATE_TEST_SUITE_P(
    AlsaEventConversion, MessageEvents,
    testing::Values(MessageCase { "90 3C 64", SND_SEQ_EVENT_NOTEON, 0, 60, 100 },
                    MessageCase { "9F 3C 00", SND_SEQ_EVENT_NOTEON, 15, 60, 0 },
                    MessageCase { "85 3C 40", SND_SEQ_EVENT_NOTEOFF, 5, 60, 64 },
                    MessageCase { "A2 40 7F", SND_SEQ_EVENT_KEYPRESS, 2, 64, 127 },
                    MessageCase { "B3 07 64", SND_SEQ_EVENT_CONTROLLER, 3, 7, 100 },
                    MessageCase { "C9 05", SND_SEQ_EVENT_PGMCHANGE, 9, 0, 5 },
                    MessageCase { "D1 30", SND_SEQ_EVENT_CHANPRESS, 1, 0, 48 },
                    MessageCase { "E0 00 40", SND_SEQ_EVENT_PITCHBEND, 0, 0, 0 },
                    MessageCase { "E4 00 00", SND_SEQ_EVENT_PITCHBEND, 4, 0, -8192 },
                    MessageCase { "E0 7F 7F", SND_SEQ_EVENT_PITCHBEND, 0, 0, 8191 },
                    MessageCase { "F1 23", SND_SEQ_EVENT_QFRAME, -1, 0, 0x23 },
                    MessageCase { "F2 10 20", SND_SEQ_EVENT_SONGPOS, -1, 0, 0x1010 },
                    MessageCase { "F3 05", SND_SEQ_EVENT_SONGSEL, -1, 0, 5 },
                    MessageCase { "F6", SND_SEQ_EVENT_TUNE_REQUEST, -1, 0, 0 },
                    MessageCase { "F8", SND_SEQ_EVENT_CLOCK, -1, 0, 0 },
                    MessageCase { "FA", SND_SEQ_EVENT_START, -1, 0, 0 },
                    MessageCase { "FB", SND_SEQ_EVENT_CONTINUE, -1, 0, 0 },
                    MessageCase { "FC", SND_SEQ_EVENT_STOP, -1, 0, 0 },
                    MessageCase { "FE", SND_SEQ_EVENT_SENSING, -1, 0, 0 },
                    MessageCase { "FF", SND_SEQ_EVENT_RESET, -1, 0, 0 }));

TEST(AlsaEventConversion, SysExGoesOutInPiecesThatPointIntoTheBytes)
{
    // 600 bytes: F0, 598 data bytes kept below 0x80 by the mask, and F7.
    Bytes dump(600);
    dump.front() = 0xF0;
    for (size_t i = 1; i + 1 < dump.size(); ++i)
        dump[i] = (uint8_t) (i & 0x7F);
    dump.back() = 0xF7;

    const auto events = bytesToEvents(dump.data(), (int) dump.size());
    // Pieces hold at most 256 bytes, so 600 = 256 + 256 + 88.
    ASSERT_EQ(events.size(), 3u);
    Bytes joined;
    const unsigned int expectedLengths[] = { 256, 256, 88 };
    for (size_t i = 0; i < events.size(); ++i)
    {
        EXPECT_EQ(events[i].type, SND_SEQ_EVENT_SYSEX);
        EXPECT_EQ(events[i].flags & SND_SEQ_EVENT_LENGTH_MASK, (unsigned) SND_SEQ_EVENT_LENGTH_VARIABLE);
        EXPECT_EQ(events[i].data.ext.len, expectedLengths[i]);
        // Each piece points into dump itself at offset 256 * i, so the events are only usable
        // while dump lives.
        EXPECT_EQ(events[i].data.ext.ptr, dump.data() + 256 * i);
        const auto piece = eventToBytes(events[i]);
        joined.insert(joined.end(), piece.begin(), piece.end());
    }
    // Joining the pieces' bytes in order rebuilds the whole message, F0 and F7 included.
    EXPECT_EQ(joined, dump);

    // A short system-exclusive message is one event, the search request for
    // example.
    const auto search = hex("F0 42 50 00 02 F7");
    const auto one = bytesToEvents(search.data(), (int) search.size());
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(eventToBytes(one[0]), search);
}

TEST(AlsaEventConversion, StrayAndIncompleteBytesMakeNoEvents)
{
    // A data byte without status, an undefined status, a note-on cut by a
    // clock byte, then a program change and a note-on cut by the end.
    const auto bytes = hex("3C F4 90 3C F8 40 C0 01 90 3C");
    const auto events = bytesToEvents(bytes.data(), (int) bytes.size());
    // Only the one-byte clock and the complete program change C0 01 make events; the 40 after the
    // clock does not finish the cut note-on.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, SND_SEQ_EVENT_CLOCK);
    EXPECT_EQ(events[1].type, SND_SEQ_EVENT_PGMCHANGE);
    EXPECT_EQ(events[1].data.control.value, 1);

    // A lone end of system-exclusive and the undefined status bytes F9 and FD make nothing at all.
    const auto loneEnd = hex("F7 F9 FD");
    EXPECT_TRUE(bytesToEvents(loneEnd.data(), (int) loneEnd.size()).empty());
}

TEST(AlsaEventConversion, IncomingEventsOnlyTheSequencerMakes)
{
    snd_seq_event_t event;
    snd_seq_ev_clear(&event);

    event.type = SND_SEQ_EVENT_PORT_START;
    // A sequencer notice with no MIDI meaning gives no bytes.
    EXPECT_TRUE(eventToBytes(event).empty());

    // A 14-bit controller below 32 is its coarse and fine control changes.
    event.type = SND_SEQ_EVENT_CONTROL14;
    event.data.control.channel = 0;
    event.data.control.param = 7;
    event.data.control.value = 0x1234;
    // 0x1234 = 4660 splits into 4660 >> 7 = 0x24 on controller 7 and 4660 & 0x7F = 0x34 on
    // controller 7 + 32 = 0x27.
    EXPECT_EQ(eventToBytes(event), hex("B0 07 24 B0 27 34"));

    // A non-registered parameter: number on CC 99/98, value on CC 6/38.
    event.type = SND_SEQ_EVENT_NONREGPARAM;
    event.data.control.channel = 1;
    event.data.control.param = 0x0102;
    event.data.control.value = 0x0203;
    // Both numbers split into 7-bit halves: 0x0102 = 258 = 2 * 128 + 2 gives 02 and 02, and 0x0203
    // = 515 = 4 * 128 + 3 gives 04 and 03.
    EXPECT_EQ(eventToBytes(event), hex("B1 63 02 B1 62 02 B1 06 04 B1 26 03"));

    event.type = SND_SEQ_EVENT_REGPARAM;
    // Only the number controllers change, to 101 and 100 (0x65, 0x64); the channel, parameter and
    // value set above are kept.
    EXPECT_EQ(eventToBytes(event), hex("B1 65 02 B1 64 02 B1 06 04 B1 26 03"));

    // A system-exclusive event without its data carries nothing.
    event.type = SND_SEQ_EVENT_SYSEX;
    event.flags = SND_SEQ_EVENT_LENGTH_FIXED;
    EXPECT_TRUE(eventToBytes(event).empty());
}
