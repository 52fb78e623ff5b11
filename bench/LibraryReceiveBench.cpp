#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <memory>

#include "BenchInstrument.h"
#include "data/LibraryData.h"
#include "midi/MidiCommunicationThread.h"
#include "midi/InstrumentProcessSteps.h"
#include "midi/ProtocolTimeout.h"
#include "midi/ReceiveLibraryProcess.h"
#include "midi/WriteLibraryProcess.h"

namespace
{
using platform::midi::SimulatedInstrumentFaults;

// A MIDI cable carries 31250 bits per second, ten bits per byte.
constexpr double cableBytesPerMillisecond = 3.125;

// The bytes of a whole receive, both ways: the inquiry and its reply, then a
// request and a dump for every program, user scale and user octave.
constexpr int wholeReceiveBytes = (6 + 15) + 100 * (10 + 522) + 6 * (9 + 393) + 6 * (9 + 45);

double cableFloorMilliseconds()
{
    return wholeReceiveBytes / cableBytesPerMillisecond;
}

// The replies paced like the cable: 25 bytes every 8 ms (3125 bytes per
// second), the first 25 once the request itself (about 3 ms on the wire)
// and they have crossed it.
SimulatedInstrumentFaults cablePacing()
{
    SimulatedInstrumentFaults pacing;
    pacing.splitChunkSize = 25;
    pacing.splitGapMilliseconds = 8;
    pacing.replyDelayMilliseconds = 3 + 8;
    return pacing;
}

double processorSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return (double) usage.ru_utime.tv_sec + (double) usage.ru_utime.tv_usec / 1e6 + (double) usage.ru_stime.tv_sec
           + (double) usage.ru_stime.tv_usec / 1e6;
}

// Runs the operation on its worker thread, as the progress dialog does.
int runOnWorker(midi::MidiCommunicationProcess& process)
{
    midi::MidiCommunicationThread thread(process);
    if (!thread.start())
        return -1;
    thread.waitForEnd(-1);
    return thread.getResult();
}

int receiveWholeLibrary()
{
    x58316_data::LibraryData library;
    x58316_midi::ReceiveLibraryProcess process(&library);
    return runOnWorker(process);
}

void runWholeReceive(benchmark::State& state, const SimulatedInstrumentFaults& faults)
{
    benchinstrument::AttachedInstrument attached(faults);
    if (!attached.opened)
    {
        state.SkipWithError("the simulated instrument's ports did not open");
        return;
    }

    double wallMilliseconds = 0.0, processorMilliseconds = 0.0;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        const double processorStart = processorSeconds();
        const int result = receiveWholeLibrary();
        const double elapsed =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        processorMilliseconds += (processorSeconds() - processorStart) * 1000.0;
        wallMilliseconds += elapsed;
        state.SetIterationTime(elapsed / 1000.0);
        if (result != 0)
        {
            state.SkipWithError("the receive failed");
            return;
        }
    }

    const double perReceive = wallMilliseconds / (double) state.iterations();
    state.counters["cable_floor_ms"] = cableFloorMilliseconds();
    state.counters["percent_of_floor"] = 100.0 * perReceive / cableFloorMilliseconds();
    // Processor time of the whole process (the simulated instrument
    // included) per second of the receive.
    state.counters["cpu_percent"] = 100.0 * processorMilliseconds / wallMilliseconds;
}
} // namespace

// The instrument answers at once: what remains is the application's own
// time for 113 exchanges (target: under 0.5% of the cable floor).
static void receiveWholeLibraryAnsweredAtOnce(benchmark::State& state)
{
    runWholeReceive(state, {});
}
BENCHMARK(receiveWholeLibraryAnsweredAtOnce)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// The replies come at the pace of a 31250-baud cable (target: at most 2%
// over the cable floor for the same bytes, and no processor time spent
// waiting).
static void receiveWholeLibraryAtCableSpeed(benchmark::State& state)
{
    runWholeReceive(state, cablePacing());
}
BENCHMARK(receiveWholeLibraryAtCableSpeed)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

namespace
{
// Writes the whole library (112 dumps) to the instrument answering at once,
// with the protocol's waits scaled by waitScale.
void runWholeWrite(benchmark::State& state, double waitScale)
{
    benchinstrument::AttachedInstrument attached({});
    if (!attached.opened)
    {
        state.SkipWithError("the simulated instrument's ports did not open");
        return;
    }
    midi::setProtocolTimeoutScaleForTesting(waitScale);
    const x58316_data::LibraryData library;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        x58316_midi::WriteLibraryProcess process(&library);
        const int result = runOnWorker(process);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (result != 0)
        {
            state.SkipWithError("the write failed");
            break;
        }
    }
    midi::setProtocolTimeoutScaleForTesting(1.0);
    state.counters["settle_ms"] = x58316_midi::writeSettleMilliseconds * waitScale;
}
} // namespace

// A write without faults ends once its last confirmation has stood for the
// settle time (500 ms): the write takes the application's own time plus the
// settle time.
static void writeWholeLibraryAnsweredAtOnce(benchmark::State& state)
{
    runWholeWrite(state, 1.0);
}
BENCHMARK(writeWholeLibraryAnsweredAtOnce)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// The same with every wait a hundredth as long (the settle time 5 ms): the
// difference to the write above is what the settle time costs.
static void writeWholeLibraryWithWaitsShortened(benchmark::State& state)
{
    runWholeWrite(state, 0.01);
}
BENCHMARK(writeWholeLibraryWithWaitsShortened)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
