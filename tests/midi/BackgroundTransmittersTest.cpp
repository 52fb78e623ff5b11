/*
 * Drives MidiCommunicationManager's background transmitters against a simulated instrument
 * provided by testsupport::InstrumentBench. Tests queue a current program, scale or octave, then
 * read the instrument's request log and memory to see which dumps arrived and what they carried.
 * Helper functions build programs and tunings with distinct contents, and imageOf unpacks a
 * program image from a logged dump for comparison. The fixture requires the bench to have opened
 * the ports, and every test uses the manager's single instance. Fault settings and the protocol
 * time-out scale let tests make replies late or absent.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <thread>

#include "midi/MidiCommunicationManager.h"
#include "midi/MidiDeviceManager.h"
#include "midi/ProtocolTimeout.h"
#include "platform/midi/simulator/SimulatedInstrumentMemory.h"
#include "support/InstrumentBench.h"
#include "support/MessageLoop.h"

using platform::midi::SimulatedInstrumentFaults;
using platform::midi::SimulatedRequest;
using x58316_data::ProgramData;
using x58316_data::TuneOctData;
using x58316_data::TuneScaleData;
using x58316_midi::MidiCommunicationManager;

namespace
{
// The hash is updated after naming so that it matches the program's content.
ProgramData programNamed(const std::string& name)
{
    ProgramData program;
    program.setProgramName(name);
    program.updateHash();
    return program;
}

// Each note byte is (i * step + seed) masked to seven bits, e.g. seed 9, step 3, i = 50 gives 159
// & 0x7F = 31. The mask keeps every byte below 0x80.
TuneScaleData scaleWith(uint8_t seed, int step = 3)
{
    TuneScaleData scale;
    for (int i = 0; i < TuneScaleData::notesSize; ++i)
        scale.getNoteBytes()[i] = (uint8_t) ((i * step + seed) & 0x7F);
    scale.updateHash();
    return scale;
}

TuneOctData octaveWith(uint8_t seed, int step = 5)
{
    TuneOctData octave;
    for (int i = 0; i < TuneOctData::notesSize; ++i)
        octave.getNoteBytes()[i] = (uint8_t) ((i * step + seed) & 0x7F);
    octave.updateHash();
    return octave;
}

// The program image a logged current program dump carried.
std::vector<uint8_t> imageOf(const platform::midi::SimulatedInstrument::LoggedRequest& dump)
{
    // A logged message shorter than its 7 leading bytes plus 512 packed bytes gives an empty
    // image, which carries then rejects. Otherwise the 512 bytes after the first 7 are unpacked
    // from seven-bit form.
    if (dump.bytes.size() < 7 + 512)
        return {};
    return platform::midi::unpackSevenBit(dump.bytes.data() + 7, 512);
}

bool carries(const platform::midi::SimulatedInstrument::LoggedRequest& dump, const ProgramData& program)
{
    const auto image = imageOf(dump);
    // Both the size and the content must match, so a short or failed unpack never counts as the
    // program.
    return image.size() == (size_t) ProgramData::imageSize
           && std::memcmp(image.data(), program.image, image.size()) == 0;
}

class BackgroundTransmitters : public testing::Test
{
protected:
    // An assertion failing in SetUp skips the test body, so no test runs with closed ports.
    void SetUp() override { ASSERT_TRUE(bench.portsAreOpen()); }

    // Keeps the log order, so index 0 is the first request of that kind.
    std::vector<platform::midi::SimulatedInstrument::LoggedRequest> logged(SimulatedRequest kind)
    {
        std::vector<platform::midi::SimulatedInstrument::LoggedRequest> found;
        for (auto& entry : bench.getInstrument().getRequestLog())
            if (entry.kind == kind)
                found.push_back(entry);
        return found;
    }

    testsupport::InstrumentBench bench;
    MidiCommunicationManager* manager = MidiCommunicationManager::getInstance();
};
} // namespace

// With a 300 ms delay on one reply, the first inquiry is still unanswered when Programs 4 and 5
// are queued. Exactly four requests are expected: an inquiry and a dump for Program 3, then for
// Program 5, with Program 4 never sent.
TEST_F(BackgroundTransmitters, QuickSelectionsWhileOneIsSentSendTheFirstAndThenTheLast)
{
    // The first transmission's inquiry is answered late, so the other two
    // hand-overs come while it runs.
    SimulatedInstrumentFaults slow;
    slow.replyDelayMilliseconds = 300;
    slow.faultyReplies = 1;
    bench.getInstrument().setFaults(slow);

    const auto program3 = programNamed("Program 3");
    const auto program4 = programNamed("Program 4");
    const auto program5 = programNamed("Program 5");
    manager->queueCurrentProgram(program3);
    // The first transmission has begun.
    ASSERT_TRUE(bench.getInstrument().waitForRequests(1));
    manager->queueCurrentProgram(program4);
    manager->queueCurrentProgram(program5);

    // Inquiry and dump, twice.
    ASSERT_TRUE(bench.getInstrument().waitForRequests(4, 10000));
    // This pause lets any extra dump show up in the log before the dumps are counted.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const auto dumps = logged(SimulatedRequest::currentProgramDump);
    ASSERT_EQ(dumps.size(), 2u);
    EXPECT_TRUE(carries(dumps[0], program3));
    EXPECT_TRUE(carries(dumps[1], program5));
    const auto current = bench.getInstrument().getMemory().currentProgram;
    EXPECT_EQ(std::memcmp(current.data(), program5.image, ProgramData::imageSize), 0);
}

// After the ports are closed, none of the three queue calls may start a transmission. Once the
// ports reopen, only the later program is dumped, and no scale dump ever appears.
TEST_F(BackgroundTransmitters, NothingIsHandedOverBeforeThePortsAreOpen)
{
    auto* devices = midi::MidiDeviceManager::getInstance();
    devices->closePorts();
    manager->queueCurrentProgram(programNamed("Early"));
    manager->queueCurrentTuneScale(scaleWith(1));
    manager->queueCurrentTuneOct(octaveWith(2));
    // A transmission that can only run into its time-out would hold up the
    // next foreground operation, which stops the transmitters first.
    EXPECT_FALSE(manager->isTransmitting());

    ASSERT_TRUE(devices->openPorts());
    const auto later = programNamed("Later");
    manager->queueCurrentProgram(later);
    ASSERT_TRUE(bench.getInstrument().waitForRequests(2, 10000)); // inquiry and dump
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const auto dumps = logged(SimulatedRequest::currentProgramDump);
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_TRUE(carries(dumps[0], later));
    EXPECT_TRUE(logged(SimulatedRequest::userScaleDump).empty());
}

// Hand-overs made while suspended are dropped, not held back: after 300 ms of pumped messages the
// log is still empty. A hand-over made after resuming is sent normally.
TEST_F(BackgroundTransmitters, AHandOverWhileSuspendedIsNeverSent)
{
    manager->setSuspended(true);
    manager->queueCurrentProgram(programNamed("Dropped"));
    manager->queueCurrentTuneScale(scaleWith(1));
    manager->queueCurrentTuneOct(octaveWith(2));
    manager->setSuspended(false);

    testsupport::pumpMessages(300);
    EXPECT_TRUE(bench.getInstrument().getRequestLog().empty());

    // The next hand-over is sent again.
    const auto sent = programNamed("Sent");
    manager->queueCurrentProgram(sent);
    ASSERT_TRUE(bench.getInstrument().waitForRequests(2));
    ASSERT_TRUE(testsupport::pumpMessagesUntil([&] {
        return std::memcmp(bench.getInstrument().getMemory().currentProgram.data(), sent.image,
                           ProgramData::imageSize)
               == 0;
    }));
}

// The test expects each tuning to go out as one dump whose logged number is 0x7F, and expects the
// stored scales and octaves to compare equal before and after.
TEST_F(BackgroundTransmitters, TuningsGoToTheInstrumentsEditedTuningNeverToAStoredSlot)
{
    const auto before = bench.getInstrument().getMemory();
    auto scale = scaleWith(9);
    scale.information.programmer = "Not sent";
    const auto octave = octaveWith(4);
    manager->queueCurrentTuneScale(scale);
    manager->queueCurrentTuneOct(octave);

    ASSERT_TRUE(bench.getInstrument().waitForRequests(4, 10000));
    ASSERT_TRUE(testsupport::pumpMessagesUntil([&] {
        const auto memory = bench.getInstrument().getMemory();
        return std::memcmp(memory.currentUserScale.data(), scale.getNoteBytes(), TuneScaleData::notesSize) == 0
               && std::memcmp(memory.currentUserOctave.data(), octave.getNoteBytes(), TuneOctData::notesSize) == 0;
    }));
    const auto scaleDumps = logged(SimulatedRequest::userScaleDump);
    const auto octaveDumps = logged(SimulatedRequest::userOctaveDump);
    ASSERT_EQ(scaleDumps.size(), 1u);
    ASSERT_EQ(octaveDumps.size(), 1u);
    EXPECT_EQ(scaleDumps[0].number, 0x7F);
    EXPECT_EQ(octaveDumps[0].number, 0x7F);
    const auto after = bench.getInstrument().getMemory();
    EXPECT_TRUE(after.userScales == before.userScales);
    EXPECT_TRUE(after.userOctaves == before.userOctaves);
}

// A scale of 0.02 shortens every protocol wait, and the instrument stays silent for one reply.
// After 200 ms the log must still hold only the inquiry, so no dump followed the unanswered one.
TEST_F(BackgroundTransmitters, WithoutAnAnswerTheTransmissionEndsSilentlyAndTheNextOneIsSent)
{
    midi::setProtocolTimeoutScaleForTesting(0.02);
    SimulatedInstrumentFaults silent;
    silent.silent = true;
    silent.faultyReplies = 1;
    bench.getInstrument().setFaults(silent);

    manager->queueCurrentProgram(programNamed("Unanswered"));
    ASSERT_TRUE(bench.getInstrument().waitForRequests(1));
    // The inquiry runs out; nothing else is sent for it.
    testsupport::pumpMessages(200);
    EXPECT_EQ(bench.getInstrument().getRequestLog().size(), 1u);

    const auto next = programNamed("Next");
    manager->queueCurrentProgram(next);
    ASSERT_TRUE(testsupport::pumpMessagesUntil([&] {
        return std::memcmp(bench.getInstrument().getMemory().currentProgram.data(), next.image,
                           ProgramData::imageSize)
               == 0;
    }));
}

// Three hundred hand-overs of random kinds are made. Pauses above 1000 µs, about two thirds of
// draws from 0 to 3000, are slept, and stopTransmitters interrupts at i = 96, 193 and 290.
TEST_F(BackgroundTransmitters, AfterManyRandomHandOversTheLastOfEachKindArrives)
{
    std::mt19937 random(3);
    for (int i = 0; i < 300; ++i)
    {
        switch (std::uniform_int_distribution<int>(0, 2)(random))
        {
            case 0:
                manager->queueCurrentProgram(programNamed("Random " + std::to_string(i)));
                break;
            case 1:
                manager->queueCurrentTuneScale(scaleWith((uint8_t) i));
                break;
            default:
                manager->queueCurrentTuneOct(octaveWith((uint8_t) i));
                break;
        }
        const int pause = std::uniform_int_distribution<int>(0, 3000)(random);
        if (pause > 1000)
            std::this_thread::sleep_for(std::chrono::microseconds(pause));
        // Now and then a foreground operation stops the transmitters.
        if (i % 97 == 96)
            manager->stopTransmitters();
    }
    // The last of each kind, unlike any before, right after the burst.
    const auto lastProgram = programNamed("Last");
    // Steps 7 and 11 differ from the defaults 3 and 5 used in the burst, so these contents can be
    // told apart from any earlier hand-over.
    const auto lastScale = scaleWith(0, 7);
    const auto lastOctave = octaveWith(0, 11);
    manager->queueCurrentProgram(lastProgram);
    manager->queueCurrentTuneScale(lastScale);
    manager->queueCurrentTuneOct(lastOctave);

    // Up to 20000 ms is allowed for all three memories to match the last of their kind.
    EXPECT_TRUE(testsupport::pumpMessagesUntil(
        [&] {
            const auto memory = bench.getInstrument().getMemory();
            return std::memcmp(memory.currentProgram.data(), lastProgram.image, ProgramData::imageSize) == 0
                   && std::memcmp(memory.currentUserScale.data(), lastScale.getNoteBytes(), TuneScaleData::notesSize) == 0
                   && std::memcmp(memory.currentUserOctave.data(), lastOctave.getNoteBytes(), TuneOctData::notesSize) == 0;
        },
        20000));
}
