#include <gtest/gtest.h>

#include "data/LibraryData.h"
#include "midi/MidiCommunicationResult.h"
#include "midi/MidiCommunicationThread.h"
#include "midi/ProtocolTimeout.h"
#include "midi/WriteLibraryProcess.h"
#include "support/HeapFigures.h"
#include "support/InstrumentBench.h"
#include "support/MessageLoop.h"

namespace
{
using x58316_midi::MidiCommunicationResult;

// A write of the whole library run as the progress dialog runs it: on the
// operation's worker thread, its end heard on the message thread.
int writeWholeLibrary(const x58316_data::LibraryData& library)
{
    x58316_midi::WriteLibraryProcess process(&library);
    midi::MidiCommunicationThread thread(process);
    EXPECT_TRUE(thread.start());
    EXPECT_TRUE(thread.waitForEnd(-1));
    testsupport::pumpMessages(1);
    return thread.getResult();
}

// The first writes make what is made once (the framework's singletons, the
// allocator's caches of the threads: the heap grows over the first half
// dozen); whatever a later one leaves behind would pile up over a day of
// writing. Each accepted write waits out the protocol's half second for a
// late refusal, which sets the number of measured writes.
constexpr int warmUpWrites = 10;
constexpr int measuredWrites = 20;
constexpr double mostBytesHeldPerWrite = 300.0;

struct WriteCase
{
    const char* name;
    bool refused; // the instrument refuses the first program dump
    int expectedResult;

    friend void PrintTo(const WriteCase& writeCase, std::ostream* out) { *out << writeCase.name; }
};

class WriteAllMemory : public testing::TestWithParam<WriteCase>
{
};

TEST_P(WriteAllMemory, AWriteLeavesTheHeapAsItFoundIt)
{
    if (!testsupport::heapFiguresAvailable)
        GTEST_SKIP() << "no heap figures under a sanitizer";
    // The instrument keeps no log here, as when the application runs
    // against it: what stays is the writing side's.
    testsupport::InstrumentBench bench(0);
    ASSERT_TRUE(bench.portsAreOpen());
    // The protocol's own waits: a shortened reply wait runs out on a busy
    // machine before the instrument's thread gets to answer.
    midi::setProtocolTimeoutScaleForTesting(1.0);
    platform::midi::SimulatedInstrumentFaults faults;
    faults.nak = GetParam().refused;
    bench.getInstrument().setFaults(faults);

    x58316_data::LibraryData library;
    for (int n = 0; n < x58316_data::LibraryData::numPrograms; ++n)
    {
        library.getProgramData(n).setProgramName("Written " + std::to_string(n));
        library.getProgramData(n).updateHash();
    }

    for (int write = 0; write < warmUpWrites; ++write)
        ASSERT_EQ(writeWholeLibrary(library), GetParam().expectedResult);
    const auto afterWarmUp = testsupport::heapInUse();
    for (int write = 0; write < measuredWrites; ++write)
        ASSERT_EQ(writeWholeLibrary(library), GetParam().expectedResult);
    const double heldPerWrite = ((double) testsupport::heapInUse() - (double) afterWarmUp) / measuredWrites;

    EXPECT_LE(heldPerWrite, mostBytesHeldPerWrite) << "bytes still held per write";
}

INSTANTIATE_TEST_SUITE_P(WritesAndRefusedWrites, WriteAllMemory,
                         testing::Values(WriteCase { "Accepted", false, MidiCommunicationResult::NoError },
                                         WriteCase { "Refused", true, MidiCommunicationResult::ErrorReceiveNakOnWrite }),
                         [](const testing::TestParamInfo<WriteCase>& info) { return std::string(info.param.name); });
} // namespace
