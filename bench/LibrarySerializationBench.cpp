/*
 * Measures where the time of writing a library into its serialized container and reading it back
 * goes: the whole round trip, each direction alone, a plain memory copy of the same bytes as the
 * lower bound, and the information texts and hashes as separate parts. Every benchmark starts from
 * the same filled library from describedLibrary, so their times can be set against one another.
 */
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "data/LibraryData.h"
#include "data/SerializedSectionData.h"

namespace
{
// A library as a user keeps it: every entry named and described.
std::unique_ptr<x58316_data::LibraryData> describedLibrary()
{
    auto library = std::make_unique<x58316_data::LibraryData>();
    for (int i = 0; i < x58316_data::LibraryData::numPrograms; ++i)
    {
        auto& program = library->getProgramData(i);
        program.setProgramName("Program " + std::to_string(i));
        program.information.programmer = "A programmer";
        program.information.comment = "A comment of ordinary length";
    }
    for (int i = 0; i < x58316_data::LibraryData::numTuneScales; ++i)
    {
        auto& scale = library->getTuneScaleData(i);
        // Note i of scale i is changed, so each user scale differs from the others; this indexes
        // notes by the scale number, so a scale must hold at least numTuneScales notes. The hash
        // is refreshed after the change.
        scale.notes[i].centH = 42;
        scale.updateHash();
        scale.information.programmer = "A programmer";
    }
    for (int i = 0; i < x58316_data::LibraryData::numTuneOcts; ++i)
    {
        auto& octave = library->getTuneOctData(i);
        octave.notes[i].centL = 7;
        octave.updateHash();
        octave.information.comment = "An octave";
    }
    return library;
}
} // namespace

// One whole library written into its container and read back; one
// iteration is one library.
static void librarySerializationRoundTrip(benchmark::State& state)
{
    const auto library = describedLibrary();
    // The target of deserialize is made once and reused, so the loop times reading into an
    // existing library, not its construction.
    auto copy = std::make_unique<x58316_data::LibraryData>();
    size_t bytes = 0;
    for (auto _ : state)
    {
        const auto serialized = library->serialize();
        benchmark::DoNotOptimize(copy->deserialize(serialized));
        // Every iteration yields the same size, and the last is kept for the counters. One
        // container per iteration is counted as processed, though it passes twice, just as in the
        // plain copy below, so the two rates compare directly.
        bytes = serialized.getSize();
    }
    state.SetBytesProcessed((int64_t) (state.iterations() * bytes));
    state.counters["containerBytes"] = (double) bytes;
}
BENCHMARK(librarySerializationRoundTrip)->Unit(benchmark::kMicrosecond);

static void librarySerialization(benchmark::State& state)
{
    const auto library = describedLibrary();
    for (auto _ : state)
    {
        auto serialized = library->serialize();
        // Using the data pointer keeps the serialization from being discarded; the container is
        // destroyed at the end of each iteration, so that cost is included.
        benchmark::DoNotOptimize(serialized.getData());
    }
}
BENCHMARK(librarySerialization)->Unit(benchmark::kMicrosecond);

static void libraryDeserialization(benchmark::State& state)
{
    // Serialized once outside the loop, so only reading is timed.
    const auto serialized = describedLibrary()->serialize();
    auto copy = std::make_unique<x58316_data::LibraryData>();
    for (auto _ : state)
        benchmark::DoNotOptimize(copy->deserialize(serialized));
}
BENCHMARK(libraryDeserialization)->Unit(benchmark::kMicrosecond);

// The limit: copying the container's bytes twice (out and back in), as a
// plain memory copy.
static void plainCopyOfALibraryContainer(benchmark::State& state)
{
    const auto serialized = describedLibrary()->serialize();
    std::vector<char> source(serialized.getSize());
    std::vector<char> there(serialized.getSize());
    std::vector<char> back(serialized.getSize());
    std::memcpy(source.data(), serialized.getData(), source.size());
    for (auto _ : state)
    {
        std::memcpy(there.data(), source.data(), source.size());
        // ClobberMemory after each copy makes memory count as read, so neither copy can be merged
        // with the other or dropped.
        benchmark::ClobberMemory();
        std::memcpy(back.data(), there.data(), there.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed((int64_t) (state.iterations() * source.size()));
    state.counters["containerBytes"] = (double) source.size();
}
BENCHMARK(plainCopyOfALibraryContainer)->Unit(benchmark::kMicrosecond);

// The part of a round trip that the information texts cost: 112 elements
// written as documents and parsed back.
static void libraryInformationTexts(benchmark::State& state)
{
    const auto library = describedLibrary();
    for (auto _ : state)
    {
        for (int i = 0; i < x58316_data::LibraryData::numPrograms; ++i)
        {
            // Each element's information becomes a document, then a section, and the section
            // becomes XML again.
            const auto section = data::informationSectionFromDocument(library->getProgramData(i).information.createXmlDocument());
            benchmark::DoNotOptimize(data::xmlFromInformationSection(section));
        }
        for (int i = 0; i < x58316_data::LibraryData::numTuneScales; ++i)
        {
            const auto section = data::informationSectionFromDocument(library->getTuneScaleData(i).information.createXmlDocument());
            benchmark::DoNotOptimize(data::xmlFromInformationSection(section));
        }
        for (int i = 0; i < x58316_data::LibraryData::numTuneOcts; ++i)
        {
            const auto section = data::informationSectionFromDocument(library->getTuneOctData(i).information.createXmlDocument());
            benchmark::DoNotOptimize(data::xmlFromInformationSection(section));
        }
    }
}
BENCHMARK(libraryInformationTexts)->Unit(benchmark::kMicrosecond);

// The part of reading a library that its hashes cost: every program, user
// scale and user octave hashed once, as reading must.
static void libraryHashes(benchmark::State& state)
{
    // Not const, since updateHash writes each element's hash.
    auto library = describedLibrary();
    for (auto _ : state)
    {
        for (int i = 0; i < x58316_data::LibraryData::numPrograms; ++i)
            library->getProgramData(i).updateHash();
        for (int i = 0; i < x58316_data::LibraryData::numTuneScales; ++i)
            library->getTuneScaleData(i).updateHash();
        for (int i = 0; i < x58316_data::LibraryData::numTuneOcts; ++i)
            library->getTuneOctData(i).updateHash();
        // Makes the written hashes count as used, so the recomputation is not optimized away.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(libraryHashes)->Unit(benchmark::kMicrosecond);
