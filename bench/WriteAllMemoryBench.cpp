#include <benchmark/benchmark.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include "AllocationMeter.h"
#include "BenchInstrument.h"
#include "BenchLibrary.h"
#include "midi/MidiCommunicationResult.h"
#include "midi/MidiCommunicationThread.h"
#include "midi/ProtocolTimeout.h"
#include "midi/WriteLibraryProcess.h"

namespace
{
using platform::midi::SimulatedInstrumentFaults;

// The first writes make what is made once (the framework's singletons, the
// allocator's caches of the threads); what the later ones leave behind is
// what a day of writing would pile up.
constexpr int warmUpWrites = 10;
constexpr int writes = 200;

// Writes the whole library on the operation's worker thread, as the progress
// dialog runs it, and lets the message thread hear of its end.
int writeWholeLibrary(const x58316_data::LibraryData& library)
{
    x58316_midi::WriteLibraryProcess process(&library);
    midi::MidiCommunicationThread thread(process);
    if (!thread.start())
        return -1;
    thread.waitForEnd(-1);
    juce::MessageManager::getInstance()->runDispatchLoopUntil(1);
    return thread.getResult();
}

void measureHeldPerWrite(benchmark::State& state, const SimulatedInstrumentFaults& faults, int expectedResult)
{
    juce::ScopedJuceInitialiser_GUI framework;
    benchinstrument::AttachedInstrument attached(faults);
    if (!attached.opened)
    {
        state.SkipWithError("the simulated instrument's ports did not open");
        return;
    }
    const auto library = benchlibrary::makeLibrary();
    // The instrument answers at once; the settle time after the last
    // confirmation only adds waiting, not memory.
    midi::setProtocolTimeoutScaleForTesting(0.02);

    for (auto _ : state)
    {
        size_t afterWarmUp = 0;
        for (int write = 1; write <= writes; ++write)
        {
            if (writeWholeLibrary(*library) != expectedResult)
            {
                state.SkipWithError("a write ended otherwise than expected");
                midi::setProtocolTimeoutScaleForTesting(1.0);
                return;
            }
            if (write == warmUpWrites)
                afterWarmUp = allocationmeter::bytesInUse();
        }
        const auto atEnd = allocationmeter::bytesInUse();
        const double held = (double) atEnd - (double) afterWarmUp;
        state.counters["held_bytes_per_write"] = held / (double) (writes - warmUpWrites);
    }
    midi::setProtocolTimeoutScaleForTesting(1.0);
}
} // namespace

// 200 Write Alls in one process (target: under 1 KiB still held per write
// after the first ten).
static void heapHeldPerWriteAll(benchmark::State& state)
{
    measureHeldPerWrite(state, {}, x58316_midi::MidiCommunicationResult::NoError);
}
BENCHMARK(heapHeldPerWriteAll)->Unit(benchmark::kMillisecond)->Iterations(1);

// 200 Write Alls the instrument refuses at the first dump.
static void heapHeldPerRefusedWriteAll(benchmark::State& state)
{
    SimulatedInstrumentFaults refusing;
    refusing.nak = true;
    measureHeldPerWrite(state, refusing, x58316_midi::MidiCommunicationResult::ErrorReceiveNakOnWrite);
}
BENCHMARK(heapHeldPerRefusedWriteAll)->Unit(benchmark::kMillisecond)->Iterations(1);
