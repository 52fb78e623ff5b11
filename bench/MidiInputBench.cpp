/*
 * Times the input parser reassembling one 522-byte system exclusive dump fed in packets of 1, 16
 * or all 522 bytes; the sink only counts finished messages.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "midi/MidiInputParser.h"

namespace
{
struct CountingSink : midi::MidiInputParser::Sink
{
    int messages = 0;
    void shortMessage(const uint8_t*, int) override { ++messages; }
    void sysExProgress(int, const uint8_t*) override {}
    void sysExMessage(const uint8_t*, int, int, const uint8_t*) override { ++messages; }
};

std::vector<uint8_t> programDump()
{
    std::vector<uint8_t> dump { 0xF0, 0x42, 0x35, 0x00, 0x01, 0x44, 0x4C, 0x00, 0x00 };
    // Data bytes are masked to seven bits, since bytes of 0x80 or more are MIDI status bytes; nine
    // header bytes, 512 data bytes and 0xF7 make 522.
    for (int i = 0; i < 512; ++i)
        dump.push_back((uint8_t) (i & 0x7F));
    dump.push_back(0xF7);
    return dump;
}
} // namespace

// A library receive reassembles 100 program dumps; the input may arrive in
// packets of any size, down to single bytes.
static void reassembleProgramDump(benchmark::State& state)
{
    const auto dump = programDump();
    const int packetSize = (int) state.range(0);
    CountingSink sink;
    midi::MidiInputParser parser(sink);
    for (auto _ : state)
        for (int start = 0; start < (int) dump.size(); start += packetSize)
            parser.parse(dump.data() + start, std::min(packetSize, (int) dump.size() - start));
    benchmark::DoNotOptimize(sink.messages);
    state.SetBytesProcessed((int64_t) state.iterations() * (int64_t) dump.size());
}
BENCHMARK(reassembleProgramDump)->Arg(1)->Arg(16)->Arg(522);
