/*
 * Tests the MIDI exchange tasks against a simulated instrument on a virtual MIDI system. The tasks
 * are the device inquiry, the receivers of program and tuning dumps, and the transmitters of
 * stored and current dumps. Each test gets a fresh fixture: the instrument on channel 5, the
 * device manager's port opened, and protocol waits scaled down. A test may set faults on the
 * instrument, run one task, and then check the task's integer result, the instrument's memory
 * snapshot and its log of received requests. The fault table ties each fault to the result code
 * expected from requests and from writes.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "data/Md5Hash.h"
#include "midi/AnalyzedKind.h"
#include "midi/CurrentProgramTransmitter.h"
#include "midi/CurrentTuneOctTransmitter.h"
#include "midi/CurrentTuneScaleTransmitter.h"
#include "midi/DeviceInquiry.h"
#include "midi/MidiDeviceManager.h"
#include "midi/ProgramDataReceiver.h"
#include "midi/ProgramDataTransmitter.h"
#include "midi/ProtocolTimeout.h"
#include "midi/TuneOctDataReceiver.h"
#include "midi/TuneOctDataTransmitter.h"
#include "midi/TuneScaleDataReceiver.h"
#include "midi/TuneScaleDataTransmitter.h"
#include "platform/midi/simulator/SimulatedInstrument.h"
#include "support/VirtualMidi.h"

using namespace x58316_midi;
using platform::midi::SimulatedInstrument;
using platform::midi::SimulatedInstrumentFaults;
using platform::midi::SimulatedInstrumentMemory;
using platform::midi::SimulatedRequest;
using Bytes = std::vector<uint8_t>;

namespace
{
// Every task is built with this channel, and the inquiry must learn it from the identity reply.
constexpr int instrumentChannel = 5;

// Callers pass n as 448 for a program image, 384 for scale notes or 36 for octave notes.
bool sameBytes(const uint8_t* a, const uint8_t* b, size_t n)
{
    return std::memcmp(a, b, n) == 0;
}

// The instrument's program dump as it sends it, built here from its memory:
// header on channel 5, number, 512 packed bytes, F7.
Bytes programDumpFromInstrument(const SimulatedInstrument& instrument, int number)
{
    // The number goes out as two 7-bit bytes, low first, so 20 becomes 0x14, 0x00. Packing 448
    // image bytes gives 512 because every 7 data bytes take 8 MIDI bytes.
    auto dump = instrument.makeHeader(SimulatedInstrument::programDumpFunction);
    dump.push_back((uint8_t) (number & 0x7F));
    dump.push_back((uint8_t) ((number >> 7) & 0x7F));
    const auto image = instrument.getMemory().programs[(size_t) number];
    const auto packed = platform::midi::packSevenBit(image.data(), (int) image.size());
    dump.insert(dump.end(), packed.begin(), packed.end());
    dump.push_back(0xF7);
    return dump;
}

// A header ended at once by F7 has no body. The tests use it to build the instrument's bare
// completion and error replies.
Bytes closedHeader(const SimulatedInstrument& instrument, uint8_t function)
{
    auto message = instrument.makeHeader(function);
    message.push_back(0xF7);
    return message;
}

// Bytes are i*29 + seed*7 + 0x80, wrapping at 256. For seed 3 and i 0 that is 0x95, so many bytes
// have bit 7 set and must survive the seven-bit packing intact. The hash is recomputed so that it
// matches the new image.
x58316_data::ProgramData patternProgram(int seed)
{
    x58316_data::ProgramData program;
    for (int i = 0; i < x58316_data::ProgramData::imageSize; ++i)
        program.image[i] = (uint8_t) (i * 29 + seed * 7 + 0x80);
    program.updateHash();
    return program;
}

// Notes are masked to 7 bits, because bit 7 of a note byte is dropped on the way out. For seed 9,
// note 2 is 15.
template <typename Tuning>
Tuning patternTuning(int seed)
{
    Tuning tuning;
    auto* notes = tuning.getNoteBytes();
    for (int i = 0; i < Tuning::notesSize; ++i)
        notes[i] = (uint8_t) ((i * 3 + seed) & 0x7F);
    tuning.updateHash();
    return tuning;
}

// The instrument on a virtual MIDI system, connected to the device manager's
// port as the application connects it. Waits are a tenth of the real ones.
class InstrumentTask : public testing::Test
{
protected:
    void SetUp() override
    {
        // The scale is global state, so it is set before any task is built and reset in TearDown
        // so it cannot leak into later tests.
        midi::setProtocolTimeoutScaleForTesting(0.1);
        SimulatedInstrument::Settings settings;
        settings.channel = instrumentChannel;
        instrument = std::make_unique<SimulatedInstrument>(virtualMidi.get(), settings);
        manager = midi::MidiDeviceManager::getInstance();
        manager->familyId = 0x0144;
        // An ASSERT in SetUp ends only SetUp, and gtest then skips the test body.
        ASSERT_TRUE(manager->port.openInput(0));
        ASSERT_TRUE(manager->port.openOutput(0));
        port = &manager->port;
    }

    void TearDown() override
    {
        // The manager and its open port go first, while the instrument and the virtual MIDI system
        // still exist.
        delete midi::MidiDeviceManager::getInstance();
        instrument.reset();
        // A test that changes the scale needs no restore of its own, because the scale returns to
        // 1.0 here.
        midi::setProtocolTimeoutScaleForTesting(1.0);
    }

    void setFaults(SimulatedInstrumentFaults faults) { instrument->setFaults(faults); }

    // The log keeps arrival order, so element n is the instrument's n-th request of that kind.
    std::vector<SimulatedInstrument::LoggedRequest> requestsOf(SimulatedRequest kind) const
    {
        std::vector<SimulatedInstrument::LoggedRequest> found;
        for (const auto& request : instrument->getRequestLog())
            if (request.kind == kind)
                found.push_back(request);
        return found;
    }

    // The memory comes back as a copy, so it must be fetched again after an exchange to see the
    // new state.
    SimulatedInstrumentMemory memory() const { return instrument->getMemory(); }

    // Members are destroyed in reverse order, so the virtual MIDI system outlives the instrument
    // even without the explicit reset in TearDown.
    testsupport::ScopedVirtualMidi virtualMidi;
    std::unique_ptr<SimulatedInstrument> instrument;
    midi::MidiDeviceManager* manager = nullptr;
    CDWXMidi* port = nullptr;
};

// One fault, with the result expected from every receiver (requestResult) and from every
// transmitter (writeResult). A writeResult of 0 means writes still succeed under that fault.
struct FaultCase
{
    const char* name;
    SimulatedInstrumentFaults faults;
    int requestResult;
    int writeResult;
};

// gtest prints a parameter through this, so failures show the case name rather than raw bytes.
void PrintTo(const FaultCase& faultCase, std::ostream* out)
{
    *out << faultCase.name;
}

// Starts from default faults and applies a single setter. A captureless generic lambda converts to
// this function pointer.
SimulatedInstrumentFaults faultsWith(void (*set)(SimulatedInstrumentFaults&))
{
    SimulatedInstrumentFaults faults;
    set(faults);
    return faults;
}

// Shared by the RequestFault and WriteFault suites, so each fault is checked against both
// directions.
const FaultCase faultCases[] = {
    { "Silent", faultsWith([](auto& f) { f.silent = true; }), 3, 3 },
    { "Nak", faultsWith([](auto& f) { f.nak = true; }), 5, 6 },
    { "BrokenDump", faultsWith([](auto& f) { f.brokenDumps = true; }), 8, 0 },
    // A format error is never awaited: the exchange runs out of time.
    { "FormatError", faultsWith([](auto& f) { f.formatError = true; }), 3, 3 },
    // A dump of another number or slot is not the requested one.
    { "WrongNumber", faultsWith([](auto& f) { f.wrongNumbers = true; }), 3, 0 },
};
} // namespace

// ---- device inquiry ---------------------------------------------------------

TEST_F(InstrumentTask, InquiryLearnsTheInstrumentsChannel)
{
    DeviceInquiry inquiry(port);
    // The channel stays 0 until an inquiry succeeds.
    EXPECT_EQ(inquiry.channel, 0);
    EXPECT_EQ(inquiry.inquire(), 0);
    EXPECT_EQ(inquiry.channel, instrumentChannel);
    ASSERT_EQ(requestsOf(SimulatedRequest::deviceInquiry).size(), 1u);
    // This is the MIDI universal identity request addressed to all devices (7F).
    EXPECT_EQ(requestsOf(SimulatedRequest::deviceInquiry)[0].bytes, (Bytes { 0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7 }));
}

TEST_F(InstrumentTask, InquiryOutcomes)
{
    {
        // Each block replaces the faults of the one before. A failed inquiry leaves the channel at
        // 0 and returns 4 for an identity that does not match.
        setFaults(faultsWith([](auto& f) { f.wrongIdentity = true; }));
        DeviceInquiry inquiry(port);
        EXPECT_EQ(inquiry.inquire(), 4);
        EXPECT_EQ(inquiry.channel, 0);
    }
    {
        setFaults(faultsWith([](auto& f) { f.silent = true; }));
        DeviceInquiry inquiry(port);
        // With no answer at all the inquiry runs out of time and returns 3.
        EXPECT_EQ(inquiry.inquire(), 3);
        EXPECT_EQ(inquiry.channel, 0);
    }
    {
        // Another maker's identity with the right family bytes.
        setFaults(faultsWith([](auto& f) { f.silent = true; }));
        // The instrument stays silent, so the only reply the inquiry sees is this hand-made one
        // with its maker byte changed.
        auto reply = instrument->makeIdentityReply(false);
        reply[5] = 0x41;
        instrument->sendBytes(reply, { 0, 0, 20 });
        DeviceInquiry inquiry(port);
        EXPECT_EQ(inquiry.inquire(), 4);
        EXPECT_EQ(inquiry.channel, 0);
    }
    {
        // An identity reply one byte too long is no reply at all.
        setFaults(faultsWith([](auto& f) { f.silent = true; }));
        auto reply = instrument->makeIdentityReply(false);
        // The result is 3 rather than 4, so a reply of the wrong length is ignored and the inquiry
        // simply times out.
        reply.insert(reply.begin() + 10, 0x00);
        instrument->sendBytes(reply, { 0, 0, 20 });
        DeviceInquiry inquiry(port);
        EXPECT_EQ(inquiry.inquire(), 3);
    }
    {
        // Foreign traffic and real-time bytes inside a reply split into
        // small packets do not disturb it.
        SimulatedInstrumentFaults faults;
        // The reply comes in 3-byte pieces, with real-time bytes between them and unrelated
        // messages around them.
        faults.unsolicitedTraffic = true;
        faults.splitChunkSize = 3;
        faults.realTimeInsideSplits = true;
        setFaults(faults);
        DeviceInquiry inquiry(port);
        EXPECT_EQ(inquiry.inquire(), 0);
        EXPECT_EQ(inquiry.channel, instrumentChannel);
    }
}

// ---- receivers --------------------------------------------------------------

TEST_F(InstrumentTask, ProgramsArriveWithTheirImageAndHash)
{
    ProgramDataReceiver receiver(port, instrumentChannel);
    // Covers program 0, a middle number and 99, with the high number byte 0 in each case.
    for (int number : { 0, 37, 99 })
    {
        SCOPED_TRACE(number);
        ASSERT_EQ(receiver.requestProgramData(number), 0);
        const auto expected = memory().programs[(size_t) number];
        // The hash is the MD5 hex of the same 448 bytes. The dump fills only the image, so the
        // information fields stay empty.
        EXPECT_TRUE(sameBytes(receiver.programData.image, expected.data(), 448));
        EXPECT_EQ(receiver.programData.hash, data::md5Hex(expected.data(), 448));
        EXPECT_TRUE(receiver.programData.information.programmer.isEmpty());
        EXPECT_TRUE(receiver.programData.information.comment.isEmpty());
    }

    const auto requests = requestsOf(SimulatedRequest::programDumpRequest);
    ASSERT_EQ(requests.size(), 3u);
    // Byte 0x35 is 0x30 plus channel 5, 0x1C is the function, and 37 fits in the low number byte,
    // so the high byte is 0x00.
    EXPECT_EQ(requests[1].bytes, (Bytes { 0xF0, 0x42, 0x35, 0x00, 0x01, 0x44, 0x1C, 37, 0x00, 0xF7 }));
}

TEST_F(InstrumentTask, TuningsArriveWithTheirNotesAndHash)
{
    TuneScaleDataReceiver scaleReceiver(port, instrumentChannel);
    TuneOctDataReceiver octaveReceiver(port, instrumentChannel);
    // Each pass fetches both tuning kinds for the slot and compares them with a fresh memory
    // snapshot.
    for (int slot = 0; slot < 6; ++slot)
    {
        SCOPED_TRACE(slot);
        ASSERT_EQ(scaleReceiver.requestTuneScaleData(slot), 0);
        ASSERT_EQ(octaveReceiver.requestTuneOctData(slot), 0);
        const auto stored = memory();
        EXPECT_TRUE(sameBytes(scaleReceiver.tuneScaleData.getNoteBytes(), stored.userScales[(size_t) slot].data(), 384));
        EXPECT_EQ(scaleReceiver.tuneScaleData.hash, data::md5Hex(stored.userScales[(size_t) slot].data(), 384));
        EXPECT_TRUE(sameBytes(octaveReceiver.tuneOctData.getNoteBytes(), stored.userOctaves[(size_t) slot].data(), 36));
        EXPECT_EQ(octaveReceiver.tuneOctData.hash, data::md5Hex(stored.userOctaves[(size_t) slot].data(), 36));
    }
    // Tuning requests carry the slot in a single byte after the function: 0x14 for scales and 0x15
    // for octaves.
    EXPECT_EQ(requestsOf(SimulatedRequest::userScaleDumpRequest)[2].bytes,
              (Bytes { 0xF0, 0x42, 0x35, 0x00, 0x01, 0x44, 0x14, 0x02, 0xF7 }));
    EXPECT_EQ(requestsOf(SimulatedRequest::userOctaveDumpRequest)[5].bytes,
              (Bytes { 0xF0, 0x42, 0x35, 0x00, 0x01, 0x44, 0x15, 0x05, 0xF7 }));
}

class RequestFault : public InstrumentTask, public testing::WithParamInterface<FaultCase>
{
};

// Each receiver keeps the hash it had before, so a failed exchange never overwrites data it
// already held.
TEST_P(RequestFault, EveryReceiverGivesTheResultAndKeepsItsData)
{
    setFaults(GetParam().faults);
    const int expected = GetParam().requestResult;

    ProgramDataReceiver programs(port, instrumentChannel);
    const auto programHash = programs.programData.hash;
    EXPECT_EQ(programs.requestProgramData(12), expected);
    EXPECT_EQ(programs.programData.hash, programHash);

    TuneScaleDataReceiver scales(port, instrumentChannel);
    const auto scaleHash = scales.tuneScaleData.hash;
    EXPECT_EQ(scales.requestTuneScaleData(1), expected);
    EXPECT_EQ(scales.tuneScaleData.hash, scaleHash);

    TuneOctDataReceiver octaves(port, instrumentChannel);
    const auto octaveHash = octaves.tuneOctData.hash;
    EXPECT_EQ(octaves.requestTuneOctData(4), expected);
    EXPECT_EQ(octaves.tuneOctData.hash, octaveHash);
}

// The generator turns each FaultCase name into the test name.
INSTANTIATE_TEST_SUITE_P(Faults, RequestFault, testing::ValuesIn(faultCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A reply that comes after its request timed out, or comes twice, belongs to
// that request: it must not end up as the next program.
TEST_F(InstrumentTask, ALateDuplicateOfProgramNIsNotTakenForProgramNPlusOne)
{
    // Names are the number plus one in three digits, so the name check shows which program
    // actually landed.
    ProgramDataReceiver receiver(port, instrumentChannel);
    ASSERT_EQ(receiver.requestProgramData(20), 0);

    // A stray copy of program 20 arrives after the request for 21 went out
    // and before the instrument's answer (the cable keeps the order).
    instrument->sendBytes(programDumpFromInstrument(*instrument, 20), { 0, 0, 100 });
    // The stray copy carries number 20, so the receiver has to skip it and wait for the dump of
    // 21.
    ASSERT_EQ(receiver.requestProgramData(21), 0);

    const auto stored = memory();
    EXPECT_TRUE(sameBytes(receiver.programData.image, stored.programs[21].data(), 448));
    EXPECT_EQ(receiver.programData.getProgramName(), "Sim Prog 022");
}

TEST_F(InstrumentTask, ARetryAfterATimeOutThenTheNextProgramGetsTheRightOne)
{
    // The first answer comes after the 500 ms wait has run out.
    SimulatedInstrumentFaults faults;
    faults.replyDelayMilliseconds = 700;
    // Only the first reply is delayed, so the retry and the later requests get prompt answers. The
    // delayed answer for 40 must not be taken for 41 or 42.
    faults.faultyReplies = 1;
    setFaults(faults);

    ProgramDataReceiver receiver(port, instrumentChannel);
    EXPECT_EQ(receiver.requestProgramData(40), 3);
    ASSERT_EQ(receiver.requestProgramData(40), 0); // the retry
    EXPECT_EQ(receiver.programData.getProgramName(), "Sim Prog 041");
    ASSERT_EQ(receiver.requestProgramData(41), 0);
    EXPECT_EQ(receiver.programData.getProgramName(), "Sim Prog 042");
    ASSERT_EQ(receiver.requestProgramData(42), 0);
    EXPECT_EQ(receiver.programData.getProgramName(), "Sim Prog 043");
}

TEST_F(InstrumentTask, DuplicatedTuningRepliesStayWithTheirSlot)
{
    SimulatedInstrumentFaults faults;
    // Each reply comes twice, in 32-byte pieces with 2 ms gaps. A second copy of slot n must not
    // fill the request for slot n+1.
    faults.duplicateReplies = true;
    faults.splitChunkSize = 32;
    faults.splitGapMilliseconds = 2;
    setFaults(faults);

    TuneScaleDataReceiver receiver(port, instrumentChannel);
    for (int slot = 0; slot < 6; ++slot)
    {
        ASSERT_EQ(receiver.requestTuneScaleData(slot), 0) << slot;
        EXPECT_EQ(receiver.tuneScaleData.hash, data::md5Hex(memory().userScales[(size_t) slot].data(), 384)) << slot;
    }
}

// ---- transmitters -----------------------------------------------------------

TEST_F(InstrumentTask, StoredDumpsLandInTheirSlots)
{
    const auto program = patternProgram(3);
    ProgramDataTransmitter programs(port, instrumentChannel);
    EXPECT_EQ(programs.sendProgramData(57, program), 0);

    const auto scale = patternTuning<x58316_data::TuneScaleData>(9);
    TuneScaleDataTransmitter scales(port, instrumentChannel);
    EXPECT_EQ(scales.sendTuneScaleData(3, scale), 0);

    const auto octave = patternTuning<x58316_data::TuneOctData>(4);
    TuneOctDataTransmitter octaves(port, instrumentChannel);
    EXPECT_EQ(octaves.sendTuneOctData(5, octave), 0);

    const auto stored = memory();
    EXPECT_TRUE(sameBytes(stored.programs[57].data(), program.image, 448));
    // Program 56 still holds its initial image, so the write to 57 did not spill into its
    // neighbour.
    EXPECT_TRUE(sameBytes(stored.programs[56].data(), SimulatedInstrumentMemory::initialProgram(56).data(), 448));
    EXPECT_TRUE(sameBytes(stored.userScales[3].data(), scale.getNoteBytes(), 384));
    EXPECT_TRUE(sameBytes(stored.userOctaves[5].data(), octave.getNoteBytes(), 36));
    // 522 bytes are a 7-byte header, 2 number bytes, 512 packed bytes and F7.
    EXPECT_EQ(requestsOf(SimulatedRequest::programDump)[0].bytes.size(), 522u);
    EXPECT_EQ(requestsOf(SimulatedRequest::userScaleDump)[0].number, 3);
    EXPECT_EQ(requestsOf(SimulatedRequest::userOctaveDump)[0].number, 5);
}

TEST_F(InstrumentTask, CurrentDumpsLandInTheCurrentBuffers)
{
    const auto program = patternProgram(8);
    CurrentProgramTransmitter programs(port, instrumentChannel);
    EXPECT_EQ(programs.sendCurrentProgramData(program), 0);

    // Bit 7 of note bytes never goes out.
    auto scale = patternTuning<x58316_data::TuneScaleData>(1);
    // 0xC5 & 0x7F = 0x45, the value the instrument is expected to store.
    scale.getNoteBytes()[10] = 0xC5;
    CurrentTuneScaleTransmitter scales(port, instrumentChannel);
    EXPECT_EQ(scales.sendCurrentTuneScaleData(scale), 0);

    const auto octave = patternTuning<x58316_data::TuneOctData>(2);
    CurrentTuneOctTransmitter octaves(port, instrumentChannel);
    EXPECT_EQ(octaves.sendCurrentTuneOctData(octave), 0);

    const auto stored = memory();
    EXPECT_TRUE(sameBytes(stored.currentProgram.data(), program.image, 448));
    EXPECT_EQ(stored.currentUserScale[10], 0x45);
    EXPECT_TRUE(sameBytes(stored.currentUserScale.data() + 11, scale.getNoteBytes() + 11, 384 - 11));
    EXPECT_TRUE(sameBytes(stored.currentUserOctave.data(), octave.getNoteBytes(), 36));
    // 520 bytes are the 522 of a stored dump less the two number bytes.
    EXPECT_EQ(requestsOf(SimulatedRequest::currentProgramDump)[0].bytes.size(), 520u);
    EXPECT_EQ(requestsOf(SimulatedRequest::userScaleDump)[0].number, 0x7F);
    EXPECT_EQ(requestsOf(SimulatedRequest::userOctaveDump)[0].number, 0x7F);
    EXPECT_TRUE(sameBytes(stored.userScales[0].data(), SimulatedInstrumentMemory::initialUserScale(0).data(), 384));
}

class WriteFault : public InstrumentTask, public testing::WithParamInterface<FaultCase>
{
};

// Each of the six transmitters is a temporary, built and used for one write under the same fault.
TEST_P(WriteFault, EveryTransmitterGivesTheResult)
{
    setFaults(GetParam().faults);
    const int expected = GetParam().writeResult;
    const auto program = patternProgram(1);
    const auto scale = patternTuning<x58316_data::TuneScaleData>(1);
    const auto octave = patternTuning<x58316_data::TuneOctData>(1);

    EXPECT_EQ(ProgramDataTransmitter(port, instrumentChannel).sendProgramData(3, program), expected);
    EXPECT_EQ(TuneScaleDataTransmitter(port, instrumentChannel).sendTuneScaleData(3, scale), expected);
    EXPECT_EQ(TuneOctDataTransmitter(port, instrumentChannel).sendTuneOctData(3, octave), expected);
    EXPECT_EQ(CurrentProgramTransmitter(port, instrumentChannel).sendCurrentProgramData(program), expected);
    EXPECT_EQ(CurrentTuneScaleTransmitter(port, instrumentChannel).sendCurrentTuneScaleData(scale), expected);
    EXPECT_EQ(CurrentTuneOctTransmitter(port, instrumentChannel).sendCurrentTuneOctData(octave), expected);
}

INSTANTIATE_TEST_SUITE_P(Faults, WriteFault, testing::ValuesIn(faultCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A truncated dump of the instrument ends any exchange that awaits broken
// dumps, a write too.
TEST_F(InstrumentTask, ABrokenDumpDuringAWriteGivesEight)
{
    setFaults(faultsWith([](auto& f) { f.silent = true; }));
    auto broken = programDumpFromInstrument(*instrument, 0);
    // Cut to 300 bytes and then closed with F7. The instrument is silent, so this truncated dump
    // is the only thing the write sees.
    broken.resize(300);
    broken.push_back(0xF7);
    instrument->sendBytes(broken, { 0, 0, 20 });
    EXPECT_EQ(ProgramDataTransmitter(port, instrumentChannel).sendProgramData(0, patternProgram(0)), 8);
}

// A confirmation that arrived before the write went out (left over from an
// earlier exchange) does not confirm it.
TEST_F(InstrumentTask, AConfirmationLeftOverFromBeforeDoesNotConfirmAWrite)
{
    setFaults(faultsWith([](auto& f) { f.silent = true; }));
    ProgramDataTransmitter transmitter(port, instrumentChannel);
    instrument->sendBytes(closedHeader(*instrument, SimulatedInstrument::dataLoadCompletedFunction));
    // Waiting until idle makes sure the confirmation is delivered before the write goes out. It
    // therefore predates the write, and the write times out with 3.
    ASSERT_TRUE(virtualMidi->waitUntilIdle());
    EXPECT_EQ(transmitter.sendProgramData(0, patternProgram(0)), 3);
}

// Acknowledgements carry no number, so timing alone tells which dump one
// answers: what arrives while the dump is still going out (here 40 ms on the
// cable) answers an earlier dump. A refusal among it means that earlier dump
// was refused, which refuses the write.
TEST_F(InstrumentTask, WhatArrivesWhileTheDumpGoesOutDoesNotAnswerIt)
{
    midi::setProtocolTimeoutScaleForTesting(0.3);
    // The dump takes 40 ms to go out. Bytes sent at 5 ms therefore arrive during it, and bytes
    // sent at 100 ms arrive after it.
    virtualMidi->setSysexCompletionDelay(40);
    setFaults(faultsWith([](auto& f) { f.silent = true; }));
    const auto completed = closedHeader(*instrument, SimulatedInstrument::dataLoadCompletedFunction);
    const auto refused = closedHeader(*instrument, SimulatedInstrument::dataLoadErrorFunction);

    struct Case
    {
        const char* name;
        Bytes whileSending;
        Bytes afterwards;
        int expected;
    };
    const Case cases[] = {
        { "an old confirmation, then a refusal", completed, refused, 6 },
        { "an old confirmation, then nothing", completed, {}, 3 },
        { "an old refusal, then a confirmation", refused, completed, 6 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ProgramDataTransmitter transmitter(port, instrumentChannel);
        instrument->sendBytes(c.whileSending, { 0, 0, 5 });
        if (!c.afterwards.empty())
            instrument->sendBytes(c.afterwards, { 0, 0, 100 });
        EXPECT_EQ(transmitter.sendProgramData(0, patternProgram(0)), c.expected);
        // Waiting until idle between cases keeps one case's bytes from spilling into the next
        // transmitter.
        ASSERT_TRUE(virtualMidi->waitUntilIdle());
    }
}

// A duplicate of an older confirmation arriving together with the refusal of
// this dump does not hide the refusal.
TEST_F(InstrumentTask, ARefusalRightBehindAConfirmationWins)
{
    setFaults(faultsWith([](auto& f) { f.silent = true; }));
    auto both = closedHeader(*instrument, SimulatedInstrument::dataLoadCompletedFunction);
    const auto refused = closedHeader(*instrument, SimulatedInstrument::dataLoadErrorFunction);
    // The confirmation and the refusal go out in one send, so they arrive back to back.
    both.insert(both.end(), refused.begin(), refused.end());
    instrument->sendBytes(both, { 0, 0, 20 });
    EXPECT_EQ(ProgramDataTransmitter(port, instrumentChannel).sendProgramData(0, patternProgram(0)), 6);
}

// A refusal that arrives after a dump was confirmed refuses that dump after
// all: the next dump is not sent.
TEST_F(InstrumentTask, ARefusalAfterTheConfirmationKeepsTheNextDumpFromGoingOut)
{
    ProgramDataTransmitter transmitter(port, instrumentChannel);
    ASSERT_EQ(transmitter.sendProgramData(0, patternProgram(0)), 0);
    instrument->sendBytes(closedHeader(*instrument, SimulatedInstrument::dataLoadErrorFunction));
    ASSERT_TRUE(virtualMidi->waitUntilIdle());

    // The transmitter keeps the late refusal. The next send returns 6 and the log shows that only
    // dump 0 ever reached the instrument.
    EXPECT_EQ(transmitter.sendProgramData(1, patternProgram(1)), 6);
    ASSERT_TRUE(virtualMidi->waitUntilIdle());
    ASSERT_EQ(requestsOf(SimulatedRequest::programDump).size(), 1u);
    EXPECT_EQ(requestsOf(SimulatedRequest::programDump)[0].number, 0);
}

// The channel nibble of a reply is not examined: a confirmation on channel 5
// ends a write sent on channel 0.
TEST_F(InstrumentTask, AReplyOnAnotherChannelIsAccepted)
{
    instrument->sendBytes(closedHeader(*instrument, SimulatedInstrument::dataLoadCompletedFunction), { 0, 0, 20 });
    // A transmitter on channel 0 writes while the instrument listens on 5. The instrument logs the
    // write as otherChannel, whose byte 2 is 0x30 plus channel 0.
    EXPECT_EQ(ProgramDataTransmitter(port, 0).sendProgramData(0, patternProgram(0)), 0);
    ASSERT_EQ(requestsOf(SimulatedRequest::otherChannel).size(), 1u);
    EXPECT_EQ(requestsOf(SimulatedRequest::otherChannel)[0].bytes[2], 0x30);
}

TEST_F(InstrumentTask, TwoTasksAliveBothReceiveEveryReply)
{
    ProgramDataReceiver receiver(port, instrumentChannel);
    // The inquiry object only listens here and sends nothing, yet it still gets its own copy of
    // the program dump.
    DeviceInquiry bystander(port);
    ASSERT_EQ(receiver.requestProgramData(7), 0);

    // The copy keeps the number of the dump it came from, 7.
    const auto copy = bystander.waitForReply({ AnalyzedKind::ProgramDump }, 1000);
    EXPECT_EQ(copy.kind, AnalyzedKind::ProgramDump);
    EXPECT_EQ(copy.number, 7);
}

// ---- the real waits ---------------------------------------------------------

// With the protocol's own waits: a whole round of exchanges, and one
// inquiry that nobody answers, which gives up after its 3000 ms.
TEST_F(InstrumentTask, RealWaits)
{
    // The real waits are needed here because the test has to show that the unscaled 3000 ms
    // inquiry still gives up.
    midi::setProtocolTimeoutScaleForTesting(1.0);

    DeviceInquiry inquiry(port);
    ASSERT_EQ(inquiry.inquire(), 0);
    ProgramDataReceiver receiver(port, inquiry.channel);
    ASSERT_EQ(receiver.requestProgramData(99), 0);
    EXPECT_EQ(receiver.programData.getProgramName(), "Sim Prog 100");
    EXPECT_EQ(ProgramDataTransmitter(port, inquiry.channel).sendProgramData(98, receiver.programData), 0);
    EXPECT_EQ(TuneOctDataReceiver(port, inquiry.channel).requestTuneOctData(0), 0);
    // A default-constructed scale is sent as the current scale.
    EXPECT_EQ(CurrentTuneScaleTransmitter(port, inquiry.channel).sendCurrentTuneScaleData({}), 0);
    // Program 99 was read and written back as 98, so both slots now hold the same image.
    EXPECT_TRUE(sameBytes(memory().programs[98].data(), memory().programs[99].data(), 448));

    setFaults(faultsWith([](auto& f) { f.silent = true; }));
    EXPECT_EQ(DeviceInquiry(port).inquire(), 3);
}
