/*
 * Drives a simulated instrument through the application's port object over a virtual MIDI system
 * and checks what it answers. The Simulator fixture puts the instrument on the virtual system,
 * opens the port's input and output on it and records every incoming message. exchange() sends one
 * message and waits until the virtual system is idle, so every scheduled reply, delayed ones
 * included, is in hand before the test reads them. Tests cover identity replies, dump lengths and
 * contents, storage of received dumps, refusals, the request log, each injectable fault, and
 * attaching the instrument through an environment variable whose fault words are parsed.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "midi/CDWXMidi.h"
#include "platform/midi/MidiSystem.h"
#include "platform/midi/simulator/SimulatedInstrument.h"
#include "platform/midi/simulator/SimulatedInstrumentAttachment.h"
#include "support/RecordingMidiListener.h"
#include "support/VirtualMidi.h"

using platform::midi::SimulatedInstrument;
using platform::midi::SimulatedInstrumentFaults;
using platform::midi::SimulatedInstrumentMemory;
using platform::midi::SimulatedRequest;
using Kind = testsupport::RecordingMidiListener::Kind;
using Bytes = std::vector<uint8_t>;

namespace
{
// The instrument's messages on channel 5, family 0x0144, as the protocol
// defines them: F0 42 35 00 01 44, function, rest.
Bytes message(std::initializer_list<uint8_t> functionAndRest, uint8_t channelByte = 0x35)
{
    // Six header bytes, then the caller's function and data bytes, then F7; another channel byte,
    // such as the 0x30 used below, addresses a channel the instrument does not answer on.
    Bytes bytes { 0xF0, 0x42, channelByte, 0x00, 0x01, 0x44 };
    for (auto byte : functionAndRest)
        bytes.push_back(byte);
    bytes.push_back(0xF7);
    return bytes;
}

// The test's own 7-bit packing: a byte of top bits before every seven bytes.
Bytes pack(const uint8_t* data, int length)
{
    Bytes packed;
    // Each group of up to seven bytes becomes a leading byte whose bit k holds bit 7 of the
    // group's byte k, followed by those bytes with bit 7 cleared; 448 bytes make 64 groups of 8,
    // or 512 bytes, and a last group of n bytes makes n + 1.
    for (int group = 0; group < length; group += 7)
    {
        uint8_t top = 0;
        const int end = std::min(length, group + 7);
        for (int i = group; i < end; ++i)
            top |= (uint8_t) ((data[i] >> 7) << (i - group));
        packed.push_back(top);
        for (int i = group; i < end; ++i)
            packed.push_back(data[i] & 0x7F);
    }
    return packed;
}

// Reverses pack: each eight-byte group gives back up to seven bytes, byte i taking bit i - 1 of
// the leading byte as its bit 7; a short last group gives one byte fewer than it holds, and a
// leading byte alone gives none.
Bytes unpack(const uint8_t* packed, int length)
{
    Bytes data;
    for (int group = 0; group < length; group += 8)
        for (int i = 1; i < 8 && group + i < length; ++i)
            data.push_back((uint8_t) (packed[group + i] | (((packed[group] >> (i - 1)) & 1) << 7)));
    return data;
}

// Fixture wiring one simulated instrument and the application's port to a fresh virtual MIDI
// system for each test.
class Simulator : public testing::Test
{
protected:
    void SetUp() override
    {
        // The instrument's ports must exist before input 0 and output 0 are opened below; the
        // tests expect them at index 0.
        instrument = std::make_unique<SimulatedInstrument>(virtualMidi.get());
        ASSERT_TRUE(port.createClient("MidiDevice"));
        ASSERT_TRUE(port.openInput(0));
        ASSERT_TRUE(port.openOutput(0));
        port.addListener(&listener);
    }

    void TearDown() override { port.removeListener(&listener); }

    // Sends a message and returns the system-exclusive replies once
    // everything scheduled has arrived.
    std::vector<Bytes> exchange(const Bytes& request)
    {
        listener.clear();
        port.sendMessage(request.data(), (int) request.size());
        // EXPECT rather than ASSERT because this helper returns a value: a timeout is reported and
        // whatever arrived is still returned.
        EXPECT_TRUE(virtualMidi->waitUntilIdle());
        return listener.getMessages(Kind::sysExMessage);
    }

    // Members are built in declaration order, so the virtual system exists before the instrument,
    // and destroyed in reverse, so the port goes first and the virtual system last.
    testsupport::ScopedVirtualMidi virtualMidi;
    std::unique_ptr<SimulatedInstrument> instrument;
    testsupport::RecordingMidiListener listener;
    CDWXMidi port;
};
} // namespace

TEST_F(Simulator, AnswersTheDeviceInquiryAndTheSearchRequest)
{
    EXPECT_EQ(CDWXMidi::getSourceName(0), "solvarine (simulated) - MIDI OUT");
    EXPECT_EQ(CDWXMidi::getDestinationName(0), "solvarine (simulated) - MIDI IN");

    // A device inquiry to every device (7F) gets one identity reply whose device byte is the
    // instrument's channel, 0x05.
    EXPECT_EQ(exchange({ 0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7 }),
              (std::vector<Bytes> { { 0xF0, 0x7E, 0x05, 0x06, 0x02, 0x42, 0x44, 0x01, 0x01, 0x00, 0x01, 0x00, 0x02, 0x00, 0xF7 } }));
    // Addressed to device 3, neither 0x05 nor 7F, so nothing answers.
    EXPECT_TRUE(exchange({ 0xF0, 0x7E, 0x03, 0x06, 0x01, 0xF7 }).empty()) << "an inquiry for device 3";
    // The request's last data byte, 0x03, comes back right after the channel byte 0x05 in the
    // reply.
    EXPECT_EQ(exchange({ 0xF0, 0x42, 0x50, 0x00, 0x03, 0xF7 }),
              (std::vector<Bytes> { { 0xF0, 0x42, 0x50, 0x01, 0x05, 0x03, 0x44, 0x01, 0x01, 0x00, 0x01, 0x00, 0x02, 0x00, 0xF7 } }));
}

TEST_F(Simulator, ProgramDumpCarriesThePackedImage)
{
    // Function 0x1C asks for program 7; the reply is function 0x4C with the same two number bytes.
    const auto replies = exchange(message({ 0x1C, 0x07, 0x00 }));
    ASSERT_EQ(replies.size(), 1u);
    const auto& dump = replies[0];
    // 522 = 9 header bytes (six fixed, then 4C 07 00) + 512 packed bytes + F7.
    ASSERT_EQ(dump.size(), 522u);
    EXPECT_EQ(Bytes(dump.begin(), dump.begin() + 9), (Bytes { 0xF0, 0x42, 0x35, 0x00, 0x01, 0x44, 0x4C, 0x07, 0x00 }));
    // The first group, "PROGSim", has no top bits.
    EXPECT_EQ(Bytes(dump.begin() + 9, dump.begin() + 17), (Bytes { 0x00, 'P', 'R', 'O', 'G', 'S', 'i', 'm' }));
    // Image byte 16 is (7 * 73 + 16 * 151 + 0x35) mod 256 = 0xA4: third byte
    // of the third group, so bit 2 of that group's leading byte is set.
    EXPECT_EQ(dump[9 + 16] & 0x04, 0x04);
    // The data byte keeps the low seven bits, 0xA4 & 0x7F = 0x24, three bytes past the group's
    // leading byte.
    EXPECT_EQ(dump[9 + 16 + 3], 0x24);

    // 512 packed bytes unpack to 448.
    const auto image = unpack(dump.data() + 9, 512);
    const auto expected = SimulatedInstrumentMemory::initialProgram(7);
    EXPECT_EQ(image, Bytes(expected.begin(), expected.end()));

    // Every position of a group carries a top bit somewhere in the image.
    for (int position = 0; position < 7; ++position)
    {
        // Checks the stored image itself, so the comparison above would catch a top bit misplaced
        // at any of the seven positions.
        bool high = false;
        for (size_t i = (size_t) position; i < image.size(); i += 7)
            high = high || image[i] >= 0x80;
        EXPECT_TRUE(high) << "position " << position;
    }
}

TEST_F(Simulator, TuningAndGlobalDumpsHaveTheirLengths)
{
    // Function 0x14 asks for user scale 2; the reply is 393 = 8 header bytes + 384 + F7, with
    // function 0x44 at byte 6 and the number at byte 7.
    const auto scale = exchange(message({ 0x14, 0x02 }));
    ASSERT_EQ(scale.size(), 1u);
    EXPECT_EQ(scale[0].size(), 393u);
    EXPECT_EQ(scale[0][6], 0x44);
    EXPECT_EQ(scale[0][7], 0x02);
    const auto storedScale = SimulatedInstrumentMemory::initialUserScale(2);
    // The scale travels unpacked: bytes 8 up to the F7 are the stored scale as it is.
    EXPECT_EQ(Bytes(scale[0].begin() + 8, scale[0].end() - 1), Bytes(storedScale.begin(), storedScale.end()));

    const auto octave = exchange(message({ 0x15, 0x05 }));
    ASSERT_EQ(octave.size(), 1u);
    // 45 = 8 header bytes + 36 data bytes + F7.
    EXPECT_EQ(octave[0].size(), 45u);
    EXPECT_EQ(octave[0][8], 0x03) << "slot 5 is 3 semitones up";

    const auto global = exchange(message({ 0x0E }));
    ASSERT_EQ(global.size(), 1u);
    EXPECT_EQ(global[0].size(), 118u);
    EXPECT_EQ(global[0][6], 0x51);

    const auto current = exchange(message({ 0x10 }));
    ASSERT_EQ(current.size(), 1u);
    // 520 is two bytes short of a program dump's 522, the size of its two number bytes.
    EXPECT_EQ(current[0].size(), 520u);
    EXPECT_EQ(current[0][6], 0x40);
}

TEST_F(Simulator, RequestsOutOfRangeOrOfTheWrongLengthAreRefused)
{
    // 0x24 answers a number out of range and 0x26 a message of the wrong length, as the cases
    // below show.
    const Bytes loadError = message({ 0x24 });
    const Bytes formatError = message({ 0x26 });
    // 0x64 is program 100; user scale 6 is the seventh, counting from 0.
    EXPECT_EQ(exchange(message({ 0x1C, 0x64, 0x00 })), std::vector<Bytes> { loadError }) << "program 100";
    EXPECT_EQ(exchange(message({ 0x14, 0x06 })), std::vector<Bytes> { loadError }) << "user scale 7";
    EXPECT_EQ(exchange(message({ 0x1C, 0x07 })), std::vector<Bytes> { formatError }) << "request without pH";
    // 0x4C sent to the instrument is a dump, and one data byte falls far short of its 512.
    EXPECT_EQ(exchange(message({ 0x4C, 0x07, 0x00, 0x01 })), std::vector<Bytes> { formatError }) << "short dump";
}

TEST_F(Simulator, DumpsAreStoredAndAcknowledged)
{
    const Bytes completed = message({ 0x23 });

    // (uint8_t) (255 - i) wraps after i = 255, so from byte 256 on the values start again at 255
    // and many carry bit 7 for pack to move.
    std::array<uint8_t, 448> image {};
    for (size_t i = 0; i < image.size(); ++i)
        image[i] = (uint8_t) (255 - i);
    // A dump to the instrument uses the reply's function, 0x4C, here for program 12.
    Bytes dump { 0xF0, 0x42, 0x35, 0x00, 0x01, 0x44, 0x4C, 12, 0 };
    const auto packed = pack(image.data(), 448);
    dump.insert(dump.end(), packed.begin(), packed.end());
    dump.push_back(0xF7);
    ASSERT_EQ(dump.size(), 522u);
    EXPECT_EQ(exchange(dump), std::vector<Bytes> { completed });
    // Acknowledged with 0x23 and stored unpacked.
    EXPECT_EQ(instrument->getMemory().programs[12], image);

    // Number 0x7F addresses the current scale, not one of the stored slots.
    Bytes scale { 0xF0, 0x42, 0x35, 0x00, 0x01, 0x44, 0x44, 0x7F };
    for (int i = 0; i < 384; ++i)
        scale.push_back((uint8_t) (i % 100));
    scale.push_back(0xF7);
    EXPECT_EQ(exchange(scale), std::vector<Bytes> { completed });
    const auto memory = instrument->getMemory();
    EXPECT_EQ(Bytes(memory.currentUserScale.begin(), memory.currentUserScale.end()), Bytes(scale.begin() + 8, scale.end() - 1));
    EXPECT_EQ(memory.userScales[0], SimulatedInstrumentMemory::initialUserScale(0)) << "slot 0x7F is the current scale";

    // Function 0x45 with slot 2 and 36 bytes, the layout of an octave dump.
    Bytes octave { 0xF0, 0x42, 0x35, 0x00, 0x01, 0x44, 0x45, 0x02 };
    for (int i = 0; i < 36; ++i)
        octave.push_back((uint8_t) (i + 1));
    octave.push_back(0xF7);
    EXPECT_EQ(exchange(octave), std::vector<Bytes> { completed });
    // The last of the 36 bytes, i = 35, was 36.
    EXPECT_EQ(instrument->getMemory().userOctaves[2][35], 36);
}

TEST_F(Simulator, IgnoresMessagesOnOtherChannelsButLogsEverything)
{
    // Channel byte 0x30 is not the instrument's, so no reply comes, but the request is still
    // logged.
    EXPECT_TRUE(exchange(message({ 0x1C, 0x00, 0x00 }, 0x30)).empty());
    exchange(message({ 0x1C, 0x03, 0x00 }));
    exchange({ 0xF0, 0x42, 0x50, 0x00, 0x02, 0xF7 });
    // A different manufacturer byte, logged as unknown.
    exchange({ 0xF0, 0x43, 0x10, 0xF7 });
    const Bytes note { 0x92, 0x3C, 0x40 };
    // Sent without exchange(), so the test waits until the log holds all five requests.
    port.sendMessage(note.data(), 3);
    ASSERT_TRUE(instrument->waitForRequests(5));

    const auto log = instrument->getRequestLog();
    ASSERT_EQ(log.size(), 5u);
    const std::vector<std::pair<SimulatedRequest, int>> expected {
        { SimulatedRequest::otherChannel, 0 }, { SimulatedRequest::programDumpRequest, 3 },
        { SimulatedRequest::searchRequest, 2 }, { SimulatedRequest::unknown, 0 }, { SimulatedRequest::shortMessage, 0 } };
    for (size_t i = 0; i < log.size(); ++i)
    {
        EXPECT_EQ(log[i].kind, expected[i].first) << i;
        // The number is what the request named: 0 for messages with none, 3 for program 3, 2 for
        // the search request's last data byte.
        EXPECT_EQ(log[i].number, expected[i].second) << i;
    }
    // A short message is logged with its bytes.
    EXPECT_EQ(log[4].bytes, note);
}

TEST_F(Simulator, ShowsEveryFault)
{
    const Bytes request = message({ 0x1C, 0x07, 0x00 });
    const Bytes inquiry { 0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7 };
    // Each case sets one fault, sends one message and checks the replies.
    struct Case
    {
        const char* name;
        std::function<void(SimulatedInstrumentFaults&)> set;
        Bytes request;
        std::function<void(const std::vector<Bytes>& replies)> check;
    };
    // A program dump reply: 522 bytes with function 0x4C.
    auto isDump = [](const Bytes& m) { return m.size() == 522 && m[6] == 0x4C; };
    const std::vector<Case> cases {
        { "silent", [](auto& f) { f.silent = true; }, request, [](auto& r) { EXPECT_TRUE(r.empty()); } },
        { "nak", [](auto& f) { f.nak = true; }, request, [](auto& r) { EXPECT_EQ(r, std::vector<Bytes> { message({ 0x24 }) }); } },
        { "format error", [](auto& f) { f.formatError = true; }, request,
          [](auto& r) { EXPECT_EQ(r, std::vector<Bytes> { message({ 0x26 }) }); } },
        { "broken dump", [](auto& f) { f.brokenDumps = true; }, request,
          [](auto& r) {
              ASSERT_EQ(r.size(), 1u);
              EXPECT_EQ(r[0].size(), 261u); // half of the 521 bytes before F7, then F7
              EXPECT_EQ(r[0][6], 0x4C);
              EXPECT_EQ(r[0].back(), 0xF7);
          } },
        { "duplicates", [](auto& f) { f.duplicateReplies = true; }, request,
          [&](auto& r) {
              ASSERT_EQ(r.size(), 2u);
              EXPECT_TRUE(isDump(r[0]));
              EXPECT_EQ(r[0], r[1]);
          } },
        { "wrong number", [](auto& f) { f.wrongNumbers = true; }, request,
          [&](auto& r) {
              ASSERT_EQ(r.size(), 1u);
              // Program 7 was asked for; the reply names 8.
              EXPECT_EQ(r[0][7], 8);
          } },
        { "wrong identity", [](auto& f) { f.wrongIdentity = true; }, inquiry,
          [](auto& r) {
              ASSERT_EQ(r.size(), 1u);
              // A correct identity reply has 0x44 at byte 6, as in the first test.
              EXPECT_EQ(r[0][6], 0x45);
          } },
        { "unsolicited traffic", [](auto& f) { f.unsolicitedTraffic = true; }, request,
          [&](auto& r) {
              // Other messages come first; only the last reply is the dump.
              ASSERT_GE(r.size(), 2u);
              EXPECT_TRUE(isDump(r.back()));
              for (size_t i = 0; i + 1 < r.size(); ++i)
                  EXPECT_FALSE(isDump(r[i]));
          } },
        { "split with real-time bytes", [](auto& f) {
              f.splitChunkSize = 5;
              f.splitGapMilliseconds = 1;
              f.realTimeInsideSplits = true;
          },
          request, [&](auto& r) {
              // The chunks still assemble into one whole dump; the real-time bytes between them
              // are not among the system-exclusive messages.
              ASSERT_EQ(r.size(), 1u);
              EXPECT_TRUE(isDump(r[0]));
          } },
        { "slow", [](auto& f) { f.replyDelayMilliseconds = 50; }, request,
          [&](auto& r) {
              // exchange() waits for scheduled replies, so one 50 ms late still arrives.
              ASSERT_EQ(r.size(), 1u);
              EXPECT_TRUE(isDump(r[0]));
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case starts from default faults, so only its own are set.
        SimulatedInstrumentFaults faults;
        c.set(faults);
        instrument->setFaults(faults);
        c.check(exchange(c.request));
    }

    // Repeated acknowledgements: a dump's verdict comes twice, a requested
    // dump once.
    SimulatedInstrumentFaults repeating;
    repeating.acknowledgementRepeatMilliseconds = 30;
    instrument->setFaults(repeating);
    Bytes octaveDump { 0xF0, 0x42, 0x35, 0x00, 0x01, 0x44, 0x45, 0x01 };
    octaveDump.resize(8 + 36, 0x11);
    octaveDump.push_back(0xF7);
    EXPECT_EQ(exchange(octaveDump), (std::vector<Bytes> { message({ 0x23 }), message({ 0x23 }) }));
    repeating.nak = true;
    instrument->setFaults(repeating);
    // With nak on, the repeated verdict is 0x24.
    EXPECT_EQ(exchange(octaveDump), (std::vector<Bytes> { message({ 0x24 }), message({ 0x24 }) }));
    repeating.nak = false;
    instrument->setFaults(repeating);
    const auto requested = exchange(request);
    ASSERT_EQ(requested.size(), 1u);
    EXPECT_TRUE(isDump(requested[0]));

    // A refused dump: not stored, and its refusal comes late, behind the
    // repeat of the confirmation of the dump sent right before it.
    auto refusingLast = repeating;
    // refusingLast is a copy of repeating, so the 30 ms repeat stays on and nak is off.
    refusingLast.refusedDumpFunction = 0x45;
    refusingLast.refusedDumpNumber = 5;
    // 60 ms outlasts the 30 ms repeat of the first dump's confirmation.
    refusingLast.refusalDelayMilliseconds = 60;
    instrument->setFaults(refusingLast);
    const auto before = instrument->getMemory();
    auto firstOctaveDump = octaveDump;
    // Slot 2 starts with 0x33 and is accepted; slot 5 is the one refused.
    firstOctaveDump[7] = 0x02;
    firstOctaveDump[8] = 0x33;
    auto lastOctaveDump = octaveDump;
    lastOctaveDump[7] = 0x05;
    lastOctaveDump[8] = 0x22;
    listener.clear();
    // Both dumps go out before the wait, so the order of the four replies comes from the delays.
    port.sendMessage(firstOctaveDump.data(), (int) firstOctaveDump.size());
    port.sendMessage(lastOctaveDump.data(), (int) lastOctaveDump.size());
    ASSERT_TRUE(virtualMidi->waitUntilIdle());
    EXPECT_EQ(listener.getMessages(Kind::sysExMessage),
              (std::vector<Bytes> { message({ 0x23 }), message({ 0x23 }), message({ 0x24 }), message({ 0x24 }) }));
    // The refused slot keeps what it had.
    EXPECT_TRUE(instrument->getMemory().userOctaves[5] == before.userOctaves[5]);
    EXPECT_EQ(instrument->getMemory().userOctaves[2][0], 0x33) << "the other dump is stored";

    // Real-time bytes inside the packets came through as well.
    instrument->setFaults({});
    SimulatedInstrumentFaults split;
    split.splitChunkSize = 7;
    split.realTimeInsideSplits = true;
    instrument->setFaults(split);
    exchange(request);
    const auto realTime = listener.getMessages(Kind::shortMessage);
    // 38 + 37 = 75, the number of 7-byte chunks in a 522-byte dump: 74 full ones and one of 4.
    EXPECT_EQ(std::count(realTime.begin(), realTime.end(), Bytes { 0xF8 }), 38);
    EXPECT_EQ(std::count(realTime.begin(), realTime.end(), Bytes { 0xFE }), 37);
}

TEST_F(Simulator, FaultsCanBeLimitedToTheNextReplies)
{
    SimulatedInstrumentFaults faults;
    faults.nak = true;
    // Only the next two replies are faulty; the third is a normal 522-byte dump.
    faults.faultyReplies = 2;
    instrument->setFaults(faults);
    const Bytes request = message({ 0x1C, 0x00, 0x00 });
    EXPECT_EQ(exchange(request), std::vector<Bytes> { message({ 0x24 }) });
    EXPECT_EQ(exchange(request), std::vector<Bytes> { message({ 0x24 }) });
    const auto third = exchange(request);
    ASSERT_EQ(third.size(), 1u);
    EXPECT_EQ(third[0].size(), 522u);
}

TEST_F(Simulator, PlaysNotesOnItsChannel)
{
    // Note 60 at velocity 100 comes out on channel 5 as 95 3C 64, then the note-off 85 3C 40 with
    // velocity 64.
    instrument->playNote(60, 100, 10);
    ASSERT_TRUE(listener.waitFor(Kind::shortMessage, 2));
    EXPECT_EQ(listener.getMessages(Kind::shortMessage), (std::vector<Bytes> { { 0x95, 0x3C, 0x64 }, { 0x85, 0x3C, 0x40 } }));
}

TEST(SimulatedInstrumentLog, KeepsTheLatestRequestsUpToItsLimit)
{
    struct Case
    {
        size_t limit;
        std::vector<int> keptNumbers;
    };
    // Five requests numbered 0 to 4 go in; the log keeps the latest ones up to the limit, and none
    // at all for 0.
    for (const auto& c : std::vector<Case> { { 0, {} }, { 3, { 2, 3, 4 } }, { 5, { 0, 1, 2, 3, 4 } },
                                             { 8, { 0, 1, 2, 3, 4 } } })
    {
        SCOPED_TRACE("limit " + std::to_string(c.limit));
        // No port object here: requests go straight to the instrument's destination on its own
        // virtual system.
        auto system = std::make_shared<platform::midi::VirtualMidiSystem>();
        SimulatedInstrument::Settings settings;
        settings.requestLogLimit = c.limit;
        SimulatedInstrument instrument(system, settings);
        for (uint8_t number = 0; number < 5; ++number)
            ASSERT_EQ(system->sendSysex({ instrument.getDestination(), message({ 0x1C, number, 0x00 }), nullptr }),
                      platform::midi::noError);
        ASSERT_TRUE(system->waitUntilIdle());

        std::vector<int> logged;
        for (const auto& entry : instrument.getRequestLog())
            logged.push_back(entry.number);
        EXPECT_EQ(logged, c.keptNumbers);
        // Messages the instrument takes are not also left queued on its destination.
        EXPECT_TRUE(system->getReceived(instrument.getDestination()).empty()) << "its port keeps nothing besides";

        instrument.clearRequestLog();
        EXPECT_TRUE(instrument.getRequestLog().empty());
    }
}

TEST(SimulatedInstrumentAttachment, TheEnvironmentVariableAttachesTheInstrumentWithItsFaults)
{
    // An unset variable and "0" both attach nothing.
    unsetenv(platform::midi::simulatedInstrumentVariable);
    EXPECT_FALSE(platform::midi::attachSimulatedInstrumentFromEnvironment());
    setenv(platform::midi::simulatedInstrumentVariable, "0", 1);
    EXPECT_FALSE(platform::midi::attachSimulatedInstrumentFromEnvironment());

    // Known words nak and split beside a typo: the instrument still attaches and the typo is
    // reported on stderr.
    setenv(platform::midi::simulatedInstrumentVariable, "nak, split,slwo", 1);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    ASSERT_TRUE(platform::midi::attachSimulatedInstrumentFromEnvironment());
    const auto errors = testing::internal::GetCapturedStderr();
    // Standard output is captured only to keep it out of the test log.
    testing::internal::GetCapturedStdout();

    // The mistyped word is named, with every word there is.
    EXPECT_NE(errors.find("SZO_SIMULATED_INSTRUMENT"), std::string::npos) << errors;
    EXPECT_NE(errors.find("slwo"), std::string::npos) << errors;
    for (const auto* word : { "silent", "slow", "late", "duplicates", "wrong-numbers", "nak", "format-error",
                              "broken-dumps", "wrong-identity", "unsolicited", "split" })
        EXPECT_NE(errors.find(word), std::string::npos) << word << " missing in: " << errors;

    auto* instrument = platform::midi::getAttachedSimulatedInstrument();
    ASSERT_NE(instrument, nullptr);
    EXPECT_EQ(instrument->getSettings().requestLogLimit, 0u) << "the application runs all day; nothing reads a log";
    EXPECT_TRUE(instrument->getFaults().nak);
    // Set by the word split.
    EXPECT_TRUE(instrument->getFaults().realTimeInsideSplits);
    EXPECT_FALSE(instrument->getFaults().silent);
    EXPECT_EQ(CDWXMidi::getNumberOfSources(), 1);
    EXPECT_EQ(CDWXMidi::getDestinationName(0), "solvarine (simulated) - MIDI IN");

    platform::midi::detachSimulatedInstrument();
    EXPECT_EQ(platform::midi::getAttachedSimulatedInstrument(), nullptr);
    unsetenv(platform::midi::simulatedInstrumentVariable);
}

TEST(SimulatedInstrumentAttachment, FaultNames)
{
    const auto all = platform::midi::parseSimulatedInstrumentFaults(
        "silent,late,duplicates,wrong-numbers,nak,format-error,broken-dumps,wrong-identity,unsolicited,split");
    // The list names late but not slow, and the delay comes out at 6000 ms; split also sets a
    // chunk size of 12.
    EXPECT_TRUE(all.silent && all.duplicateReplies && all.wrongNumbers && all.nak && all.formatError && all.brokenDumps
                && all.wrongIdentity && all.unsolicitedTraffic && all.realTimeInsideSplits);
    EXPECT_EQ(all.replyDelayMilliseconds, 6000);
    EXPECT_EQ(all.splitChunkSize, 12);
    EXPECT_EQ(platform::midi::parseSimulatedInstrumentFaults("slow").replyDelayMilliseconds, 1000);
    EXPECT_EQ(platform::midi::parseSimulatedInstrumentFaults("repeated-acks").acknowledgementRepeatMilliseconds, 100);
    const auto refusingLast = platform::midi::parseSimulatedInstrumentFaults("repeated-acks-refuse-last");
    EXPECT_EQ(refusingLast.acknowledgementRepeatMilliseconds, 100);
    EXPECT_EQ(refusingLast.refusedDumpFunction, 0x45) << "a user octave";
    EXPECT_EQ(refusingLast.refusedDumpNumber, 5) << "the sixth, the last dump of Write All";
    EXPECT_GT(refusingLast.refusalDelayMilliseconds, 100) << "behind the repeat of the confirmation before";
    EXPECT_FALSE(refusingLast.nak);
    // "1" attaches the instrument but turns on no fault.
    EXPECT_FALSE(platform::midi::parseSimulatedInstrumentFaults("1").nak);
}

TEST(SimulatedInstrumentAttachment, WordsItDoesNotKnowAreCollected)
{
    const struct
    {
        const char* value;
        juce::StringArray unknown;
    } cases[] = {
        { "1", {} },
        { "slow,split", {} },
        { " NAK , Slow ,", {} },                   // case, blanks and an empty word are fine
        { "slwo", { "slwo" } },                     // a typo
        { "nak,slow-ish,1,silnet", { "slow-ish", "silnet" } },
        { "yes", { "yes" } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.value);
        juce::StringArray unknown;
        // Unknown words are gathered in order, trimmed but in their own case; blanks, empty words,
        // other case and "1" raise none.
        platform::midi::parseSimulatedInstrumentFaults(c.value, &unknown);
        EXPECT_EQ(unknown, c.unknown);
    }

    juce::StringArray unknown;
    const auto faults = platform::midi::parseSimulatedInstrumentFaults("slwo,nak", &unknown);
    EXPECT_TRUE(faults.nak);
    // A typo is not taken for slow, so the delay stays 0, while nak beside it still counts.
    EXPECT_EQ(faults.replyDelayMilliseconds, 0);
}

TEST(SimulatedInstrumentAttachment, AValueItUnderstandsWritesNoComplaint)
{
    setenv(platform::midi::simulatedInstrumentVariable, "Slow, duplicates", 1);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    ASSERT_TRUE(platform::midi::attachSimulatedInstrumentFromEnvironment());
    // With only known words, nothing is written to stderr.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    testing::internal::GetCapturedStdout();
    platform::midi::detachSimulatedInstrument();
    unsetenv(platform::midi::simulatedInstrumentVariable);
}
