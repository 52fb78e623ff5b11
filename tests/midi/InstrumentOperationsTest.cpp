/*
 * Runs each receive and write operation on its own MidiCommunicationThread against the simulated
 * instrument, without the progress dialog. Each test checks the result code, the status and detail
 * texts, the library contents and the exact requests the instrument logged. Messages pass a relay
 * whose filter can count them, drop them so no reply comes, change the instrument's faults just
 * before it sees them, or request a cancel. SetUp scales the protocol waits to 0.02, and a test
 * that sets the scale again keeps its own value. The result codes checked are: 0 success, 1
 * cancel, 3 no answer, 4 another instrument, 5 refusal on receive, 6 refusal on write, 8 broken
 * message.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

#include "data/LibraryData.h"
#include "data/Md5Hash.h"
#include "midi/MidiCommunicationThread.h"
#include "midi/ProtocolTimeout.h"
#include "midi/ReceiveLibraryProcess.h"
#include "midi/ReceiveSelectedProgramProcess.h"
#include "midi/ReceiveTuneOctProcess.h"
#include "midi/ReceiveTuneScaleProcess.h"
#include "midi/TransmitTuneOctProcess.h"
#include "midi/TransmitTuneScaleProcess.h"
#include "midi/WriteLibraryProcess.h"
#include "midi/WriteSelectedProgramProcess.h"
#include "platform/midi/simulator/SimulatedInstrumentAttachment.h"
#include "support/InstrumentBench.h"
#include "ui/CDWXResource.h"

using platform::midi::SimulatedInstrumentFaults;
using platform::midi::SimulatedInstrumentMemory;
using platform::midi::SimulatedRequest;
using testsupport::InstrumentRelay;
using x58316_data::LibraryData;

namespace
{
// Function codes as InstrumentRelay::functionOf reports them. A request and the dump of the same
// data carry different codes.
constexpr int programDumpRequest = 0x1C;
constexpr int programDump = 0x4C;
constexpr int userScaleDumpRequest = 0x14;
constexpr int userOctaveDumpRequest = 0x15;
constexpr int userScaleDump = 0x44;
constexpr int userOctaveDump = 0x45;

juce::String text(const char* key)
{
    return CDWXResource::getString(key);
}

// Compares the first size bytes, so bytes must hold at least that many.
template <size_t size>
bool sameBytes(const uint8_t* bytes, const std::array<uint8_t, size>& expected)
{
    return std::memcmp(bytes, expected.data(), size) == 0;
}

template <size_t size>
juce::String hashOf(const std::array<uint8_t, size>& bytes)
{
    return data::md5Hex(bytes.data(), size);
}

// Counts what passes the relay, per function code and number, and lets a
// test act on a given request before the instrument sees it.
class RequestCounter
{
public:
    // Reads under the lock, since record may run from the relay's filter while the test thread
    // counts. A pair never seen gives 0.
    int count(int function, int number) const
    {
        const std::lock_guard<std::mutex> guard(lock);
        const auto found = counts.find({ function, number });
        return found == counts.end() ? 0 : found->second;
    }

    // Records the message; returns how many times it has been seen, this one
    // included (0 for anything but the instrument's messages).
    int record(const std::vector<uint8_t>& message)
    {
        const int function = InstrumentRelay::functionOf(message);
        if (function < 0)
            return 0;
        const std::lock_guard<std::mutex> guard(lock);
        // The key is (function, number), so a program dump request for 37 and a program dump for
        // 37 are counted apart. operator[] starts a new pair at 0, so its first sighting returns
        // 1.
        return ++counts[{ function, InstrumentRelay::numberOf(message) }];
    }

private:
    mutable std::mutex lock;
    std::map<std::pair<int, int>, int> counts;
};

// The operations run on their worker thread against the simulated
// instrument. Waits are shortened, except where a test restores them.
class InstrumentOperations : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(bench.portsAreOpen());
        midi::setProtocolTimeoutScaleForTesting(0.02);
    }

    int runOnWorker(midi::MidiCommunicationProcess& process)
    {
        // The thread object lives in this stack frame, so worker is cleared before the thread
        // object is destroyed. waitForEnd(-1) waits with no time limit.
        midi::MidiCommunicationThread thread(process);
        worker.store(&thread);
        EXPECT_TRUE(thread.start());
        EXPECT_TRUE(thread.waitForEnd(-1));
        worker.store(nullptr);
        return thread.getResult();
    }

    // As Cancel in the progress dialog does.
    void requestCancel()
    {
        // Called from relay filters. A null worker, as between operations, makes this do nothing.
        if (auto* thread = worker.load())
            thread->signalThreadShouldExit();
    }

    // Runs filter on every instrument message passing the relay, with the
    // number of times that function and number have been seen.
    void onRequest(std::function<bool(int function, int number, int seen)> filter)
    {
        // The filter's return value decides whether the message passes. Returning false drops it,
        // so the instrument never answers it; this is how the tests make a request time out.
        bench.getRelay().setFilter([this, filter](const std::vector<uint8_t>& message) {
            const int seen = requests.record(message);
            return filter(InstrumentRelay::functionOf(message), InstrumentRelay::numberOf(message), seen);
        });
    }

    // Makes the instrument answer the request about to reach it with the fault.
    void faultNextReply(SimulatedInstrumentFaults faults)
    {
        // faultyReplies = 1 limits the fault to a single reply, so a retry is answered normally
        // unless the filter faults it again.
        faults.faultyReplies = 1;
        bench.getInstrument().setFaults(faults);
    }

    static SimulatedInstrumentFaults nak()
    {
        SimulatedInstrumentFaults faults;
        faults.nak = true;
        return faults;
    }

    static SimulatedInstrumentFaults brokenDump()
    {
        SimulatedInstrumentFaults faults;
        faults.brokenDumps = true;
        return faults;
    }

    // Each received program must match the instrument's memory byte for byte and carry, as its
    // hash, the MD5 of those same bytes.
    void expectProgramsReceived(const LibraryData& library, int from, int to)
    {
        const auto memory = bench.getInstrument().getMemory();
        for (int n = from; n < to; ++n)
        {
            const auto& program = library.getProgramData(n);
            EXPECT_TRUE(sameBytes(program.image, memory.programs[(size_t) n])) << "program " << n;
            EXPECT_EQ(program.hash, hashOf(memory.programs[(size_t) n])) << "program " << n;
        }
    }

    void expectProgramsUntouched(const LibraryData& library, int from, int to)
    {
        // A default ProgramData is the reference for a program the process left alone.
        const x58316_data::ProgramData untouched;
        for (int n = from; n < to; ++n)
            EXPECT_EQ(std::memcmp(library.getProgramData(n).image, untouched.image, sizeof untouched.image), 0)
                << "program " << n;
    }

    // Before the bench, whose relay filter may use them until it goes.
    RequestCounter requests;
    // Atomic because requestCancel reads it from a relay filter while runOnWorker sets and clears
    // it.
    std::atomic<midi::MidiCommunicationThread*> worker { nullptr };
    testsupport::InstrumentBench bench;
};
} // namespace

TEST_F(InstrumentOperations, ReceivingTheLibraryInSmallPacketsOnAnotherChannelGetsTheInstrumentsWholeMemory)
{
    // With the protocol's real waits.
    midi::setProtocolTimeoutScaleForTesting(1.0);
    SimulatedInstrumentFaults split;
    // The instrument's messages arrive in 5-byte chunks, with realTimeInsideSplits also set, so
    // the receive has to reassemble dumps from pieces under the real waits.
    split.splitChunkSize = 5;
    split.realTimeInsideSplits = true;
    bench.getInstrument().setFaults(split);

    LibraryData library;
    // Texts set beforehand show which parts a receive replaces: program texts are cleared, while
    // tuning comments are kept.
    for (int n = 0; n < LibraryData::numPrograms; ++n)
        library.getProgramData(n).information.programmer = "Earlier programmer";
    for (int slot = 0; slot < LibraryData::numTuneScales; ++slot)
        library.getTuneScaleData(slot).information.comment = "Scale text stays";
    for (int slot = 0; slot < LibraryData::numTuneOcts; ++slot)
        library.getTuneOctData(slot).information.comment = "Octave text stays";

    x58316_midi::ReceiveLibraryProcess process(&library);
    EXPECT_EQ(runOnWorker(process), 0);

    const auto memory = bench.getInstrument().getMemory();
    expectProgramsReceived(library, 0, LibraryData::numPrograms);
    for (int n = 0; n < LibraryData::numPrograms; ++n)
    {
        EXPECT_EQ(library.getProgramData(n).information.programmer, "") << "received programs carry no texts";
        EXPECT_EQ(library.getProgramData(n).information.comment, "");
    }
    // Slots 0 to 5 are checked for both scales and octaves, the six of each that appear in the
    // request log.
    for (int slot = 0; slot < 6; ++slot)
    {
        const auto& scale = library.getTuneScaleData(slot);
        EXPECT_TRUE(sameBytes(scale.getNoteBytes(), memory.userScales[(size_t) slot])) << "user scale " << slot;
        EXPECT_EQ(scale.hash, hashOf(memory.userScales[(size_t) slot]));
        EXPECT_EQ(scale.information.comment, "Scale text stays");
        const auto& octave = library.getTuneOctData(slot);
        EXPECT_TRUE(sameBytes(octave.getNoteBytes(), memory.userOctaves[(size_t) slot])) << "user octave " << slot;
        EXPECT_EQ(octave.hash, hashOf(memory.userOctaves[(size_t) slot]));
        EXPECT_EQ(octave.information.comment, "Octave text stays");
    }

    EXPECT_EQ(process.getProgress(), 1.0f);
    EXPECT_EQ(process.getStatus(), text("CommunicationProcessReceiveLibrary"));
    EXPECT_TRUE(process.getStatus().isNotEmpty());
    EXPECT_EQ(process.getDetail(), "");

    // One inquiry, then every element once, in order.
    const auto log = bench.getInstrument().getRequestLog();
    // 113 = 1 inquiry + 100 program requests + 6 user scale requests + 6 user octave requests, at
    // indices 0, 1 to 100, 101 to 106 and 107 to 112.
    ASSERT_EQ(log.size(), 113u);
    EXPECT_EQ(log[0].kind, SimulatedRequest::deviceInquiry);
    for (int n = 0; n < 100; ++n)
        EXPECT_TRUE(log[(size_t) (1 + n)].kind == SimulatedRequest::programDumpRequest && log[(size_t) (1 + n)].number == n);
    for (int slot = 0; slot < 6; ++slot)
    {
        EXPECT_TRUE(log[(size_t) (101 + slot)].kind == SimulatedRequest::userScaleDumpRequest);
        EXPECT_EQ(log[(size_t) (101 + slot)].number, slot);
        EXPECT_TRUE(log[(size_t) (107 + slot)].kind == SimulatedRequest::userOctaveDumpRequest);
        EXPECT_EQ(log[(size_t) (107 + slot)].number, slot);
    }
}

TEST_F(InstrumentOperations, AProgramThatFailsIsRequestedAgainAndEachProgramHasItsOwnBudget)
{
    // Program 37 times out twice, program 38 five times; both then arrive.
    onRequest([](int function, int number, int seen) {
        if (function != programDumpRequest)
            return true;
        // seen includes the current request, so seen <= 2 drops the first two requests for 37 and
        // lets the third through; for 38, the sixth gets through.
        return !((number == 37 && seen <= 2) || (number == 38 && seen <= 5));
    });

    LibraryData library;
    x58316_midi::ReceiveLibraryProcess process(&library);
    EXPECT_EQ(runOnWorker(process), 0);
    // Three requests for 37 and six for 38: 38's five failures are still allowed after 37's two,
    // so the retry limit counts per program. Program 39 succeeds at its first request.
    EXPECT_EQ(requests.count(programDumpRequest, 37), 3);
    EXPECT_EQ(requests.count(programDumpRequest, 38), 6);
    EXPECT_EQ(requests.count(programDumpRequest, 39), 1);
    expectProgramsReceived(library, 0, LibraryData::numPrograms);
}

TEST_F(InstrumentOperations, SixFailuresOfAProgramEndTheReceiveWithThatFailureKeepingTheEarlierPrograms)
{
    // Every request for 37 gets a refusal, so six requests use up the whole budget. The sixth
    // refusal ends the receive with 5, and program 38 is never requested.
    onRequest([this](int function, int number, int) {
        if (function == programDumpRequest && number == 37)
            faultNextReply(nak());
        return true;
    });

    LibraryData library;
    x58316_midi::ReceiveLibraryProcess process(&library);
    EXPECT_EQ(runOnWorker(process), 5);
    EXPECT_EQ(requests.count(programDumpRequest, 37), 6);
    EXPECT_EQ(requests.count(programDumpRequest, 38), 0);
    EXPECT_EQ(process.getStatus(), text("MidiCommunicationErrorReceiveNakOnReceive"));
    EXPECT_EQ(process.getDetail(), text("MidiCommunicationErrorReceiveNakOnReceiveDetail"));
    // Programs 0 to 36, received before the failure, stay in the library; programs from 37 on keep
    // their default images.
    expectProgramsReceived(library, 0, 37);
    expectProgramsUntouched(library, 37, LibraryData::numPrograms);
}

TEST_F(InstrumentOperations, AUserScaleThatFailsFourTimesEndsTheReceiveAfterAllPrograms)
{
    // Every request for user scale 2 gets a broken dump. The receive gives up after four requests,
    // fewer than the six a program gets, and by then all 100 programs are in.
    onRequest([this](int function, int number, int) {
        if (function == userScaleDumpRequest && number == 2)
            faultNextReply(brokenDump());
        return true;
    });

    LibraryData library;
    x58316_midi::ReceiveLibraryProcess process(&library);
    EXPECT_EQ(runOnWorker(process), 8);
    EXPECT_EQ(requests.count(userScaleDumpRequest, 2), 4);
    EXPECT_EQ(requests.count(userScaleDumpRequest, 3), 0);
    EXPECT_EQ(requests.count(userOctaveDumpRequest, 0), 0);
    EXPECT_EQ(process.getStatus(), text("MidiCommunicationErrorMessageBroken"));
    EXPECT_EQ(process.getDetail(), text("MidiCommunicationErrorMessageBrokenDetail"));
    expectProgramsReceived(library, 0, LibraryData::numPrograms);
}

TEST_F(InstrumentOperations, ANoAnswerOrAnotherInstrumentEndsEveryOperationAtTheInquiry)
{
    struct Case
    {
        const char* name;
        SimulatedInstrumentFaults faults;
        int result;
        const char* statusKey;
        const char* detailKey;
    };
    SimulatedInstrumentFaults silent;
    silent.silent = true;
    SimulatedInstrumentFaults wrongIdentity;
    wrongIdentity.wrongIdentity = true;
    const Case cases[] = {
        { "no answer", silent, 3, "MidiCommunicationErrorTimeout", "MidiCommunicationErrorTimeoutDetail" },
        { "another instrument", wrongIdentity, 4, "MidiCommunicationErrorTargetDevice",
          "MidiCommunicationErrorTargetDeviceDetail" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case resets the faults and the log, so the log holds only that case's requests.
        bench.getInstrument().setFaults(c.faults);
        bench.getInstrument().clearRequestLog();
        LibraryData library;
        x58316_midi::WriteLibraryProcess process(&library);
        EXPECT_EQ(runOnWorker(process), c.result);
        EXPECT_EQ(process.getStatus(), text(c.statusKey));
        EXPECT_EQ(process.getDetail(), text(c.detailKey));
        // The write ends at the failed inquiry before any dump, whether the instrument is silent
        // or answers as another device.
        EXPECT_EQ(bench.getInstrument().getRequestLog().size(), 1u) << "nothing but the inquiry";
    }
}

TEST_F(InstrumentOperations, AWriteStopsAtTheFirstRefusal)
{
    // Program dump 10 is refused; dumps 0 to 9 have been accepted by then.
    onRequest([this](int function, int number, int) {
        if (function == programDump && number == 10)
            faultNextReply(nak());
        return true;
    });

    // Programs the instrument does not hold yet.
    LibraryData library;
    for (int n = 0; n < LibraryData::numPrograms; ++n)
    {
        library.getProgramData(n).setProgramName("Written " + std::to_string(n));
        library.getProgramData(n).updateHash();
    }

    x58316_midi::WriteLibraryProcess process(&library);
    EXPECT_EQ(runOnWorker(process), 6);
    EXPECT_EQ(process.getStatus(), text("MidiCommunicationErrorReceiveNakOnWrite"));
    EXPECT_EQ(process.getDetail(), text("MidiCommunicationErrorReceiveNakOnWriteDetail"));

    const auto log = bench.getInstrument().getRequestLog();
    ASSERT_FALSE(log.empty());
    // The refused dump is the last request logged, so neither a retry nor a later dump follows a
    // refusal on write.
    EXPECT_TRUE(log.back().kind == SimulatedRequest::programDump && log.back().number == 10) << "nothing after the refusal";
    const auto memory = bench.getInstrument().getMemory();
    for (int n = 0; n < 10; ++n)
        EXPECT_TRUE(sameBytes(library.getProgramData(n).image, memory.programs[(size_t) n])) << "program " << n;
    for (int n = 10; n < LibraryData::numPrograms; ++n)
        EXPECT_TRUE(memory.programs[(size_t) n] == SimulatedInstrumentMemory::initialProgram(n)) << "program " << n;
}

TEST_F(InstrumentOperations, CancelEndsTheOperationAtItsNextCheckWithTheCanceledText)
{
    struct Case
    {
        const char* name;
        bool write;
        int cancelAtFunction, cancelAtNumber;
        int firstUnsentFunction, firstUnsentNumber;
    };
    const Case cases[] = {
        { "receive, during the programs", false, programDumpRequest, 20, programDumpRequest, 21 },
        { "receive, during the user scales", false, userScaleDumpRequest, 2, userScaleDumpRequest, 3 },
        { "receive, during the user octaves", false, userOctaveDumpRequest, 3, userOctaveDumpRequest, 4 },
        { "write, during the programs", true, programDump, 10, programDump, 11 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        RequestCounter seen;
        // Records every message and requests a cancel as the chosen message passes. Returning true
        // lets that message itself through, so it is counted once.
        bench.getRelay().setFilter([&](const std::vector<uint8_t>& message) {
            seen.record(message);
            if (InstrumentRelay::functionOf(message) == c.cancelAtFunction
                && InstrumentRelay::numberOf(message) == c.cancelAtNumber)
                requestCancel();
            return true;
        });

        LibraryData library;
        std::unique_ptr<midi::MidiCommunicationProcess> process;
        if (c.write)
            process = std::make_unique<x58316_midi::WriteLibraryProcess>(&library);
        else
            process = std::make_unique<x58316_midi::ReceiveLibraryProcess>(&library);
        process->setDetail("Detail before");

        EXPECT_EQ(runOnWorker(*process), 1);
        EXPECT_EQ(process->getStatus(), text("MidiCommunicationCanceled"));
        // The message at which the cancel was requested goes out once and the next one never does,
        // so the cancel takes effect before the following send.
        EXPECT_EQ(seen.count(c.cancelAtFunction, c.cancelAtNumber), 1);
        EXPECT_EQ(seen.count(c.firstUnsentFunction, c.firstUnsentNumber), 0) << "no further message is sent";
        if (!c.write)
            expectProgramsReceived(library, 0, c.cancelAtFunction == programDumpRequest ? 21 : 100);
        // Cleared at the end of each case because the filter refers to this iteration's seen and
        // c, which go out of scope.
        bench.getRelay().setFilter(nullptr);
    }
}

TEST_F(InstrumentOperations, SelectedProgramsAreReceivedAndWrittenByTheirNumbersOnly)
{
    std::atomic<float> progressAtSecondRequest { -1.0f };
    // Published atomically so the filter can read the receive's progress from the relay side. It
    // is cleared once the receive has ended.
    std::atomic<x58316_midi::ReceiveSelectedProgramProcess*> receiving { nullptr };
    onRequest([&](int function, int number, int) {
        if (auto* process = receiving.load(); function == programDumpRequest && number == 9 && process != nullptr)
            progressAtSecondRequest = process->getProgress();
        return true;
    });

    LibraryData library;
    x58316_midi::ReceiveSelectedProgramProcess receive({ 5, 9 }, &library);
    receiving = &receive;
    EXPECT_EQ(runOnWorker(receive), 0);
    receiving = nullptr;

    auto log = bench.getInstrument().getRequestLog();
    // Three requests: the inquiry, then the two selected numbers in the order given.
    ASSERT_EQ(log.size(), 3u);
    EXPECT_TRUE(log[1].kind == SimulatedRequest::programDumpRequest && log[1].number == 5);
    EXPECT_TRUE(log[2].kind == SimulatedRequest::programDumpRequest && log[2].number == 9);
    expectProgramsReceived(library, 5, 6);
    expectProgramsReceived(library, 9, 10);
    expectProgramsUntouched(library, 0, 5);
    expectProgramsUntouched(library, 6, 9);
    expectProgramsUntouched(library, 10, 100);
    // Progress reads 0 while number 9, the second of two, is being requested, and 0.5 once the
    // receive has ended.
    EXPECT_EQ(progressAtSecondRequest.load(), 0.0f);
    EXPECT_EQ(receive.getProgress(), 0.5f);

    bench.getInstrument().clearRequestLog();
    LibraryData toWrite;
    toWrite.getProgramData(3).setProgramName("Third");
    toWrite.getProgramData(7).setProgramName("Seventh");
    x58316_midi::WriteSelectedProgramProcess write({ 3, 7 }, &toWrite);
    EXPECT_EQ(runOnWorker(write), 0);
    const auto memory = bench.getInstrument().getMemory();
    for (int n = 0; n < 100; ++n)
    {
        // Only programs 3 and 7 change on the instrument; every other program keeps its initial
        // contents.
        if (n == 3 || n == 7)
            EXPECT_TRUE(sameBytes(toWrite.getProgramData(n).image, memory.programs[(size_t) n])) << n;
        else
            EXPECT_TRUE(memory.programs[(size_t) n] == SimulatedInstrumentMemory::initialProgram(n)) << n;
    }
}

TEST_F(InstrumentOperations, OneUserScaleOrOctaveIsReceivedOrWrittenInItsSlot)
{
    const auto memory = bench.getInstrument().getMemory();

    x58316_data::TuneScaleData scale;
    scale.information.programmer = "Kept";
    // Receives user scale 3 into scale. The programmer text set beforehand must survive, because
    // the receive replaces only the notes and the hash.
    x58316_midi::ReceiveTuneScaleProcess receiveScale(3, &scale);
    EXPECT_EQ(runOnWorker(receiveScale), 0);
    EXPECT_TRUE(sameBytes(scale.getNoteBytes(), memory.userScales[3]));
    EXPECT_EQ(scale.hash, hashOf(memory.userScales[3]));
    EXPECT_EQ(scale.information.programmer, "Kept");
    EXPECT_EQ(receiveScale.getProgress(), 0.0f);

    x58316_data::TuneOctData octave;
    x58316_midi::ReceiveTuneOctProcess receiveOctave(4, &octave);
    EXPECT_EQ(runOnWorker(receiveOctave), 0);
    EXPECT_TRUE(sameBytes(octave.getNoteBytes(), memory.userOctaves[4]));
    EXPECT_EQ(octave.hash, hashOf(memory.userOctaves[4]));

    // Written back into other slots.
    x58316_midi::TransmitTuneScaleProcess writeScale(1, &scale);
    EXPECT_EQ(runOnWorker(writeScale), 0);
    x58316_midi::TransmitTuneOctProcess writeOctave(5, &octave);
    EXPECT_EQ(runOnWorker(writeOctave), 0);
    const auto written = bench.getInstrument().getMemory();
    EXPECT_TRUE(written.userScales[1] == memory.userScales[3]);
    EXPECT_TRUE(written.userOctaves[5] == memory.userOctaves[4]);
    EXPECT_TRUE(written.userScales[0] == memory.userScales[0]);
    EXPECT_TRUE(written.userOctaves[4] == memory.userOctaves[4]);

    // A refused write of a tuning ends with its code.
    onRequest([this](int function, int, int) {
        if (function == userScaleDump)
            faultNextReply(nak());
        return true;
    });
    x58316_midi::TransmitTuneScaleProcess refused(2, &scale);
    EXPECT_EQ(runOnWorker(refused), 6);
    EXPECT_EQ(refused.getStatus(), text("MidiCommunicationErrorReceiveNakOnWrite"));
}

// Acknowledgements carry no number. This instrument hears a dump 20 ms after
// it starts going out and repeats every verdict 10 ms after the first, so
// the repeat of one verdict reaches the application while the next dump is
// still on its way. A refused dump still ends the write with the refusal,
// and no dump follows the refused one.
TEST_F(InstrumentOperations, RepeatedAcknowledgementsNeitherHideARefusalNorLetADumpFollowIt)
{
    // Protocol waits run at 0.2 of their real length, and sysex messages complete 20 ms after they
    // start going out, giving the timing described above.
    midi::setProtocolTimeoutScaleForTesting(0.2);
    constexpr int cableMilliseconds = 20;
    bench.getSystem().setSysexCompletionDelay(cableMilliseconds);
    SimulatedInstrumentFaults repeating;
    repeating.replyDelayMilliseconds = cableMilliseconds;
    repeating.acknowledgementRepeatMilliseconds = 10;
    auto refusing = repeating;
    refusing.nak = true;

    using Make = std::function<std::unique_ptr<midi::MidiCommunicationProcess>(const LibraryData&)>;
    auto selected = [](std::vector<int> numbers) -> Make {
        return [numbers](const LibraryData& library) {
            return std::make_unique<x58316_midi::WriteSelectedProgramProcess>(numbers, &library);
        };
    };
    struct Case
    {
        const char* name;
        Make make;
        SimulatedRequest refusedKind;
        int refusedNumber; // -1: nothing refused
        int expected;
    };
    // The refusal falls in mid-write, on the last selected program, or on user octave 5 (the
    // library write's last dump). The last case refuses nothing and expects success with five
    // dumps.
    const Case cases[] = {
        { "program 2 of 0-3 refused", selected({ 0, 1, 2, 3 }), SimulatedRequest::programDump, 2, 6 },
        { "the last selected program refused", selected({ 0, 1, 2 }), SimulatedRequest::programDump, 2, 6 },
        { "the last user octave of the library refused",
          [](const LibraryData& library) { return std::make_unique<x58316_midi::WriteLibraryProcess>(&library); },
          SimulatedRequest::userOctaveDump, 5, 6 },
        { "nothing refused", selected({ 0, 1, 2, 3, 4 }), SimulatedRequest::programDump, -1, 0 },
    };

    const auto isDump = [](SimulatedRequest kind) {
        return kind == SimulatedRequest::programDump || kind == SimulatedRequest::userScaleDump
               || kind == SimulatedRequest::userOctaveDump;
    };
    // Maps function codes back to logged kinds. unknown matches no case's refusedKind, so any
    // other message gets the repeating faults.
    const auto kindOf = [](int function) {
        switch (function)
        {
            case programDump: return SimulatedRequest::programDump;
            case userScaleDump: return SimulatedRequest::userScaleDump;
            case userOctaveDump: return SimulatedRequest::userOctaveDump;
            default: return SimulatedRequest::unknown;
        }
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        bench.getInstrument().clearRequestLog();
        // Sets the faults for each message just before the instrument sees it: refusing for the
        // one dump the case refuses, repeating for everything else.
        onRequest([&](int function, int number, int) {
            const bool refuse = kindOf(function) == c.refusedKind && number == c.refusedNumber;
            bench.getInstrument().setFaults(refuse ? refusing : repeating);
            return true;
        });

        const LibraryData library;
        auto process = c.make(library);
        EXPECT_EQ(runOnWorker(*process), c.expected);
        // Waits for the late repeats to finish so that they do not reach the next case.
        ASSERT_TRUE(bench.getSystem().waitUntilIdle());

        std::vector<std::pair<int, int>> dumps; // kind, number
        for (const auto& entry : bench.getInstrument().getRequestLog())
            if (isDump(entry.kind))
                dumps.emplace_back((int) entry.kind, entry.number);
        ASSERT_FALSE(dumps.empty());
        if (c.refusedNumber >= 0)
            EXPECT_EQ(dumps.back(), std::make_pair((int) c.refusedKind, c.refusedNumber)) << "nothing after the refusal";
        else
            EXPECT_EQ(dumps.size(), 5u);
        // Sorting places any dump sent twice next to its copy, so when adjacent_find finds
        // nothing, every (kind, number) went out once.
        auto sorted = dumps;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "every dump goes out once";
    }
}

namespace
{
// A write of each kind against the library, and the dump it ends with.
struct WriteKind
{
    const char* name;
    std::function<std::unique_ptr<midi::MidiCommunicationProcess>(const LibraryData&)> make;
    int lastDumpFunction, lastDumpNumber;
    size_t numDumps;
};

// Write All ends with user octave 5 after 112 dumps (100 programs, 6 scales, 6 octaves). The
// selected-program write ends with program 7 after two dumps, and each single-tuning write sends
// one dump.
std::vector<WriteKind> everyKindOfWrite()
{
    return {
        { "Write All",
          [](const LibraryData& library) { return std::make_unique<x58316_midi::WriteLibraryProcess>(&library); },
          userOctaveDump, 5, 112 },
        { "written programs",
          [](const LibraryData& library) {
              return std::make_unique<x58316_midi::WriteSelectedProgramProcess>(std::vector<int> { 3, 7 }, &library);
          },
          programDump, 7, 2 },
        { "a written user scale",
          [](const LibraryData& library) {
              return std::make_unique<x58316_midi::TransmitTuneScaleProcess>(2, &library.getTuneScaleData(2));
          },
          userScaleDump, 2, 1 },
        { "a written user octave",
          [](const LibraryData& library) {
              return std::make_unique<x58316_midi::TransmitTuneOctProcess>(4, &library.getTuneOctData(4));
          },
          userOctaveDump, 4, 1 },
    };
}

std::vector<uint8_t> confirmation(const platform::midi::SimulatedInstrument& instrument)
{
    // Builds an instrument header with the data-load-completed function, closed by 0xF7; the tests
    // send it as a confirmation.
    auto message = instrument.makeHeader(platform::midi::SimulatedInstrument::dataLoadCompletedFunction);
    message.push_back(0xF7);
    return message;
}

size_t countDumps(const std::vector<platform::midi::SimulatedInstrument::LoggedRequest>& log)
{
    // Counts dumps of the three kinds and ignores the inquiry and every other logged request.
    return (size_t) std::count_if(log.begin(), log.end(), [](const auto& entry) {
        return entry.kind == SimulatedRequest::programDump || entry.kind == SimulatedRequest::userScaleDump
               || entry.kind == SimulatedRequest::userOctaveDump;
    });
}
} // namespace

// The last dump's answer is a refusal that comes 40 ms late; a confirmation
// left over from an earlier dump arrives once the last dump has gone out and
// before the refusal. The write waits for its last confirmation to stand
// (100 ms with these waits) and so ends with the refusal.
TEST_F(InstrumentOperations, ARefusalBehindAStaleConfirmationEndsEveryKindOfWrite)
{
    midi::setProtocolTimeoutScaleForTesting(0.2);
    for (const auto& kind : everyKindOfWrite())
    {
        SCOPED_TRACE(kind.name);
        SimulatedInstrumentFaults refusingLast;
        refusingLast.refusedDumpFunction = kind.lastDumpFunction;
        refusingLast.refusedDumpNumber = kind.lastDumpNumber;
        refusingLast.refusalDelayMilliseconds = 40;
        bench.getInstrument().setFaults(refusingLast);
        bench.getInstrument().clearRequestLog();
        // As the last dump passes the relay, a confirmation is sent from the instrument side
        // before the instrument has seen that dump, so it reaches the application ahead of the
        // delayed refusal.
        bench.getRelay().setFilter([&](const std::vector<uint8_t>& message) {
            if (InstrumentRelay::functionOf(message) == kind.lastDumpFunction
                && InstrumentRelay::numberOf(message) == kind.lastDumpNumber)
                bench.getInstrument().sendBytes(confirmation(bench.getInstrument()));
            return true;
        });

        const LibraryData library;
        auto process = kind.make(library);
        // Every kind ends with 6 and the refusal texts, even though a confirmation arrived first.
        EXPECT_EQ(runOnWorker(*process), 6);
        EXPECT_EQ(process->getStatus(), text("MidiCommunicationErrorReceiveNakOnWrite"));
        EXPECT_EQ(process->getDetail(), text("MidiCommunicationErrorReceiveNakOnWriteDetail"));
        EXPECT_EQ(countDumps(bench.getInstrument().getRequestLog()), kind.numDumps) << "every dump went out";

        // The filter refers to this iteration's kind, so it is cleared before the next kind.
        // waitUntilIdle lets the delayed refusal go out before the next kind starts.
        bench.getRelay().setFilter(nullptr);
        ASSERT_TRUE(bench.getSystem().waitUntilIdle());
    }
}

// The simulator's "repeated-acks-refuse-last" aimed at the last of two
// written programs, write after write: every verdict repeated 20 ms late, the
// last dump refused 40 ms after it arrives, behind the repeat of the
// confirmation of the first, which comes once the last dump has gone out
// (without the wait for the last confirmation to stand, that repeat passes
// for the last dump's answer every time). The protocol keeps its real waits:
// the refusal then comes some 450 ms before the last confirmation has stood,
// a margin no busy machine closes, where shortened waits left only 60 ms.
TEST_F(InstrumentOperations, AHundredWritesInARowAllEndWithTheLastDumpsRefusal)
{
    midi::setProtocolTimeoutScaleForTesting(1.0);
    // Parses the named fault set, then narrows it: repeats come 20 ms late, and a refusal comes 40
    // ms late for program dump 99, the last of the two programs written.
    auto faults = platform::midi::parseSimulatedInstrumentFaults("repeated-acks-refuse-last");
    faults.acknowledgementRepeatMilliseconds = 20;
    faults.refusalDelayMilliseconds = 40;
    faults.refusedDumpFunction = programDump;
    faults.refusedDumpNumber = 99;
    bench.getInstrument().setFaults(faults);

    const LibraryData library;
    int refused = 0;
    for (int write = 0; write < 100; ++write)
    {
        bench.getInstrument().clearRequestLog();
        x58316_midi::WriteSelectedProgramProcess process({ 98, 99 }, &library);
        const int result = runOnWorker(process);
        EXPECT_EQ(result, 6) << "write " << write;
        // refused counts the writes that ended in refusal, so the final check reports how many of
        // the 100 did.
        refused += result == 6 ? 1 : 0;
        EXPECT_EQ(countDumps(bench.getInstrument().getRequestLog()), 2u) << "write " << write;
        // The refusal's own repeat belongs to this write, not the next.
        ASSERT_TRUE(bench.getSystem().waitUntilIdle());
    }
    EXPECT_EQ(refused, 100);
}

// With the protocol's real waits and the simulator's words as the
// application's users set them.
TEST_F(InstrumentOperations, WithRealWaitsALateRefusalOfTheLastDumpIsCaughtAndWritesWithoutOneSucceed)
{
    midi::setProtocolTimeoutScaleForTesting(1.0);
    const auto writeAll = [](const LibraryData& library) -> std::unique_ptr<midi::MidiCommunicationProcess> {
        return std::make_unique<x58316_midi::WriteLibraryProcess>(&library);
    };
    const auto writePrograms = [](const LibraryData& library) -> std::unique_ptr<midi::MidiCommunicationProcess> {
        return std::make_unique<x58316_midi::WriteSelectedProgramProcess>(std::vector<int> { 97, 98, 99 }, &library);
    };
    struct Case
    {
        const char* words;
        std::function<std::unique_ptr<midi::MidiCommunicationProcess>(const LibraryData&)> make;
        size_t numDumps;
        int expected;
    };
    // Writing the whole library sends 112 dumps, and writing programs 97 to 99 sends three. Each
    // case's words go through the simulator's fault parser as they stand.
    const Case cases[] = {
        { "repeated-acks-refuse-last", writeAll, 112, 6 },
        // The last confirmation's own repeat comes while it stands.
        { "repeated-acks", writePrograms, 3, 0 },
        { "1", writeAll, 112, 0 },
    };
    const LibraryData library;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.words);
        bench.getInstrument().setFaults(platform::midi::parseSimulatedInstrumentFaults(c.words));
        bench.getInstrument().clearRequestLog();
        auto process = c.make(library);
        EXPECT_EQ(runOnWorker(*process), c.expected);
        EXPECT_EQ(countDumps(bench.getInstrument().getRequestLog()), c.numDumps);
        ASSERT_TRUE(bench.getSystem().waitUntilIdle());
    }
}

TEST(InstrumentOperationWindows, TitlesAndCancelFollowTheOperation)
{
    LibraryData library;
    x58316_data::TuneScaleData scale;
    x58316_data::TuneOctData octave;
    struct Case
    {
        std::unique_ptr<midi::MidiCommunicationProcess> process;
        const char* titleKey;
        bool cancellable;
    };
    // The library-wide and selected-program processes can be cancelled; the single user scale and
    // user octave processes cannot.
    Case cases[] = {
        { std::make_unique<x58316_midi::ReceiveLibraryProcess>(&library), "ConnectionReceiveLibraryTitle", true },
        { std::make_unique<x58316_midi::WriteLibraryProcess>(&library), "ConnectionWriteLibraryTitle", true },
        { std::make_unique<x58316_midi::ReceiveSelectedProgramProcess>(std::vector<int> { 1 }, &library),
          "ConnectionReceiveSelectedProgramTitle", true },
        { std::make_unique<x58316_midi::WriteSelectedProgramProcess>(std::vector<int> { 1 }, &library),
          "ConnectionWriteSelectedProgramTitle", true },
        { std::make_unique<x58316_midi::ReceiveTuneScaleProcess>(0, &scale), "ConnectionReceiveTuneScaleTitle", false },
        { std::make_unique<x58316_midi::ReceiveTuneOctProcess>(0, &octave), "ConnectionReceiveTuneOctTitle", false },
        { std::make_unique<x58316_midi::TransmitTuneScaleProcess>(0, &scale), "ConnectionWriteTuneScaleTitle", false },
        { std::make_unique<x58316_midi::TransmitTuneOctProcess>(0, &octave), "ConnectionWriteTuneOctTitle", false },
    };
    for (auto& c : cases)
    {
        EXPECT_TRUE(text(c.titleKey).isNotEmpty()) << c.titleKey;
        EXPECT_EQ(c.process->getTitle(), text(c.titleKey));
        EXPECT_EQ(c.process->isCancellable(), c.cancellable) << c.titleKey;
        // Every process treats result 0 as success and result 1 as failure.
        EXPECT_TRUE(c.process->isSuccess(0));
        EXPECT_FALSE(c.process->isSuccess(1));
    }
}
