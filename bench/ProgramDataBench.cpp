#include <benchmark/benchmark.h>

#include <memory>

#include "data/LibraryData.h"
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

// Every read, receive and undo step makes a library (101 programs, 7 user
// scales, 7 user octaves with the spares) before filling it; making one
// should cost little more than copying one.
static void libraryConstruction(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(std::make_unique<x58316_data::LibraryData>());
}
BENCHMARK(libraryConstruction)->Unit(benchmark::kMicrosecond);

static void libraryCopy(benchmark::State& state)
{
    const auto library = std::make_unique<x58316_data::LibraryData>();
    for (auto _ : state)
        benchmark::DoNotOptimize(std::make_unique<x58316_data::LibraryData>(*library));
}
BENCHMARK(libraryCopy)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
