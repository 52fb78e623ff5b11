#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "AllocationMeter.h"
#include "data/PresetData.h"
#include "data/ProgramData.h"
#include "data/SafeXmlParser.h"
#include "file/PresetFileManager.h"
#include "file/PresetFileWriter.h"
#include "file/ProgramFileReader.h"

// The inputs that once broke a reader (tests/fuzz/corpus): how long each
// takes to be refused, and the most memory it needs on the way. Before the
// readers were hardened they overran buffers, hung, overflowed the stack,
// took seconds and hundreds of MB, or minutes.

namespace
{
juce::File corpusFile(const char* target, const char* name)
{
    return juce::File(SZO_SOURCE_DIR).getChildFile("tests/fuzz/corpus").getChildFile(target).getChildFile(name);
}

void programFileRead(benchmark::State& state, const char* name)
{
    const auto file = corpusFile("libfile", name);
    int code = 0;
    allocationmeter::startMeasuring();
    for (auto _ : state)
    {
        x58316_data::ProgramData program;
        code = (int) x58316_file::ProgramFileReader(program).read(file);
        benchmark::DoNotOptimize(program.image);
    }
    state.counters["code"] = code;
    state.counters["peak_KiB"] = (double) allocationmeter::peakBytesSinceStart() / 1024.0;
}

void xmlFileParse(benchmark::State& state, const char* target, const char* name)
{
    const auto file = corpusFile(target, name);
    bool refused = false;
    allocationmeter::startMeasuring();
    for (auto _ : state)
        refused = data::parseXmlFileSafely(file) == nullptr;
    state.counters["refused"] = refused ? 1 : 0;
    state.counters["peak_KiB"] = (double) allocationmeter::peakBytesSinceStart() / 1024.0;
}

// The preset store lives in the preferences folder: for this measurement
// the environment points it at a temporary folder, never the user's.
class TemporaryConfiguration
{
public:
    TemporaryConfiguration()
    {
        for (const char* name : { "HOME", "XDG_CONFIG_HOME" })
        {
            const char* value = std::getenv(name);
            saved.emplace_back(name, value != nullptr ? std::optional<std::string>(value) : std::nullopt);
        }
        setenv("HOME", folder.getFullPathName().toRawUTF8(), 1);
        setenv("XDG_CONFIG_HOME", folder.getChildFile(".config").getFullPathName().toRawUTF8(), 1);
    }

    ~TemporaryConfiguration()
    {
        for (const auto& [name, value] : saved)
            value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
        folder.deleteRecursively();
    }

private:
    juce::File folder = juce::File::createTempFile("szo-bench-home");
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};
} // namespace

BENCHMARK_CAPTURE(programFileRead, utf8Overread, "xml-utf8-overread.qarnprog")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(programFileRead, processingInstructionHang, "xml-pi-hang.qarnprog")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(programFileRead, nesting100000Deep, "xml-deep-nesting.qarnprog")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(programFileRead, quadraticCloseTags, "xml-quadratic-close-tags.qarnprog")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(programFileRead, manifestItemAmplification, "manifest-item-amplification.qarnprog")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(xmlFileParse, preferencesNested200000Deep, "prefs", "xml-deep-nesting.PreferencesData.xml")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(xmlFileParse, presetIndexOf8001Entries, "presetindex",
                  "preset-index-taken-names.PresetFileInformation.xml")
    ->Unit(benchmark::kMillisecond);

// A DataID of 1,000,000 characters made into a stored file name.
static void storedNameOfAMegabyteDataID(benchmark::State& state)
{
    const auto dataID = juce::String::repeatedString("A", 1000000);
    for (auto _ : state)
        benchmark::DoNotOptimize(x58316_file::PresetFileManager::makeStoredFileName(dataID));
}
BENCHMARK(storedNameOfAMegabyteDataID)->Unit(benchmark::kMillisecond);

// Importing a preset whose name is taken 8001 times over: loading that
// index and finding the first free name.
static void importAgainstThousandsOfTakenNames(benchmark::State& state)
{
    using x58316_file::PresetFileManager;
    const TemporaryConfiguration configuration;
    const auto index = corpusFile("presetindex", "preset-index-taken-names.PresetFileInformation.xml");
    const auto preset = juce::File::createTempFile(".qarnpreset");
    {
        auto data = std::make_unique<x58316_data::PresetData>();
        data->information.dataID = "FuzzPresetID";
        x58316_file::PresetFileWriter(*data).write(preset);
    }
    for (auto _ : state)
    {
        state.PauseTiming();
        if (PresetFileManager::hasInstance())
            delete PresetFileManager::getInstance();
        PresetFileManager::getPresetFolder().deleteRecursively();
        index.copyFileTo(PresetFileManager::getPresetIndexFile());
        state.ResumeTiming();
        benchmark::DoNotOptimize(PresetFileManager::getInstance()->importPresetFile(preset));
    }
    delete PresetFileManager::getInstance();
    preset.deleteFile();
}
BENCHMARK(importAgainstThousandsOfTakenNames)->Unit(benchmark::kMillisecond);

// A document at the size limit whose text is control characters written as
// numbered references (each read back through a marker), against one of as
// many plain letters: what reading control characters back costs.
static void xmlTextAtTheLimit(benchmark::State& state, const char* piece)
{
    std::string document = "<a>";
    while (document.size() + 4 + std::strlen(piece) <= data::XmlReadLimits::maximumDocumentBytes)
        document += piece;
    document += "</a>";
    int length = 0;
    allocationmeter::startMeasuring();
    for (auto _ : state)
    {
        const auto element = data::parseXmlSafely(document.data(), document.size());
        length = element != nullptr ? element->getAllSubText().length() : -1;
    }
    state.counters["characters"] = length;
    state.counters["peak_KiB"] = (double) allocationmeter::peakBytesSinceStart() / 1024.0;
}
BENCHMARK_CAPTURE(xmlTextAtTheLimit, controlCharacterReferences, "&#7;&#27;\r")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(xmlTextAtTheLimit, plainLetters, "abcdefghi")->Unit(benchmark::kMillisecond);
