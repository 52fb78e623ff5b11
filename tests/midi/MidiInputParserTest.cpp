/*
 * Tests the MIDI input parser, which takes packets of raw bytes and reports complete short
 * messages, system-exclusive progress per packet, and complete system-exclusive messages to a
 * sink. Packets are given as hex text, and the sink writes each event as a line so that whole
 * event sequences can be compared. The cases cover message framing across packet boundaries and
 * real-time bytes inside system-exclusive data. They also cover restarts and drops of unfinished
 * system-exclusive data, the size limit, and the message length table.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "midi/CDWXMidi.h"
#include "midi/MidiInputParser.h"

using midi::MidiInputParser;

namespace
{
// Splits on whitespace and reads each token as hex; a token that is not hex makes std::stoul
// throw.
std::vector<uint8_t> hex(const std::string& text)
{
    std::vector<uint8_t> bytes;
    std::istringstream in(text);
    std::string token;
    while (in >> token)
        bytes.push_back((uint8_t) std::stoul(token, nullptr, 16));
    return bytes;
}

// Upper-case two-digit hex joined by single spaces; the 4-byte buffer holds two digits and the
// terminator.
std::string hexText(const uint8_t* bytes, int length)
{
    std::string text;
    char buffer[4];
    for (int i = 0; i < length; ++i)
    {
        std::snprintf(buffer, sizeof buffer, "%02X", bytes[i]);
        text += (i == 0 ? "" : " ") + std::string(buffer);
    }
    return text;
}

// Writes what the parser reports as lines: "short 90 3C 40",
// "progress 3", "sysex F0 .. F7".
struct RecordingSink : MidiInputParser::Sink
{
    std::vector<std::string> events;

    // Each call gets one whole message, so a packet holding two notes yields two lines.
    void shortMessage(const uint8_t* bytes, int length) override
    {
        events.push_back("short " + hexText(bytes, length));
    }
    void sysExProgress(int byteCount, const uint8_t*) override
    {
        events.push_back("progress " + std::to_string(byteCount));
    }
    // The final progress count is written before the message itself, so a completed message always
    // shows as a "progress" line followed by a "sysex" line.
    void sysExMessage(const uint8_t* bytes, int length, int progressByteCount, const uint8_t*) override
    {
        events.push_back("progress " + std::to_string(progressByteCount));
        events.push_back("sysex " + hexText(bytes, length));
    }
};

struct ParseCase
{
    const char* name;
    std::vector<std::string> packets;
    std::vector<std::string> expected;
};

class ParsingPackets : public testing::TestWithParam<ParseCase>
{
};
} // namespace

TEST_P(ParsingPackets, DeliversCompleteMessages)
{
    RecordingSink sink;
    MidiInputParser parser(sink);
    for (const auto& packet : GetParam().packets)
    {
        const auto bytes = hex(packet);
        parser.parse(bytes.data(), (int) bytes.size());
    }
    EXPECT_EQ(sink.events, GetParam().expected);
}

// The case name becomes the test name. In ClockInsideSysEx the progress of 5 counts the whole
// packet including F8, while the message leaves F8 out. ActiveSensingBetweenPacketsOfSysEx shows
// that a lone FE packet during collection reports progress 1 after passing the byte on. Where a
// status byte ends unfinished data inside a packet, that packet reports no progress at all.
INSTANTIATE_TEST_SUITE_P(
    MidiInputParser, ParsingPackets,
    testing::Values(
        ParseCase { "TwoNotesInOnePacket", { "90 3C 40 80 3C 00" }, { "short 90 3C 40", "short 80 3C 00" } },
        ParseCase { "LeadingDataBytesAreDropped", { "3C 40 90 3C 40" }, { "short 90 3C 40" } },
        ParseCase { "ProgramChangeThenClock", { "C0 05 F8" }, { "short C0 05", "short F8" } },
        ParseCase { "IncompleteMessageIsDropped", { "90 3C" }, {} },
        ParseCase { "SysExOverThreePackets",
                    { "F0 42 30", "00 01 44 23", "F7" },
                    { "progress 3", "progress 4", "progress 1", "sysex F0 42 30 00 01 44 23 F7" } },
        ParseCase { "ClockInsideSysEx", { "F0 42 F8 30 F7" }, { "short F8", "progress 5", "sysex F0 42 30 F7" } },
        ParseCase { "StatusByteDropsUnfinishedSysEx", { "F0 42 30 90 3C 40" }, { "short 90 3C 40" } },
        ParseCase { "TwoSysExInOnePacket",
                    { "F0 01 F7 F0 02 F7" },
                    { "progress 3", "sysex F0 01 F7", "progress 3", "sysex F0 02 F7" } },
        ParseCase { "EveryRealTimeByteInsideSysExPassesThrough",
                    { "F0 42 FE 30 FA FC FF F7" },
                    { "short FE", "short FA", "short FC", "short FF", "progress 8", "sysex F0 42 30 F7" } },
        ParseCase { "ActiveSensingBetweenPacketsOfSysEx",
                    { "F0 42", "FE", "30 F7" },
                    { "progress 2", "short FE", "progress 1", "progress 2", "sysex F0 42 30 F7" } },
        ParseCase { "NewSysExPacketAfterUnterminatedOne",
                    { "F0 42 30 11", "F0 42 30 22 F7" },
                    { "progress 4", "progress 5", "sysex F0 42 30 22 F7" } },
        ParseCase { "NewSysExInsideTheSamePacket", { "F0 11 22 F0 33 F7" }, { "progress 6", "sysex F0 33 F7" } },
        ParseCase { "SystemCommonDropsUnfinishedSysEx", { "F0 01 F2 10 20" }, { "short F2 10 20" } },
        ParseCase { "ShortMessageAfterSysExInOnePacket",
                    { "F0 01 F7 90 3C 40" },
                    { "progress 3", "sysex F0 01 F7", "short 90 3C 40" } },
        ParseCase { "DataBytesAfterDroppedSysExAreDropped", { "F0 01 90 3C 40 05 06" }, { "short 90 3C 40" } }),
    [](const testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });

TEST(MidiInputParser, ReassemblesADumpSentOneByteAtATimeWithRealTimeBytesBetween)
{
    // A 522-byte dump whose data bytes run through every 7-bit value.
    std::vector<uint8_t> dump { 0xF0, 0x42, 0x35, 0x00, 0x01, 0x44, 0x4C, 0x05, 0x00 };
    // Because 37 is odd, 128 consecutive values of i give 128 different (i * 37) & 0x7F results,
    // so the 512 data bytes hit each 7-bit value four times.
    for (int i = 0; i < 512; ++i)
        dump.push_back((uint8_t) ((i * 37) & 0x7F));
    dump.push_back(0xF7);
    ASSERT_EQ(dump.size(), 522u);

    RecordingSink sink;
    MidiInputParser parser(sink);
    int realTimeBytes = 0;
    for (size_t i = 0; i < dump.size(); ++i)
    {
        parser.parse(&dump[i], 1);
        // Fires at i = 10, 60, ..., 510, which is 11 times and 22 real-time bytes. Every one falls
        // before the F7 at index 521, so all of them arrive while the dump is being collected.
        if (i % 50 == 10)
        {
            const uint8_t clock = 0xF8, sensing = 0xFE;
            parser.parse(&clock, 1);
            parser.parse(&sensing, 1);
            realTimeBytes += 2;
        }
    }

    std::vector<std::string> sysEx, realTime;
    for (const auto& event : sink.events)
        if (event.rfind("sysex ", 0) == 0)
            sysEx.push_back(event);
        else if (event.rfind("short ", 0) == 0)
            realTime.push_back(event);
    ASSERT_EQ(sysEx.size(), 1u);
    // The reassembled message must equal the dump byte for byte, with none of the injected
    // real-time bytes inside it.
    EXPECT_EQ(sysEx[0], "sysex " + hexText(dump.data(), (int) dump.size()));
    EXPECT_EQ((int) realTime.size(), realTimeBytes);
    EXPECT_EQ(realTime[0], "short F8");
    EXPECT_EQ(realTime[1], "short FE");
    // After the closing F7 the parser is no longer collecting.
    EXPECT_FALSE(parser.isCollecting());
}

TEST(MidiInputParser, OversizeSysExIsDroppedAndTheNextMessageStillArrives)
{
    RecordingSink sink;
    MidiInputParser parser(sink);

    // The longest message kept: maximumSysExLength bytes with F0 and F7.
    std::vector<uint8_t> longest(MidiInputParser::maximumSysExLength, 0x11);
    longest.front() = 0xF0;
    longest.back() = 0xF7;
    parser.parse(longest.data(), (int) longest.size());
    // One progress line and one sysex line; the length check allows three characters per byte,
    // minus the final space.
    ASSERT_EQ(sink.events.size(), 2u);
    EXPECT_EQ(sink.events[1].size(), std::string("sysex ").size() + longest.size() * 3 - 1);

    // One byte more is dropped, also when it arrives in pieces, up to its F7.
    sink.events.clear();
    std::vector<uint8_t> tooLong(longest.size() + 1, 0x22);
    tooLong.front() = 0xF0;
    tooLong.back() = 0xF7;
    // Sent in chunks of 1000 bytes, so the limit is crossed inside one packet and the rest keeps
    // arriving afterwards.
    for (size_t start = 0; start < tooLong.size(); start += 1000)
        parser.parse(tooLong.data() + start, (int) std::min<size_t>(1000, tooLong.size() - start));
    for (const auto& event : sink.events)
        EXPECT_EQ(event.rfind("sysex", 0), std::string::npos) << event;

    sink.events.clear();
    const auto after = hex("F0 42 F7 90 3C 40");
    parser.parse(after.data(), (int) after.size());
    // The F7 of the dropped message ended the dropping, so the next message and the short message
    // after it are parsed normally.
    EXPECT_EQ(sink.events, (std::vector<std::string> { "progress 3", "sysex F0 42 F7", "short 90 3C 40" }));
}

TEST(MidiInputParser, MessageLengthByStatusByte)
{
    // Pins the lengths returned for data bytes 0x00 to 0x7F as well as for status bytes, including
    // 0xF4 and 0xF5.
    const std::vector<std::pair<int, int>> table {
        { 0x00, 3 }, { 0x7F, 3 }, { 0x80, 3 }, { 0x9F, 3 }, { 0xBF, 3 }, { 0xC0, 2 }, { 0xDF, 2 },
        { 0xE0, 3 }, { 0xEF, 3 }, { 0xF1, 2 }, { 0xF2, 3 }, { 0xF3, 2 }, { 0xF4, 3 }, { 0xF5, 3 },
        { 0xF6, 1 }, { 0xF7, 1 }, { 0xF8, 1 }, { 0xF9, 1 }, { 0xFE, 1 }, { 0xFF, 1 },
    };
    for (const auto& [status, length] : table)
        EXPECT_EQ(CDWXMidi::getMessageLength((uint8_t) status), length) << std::hex << status;
}
