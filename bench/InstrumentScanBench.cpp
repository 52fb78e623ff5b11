#include <benchmark/benchmark.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include "midi/MidiDeviceScanner.h"
#include "platform/midi/MidiSystem.h"
#include "platform/midi/simulator/SimulatedInstrument.h"
#include "platform/midi/virtual/VirtualMidiSystem.h"

namespace
{
using Clock = std::chrono::steady_clock;

double millisecondsBetween(Clock::time_point start, Clock::time_point end)
{
    return std::chrono::duration<double, std::milli>(end - start).count();
}

struct FinishFlag : midi::MidiDeviceScannerListener
{
    bool finished = false;
    void scanFinished() override { finished = true; }
};
} // namespace

// One scan with the real waits that finds the simulated instrument, as the
// application starts it from the message thread. What the window feels is
// the longest time the message thread was kept from its loop: the call that
// starts the scan, or any one step of it delivered by the loop. A scan
// costs its waits (100 ms before listing, 100 ms before searching, 100 ms
// before closing) whatever happens on the message thread meanwhile.
static void scanForTheInstrument(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI framework;
    auto system = std::make_shared<platform::midi::VirtualMidiSystem>();
    auto previous = platform::midi::installBackend(system);
    auto instrument = std::make_unique<platform::midi::SimulatedInstrument>(system);
    auto scanner = std::make_unique<midi::MidiDeviceScanner>();
    FinishFlag flag;
    scanner->addListener(&flag);
    auto* messages = juce::MessageManager::getInstance();

    double startCallMs = 0.0, longestStepMs = 0.0, scanMs = 0.0;
    for (auto _ : state)
    {
        flag.finished = false;
        const auto start = Clock::now();
        scanner->startScan(0x0144, -1);
        double longest = millisecondsBetween(start, Clock::now());
        startCallMs = longest;
        while (!flag.finished)
        {
            // Returns after 1 ms unless something it delivers takes longer.
            const auto before = Clock::now();
            messages->runDispatchLoopUntil(1);
            longest = std::max(longest, millisecondsBetween(before, Clock::now()) - 1.0);
        }
        scanMs = millisecondsBetween(start, Clock::now());
        longestStepMs = longest;
        if (!scanner->hasFound())
        {
            state.SkipWithError("the scan did not find the simulated instrument");
            break;
        }
    }
    state.counters["startScanCallMs"] = startCallMs;
    state.counters["longestMessageThreadBlockMs"] = longestStepMs;
    state.counters["scanMs"] = scanMs;

    scanner.reset();
    instrument.reset();
    platform::midi::installBackend(previous);
}
BENCHMARK(scanForTheInstrument)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();
