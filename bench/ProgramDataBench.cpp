#include <benchmark/benchmark.h>

#include "data/ProgramData.h"

// The hash is recomputed after every change the application makes to a
// program; a whole-library receive or load does it hundreds of times.
static void programHash(benchmark::State& state)
{
    x58316_data::ProgramData program;
    for (auto _ : state)
    {
        program.updateHash();
        benchmark::DoNotOptimize(program.hash);
    }
}
BENCHMARK(programHash);

// Copying a program to the clipboard serialises it; paste reads it back.
static void programSerializationRoundTrip(benchmark::State& state)
{
    x58316_data::ProgramData program;
    program.information.comment = "A comment of ordinary length";
    for (auto _ : state)
    {
        x58316_data::ProgramData copy;
        benchmark::DoNotOptimize(copy.deserialize(program.serialize()));
    }
}
BENCHMARK(programSerializationRoundTrip);

BENCHMARK_MAIN();
