#include <benchmark/benchmark.h>

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "AllocationMeter.h"
#include "BenchLibrary.h"
#include "ProcessTimer.h"
#include "data/LibraryData.h"
#include "file/FileReplacement.h"
#include "file/LibraryFileReader.h"
#include "file/LibraryFileWriter.h"
#include "file/MemoryBasedZipBuilder.h"
#include "file/MemoryBasedZipUncompressor.h"

// Writing and reading a whole library file, in this process and as whole
// processes beside Python's zipfile doing the same with the same entries at
// the same compression level on this machine, and how quickly and with how
// little memory hostile files are refused.

namespace
{
// Appends a zip entry by hand: local header, data, and its directory record.
void appendEntry(juce::MemoryOutputStream& archive, juce::MemoryOutputStream& directory, const juce::String& name,
                 const juce::MemoryBlock& stored, uint32_t crc, uint32_t claimedSize)
{
    const auto offset = (uint32_t) archive.getPosition();
    const auto fields = [&](juce::OutputStream& out) {
        out.writeShort(20);
        out.writeShort(0);
        out.writeShort(8);
        out.writeShort(0);
        out.writeShort(0x4221);
        out.writeInt((int) crc);
        out.writeInt((int) stored.getSize());
        out.writeInt((int) claimedSize);
        out.writeShort((short) name.length());
        out.writeShort(0);
    };
    archive.writeInt(0x04034B50);
    fields(archive);
    archive << name;
    archive << stored;
    directory.writeInt(0x02014B50);
    directory.writeShort(20);
    fields(directory);
    directory.writeShort(0);
    directory.writeShort(0);
    directory.writeShort(0);
    directory.writeInt(0);
    directory.writeInt((int) offset);
    directory << name;
}

void finishArchive(juce::MemoryOutputStream& archive, const juce::MemoryOutputStream& directory, int count,
                   const juce::File& file)
{
    const auto directoryStart = (uint32_t) archive.getPosition();
    archive << directory.getMemoryBlock();
    archive.writeInt(0x06054B50);
    archive.writeInt(0);
    archive.writeShort((short) count);
    archive.writeShort((short) count);
    archive.writeInt((int) directory.getDataSize());
    archive.writeInt((int) directoryStart);
    archive.writeShort(0);
    file.replaceWithData(archive.getData(), archive.getDataSize());
}

juce::MemoryBlock deflatedZeros(size_t numBytes)
{
    juce::MemoryOutputStream out;
    {
        juce::GZIPCompressorOutputStream compressor(out, 9, juce::GZIPCompressorOutputStream::windowBitsRaw);
        const juce::MemoryBlock zeros(1 << 20, true);
        for (size_t done = 0; done < numBytes; done += zeros.getSize())
            compressor.write(zeros.getData(), zeros.getSize());
    }
    return out.getMemoryBlock();
}

struct Files
{
    Files()
    {
        folder = juce::File::getSpecialLocation(juce::File::tempDirectory).getNonexistentChildFile("szo-bench-", "");
        folder.createDirectory();
        library = benchlibrary::makeLibrary();
        libraryFile = folder.getChildFile("library.qarnlib");
        x58316_file::LibraryFileWriter(*library).write(libraryFile);

        MemoryBasedZipUncompressor zip(libraryFile);
        zip.uncompressAll();
        juce::MemoryOutputStream entryList;
        for (int i = 0; i < zip.getNumEntries(); ++i)
        {
            const auto name = zip.getEntry(i)->filename;
            entries.emplace_back(name, *zip.findEntry(name));
            entryList.writeInt((int) name.getNumBytesAsUTF8());
            entryList << name;
            entryList.writeInt((int) entries.back().second.getSize());
            entryList << entries.back().second;
        }
        entryFile = folder.getChildFile("entries.bin");
        entryFile.replaceWithData(entryList.getData(), entryList.getDataSize());

        // A program binary that claims 448 bytes and inflates to 1 GiB.
        {
            juce::MemoryOutputStream archive, directory;
            appendEntry(archive, directory, "Prog_000.prog_bin", deflatedZeros(1024 * 1024 * 1024), 0, 448);
            finishArchive(archive, directory, 1, bombFile = folder.getChildFile("bomb.qarnlib"));
        }
        // Every entry of a library claims 4 GiB.
        {
            juce::MemoryOutputStream archive, directory;
            for (const auto& [name, bytes] : entries)
                appendEntry(archive, directory, name, deflatedZeros(0), 0, 0xFFFFFFFF);
            finishArchive(archive, directory, (int) entries.size(), hugeFile = folder.getChildFile("huge.qarnlib"));
        }
        // A manifest of nested entity definitions.
        {
            MemoryBasedZipBuilder builder;
            juce::String laughs = "<?xml version=\"1.0\"?><!DOCTYPE l [<!ENTITY a \"aaaaaaaaaa\">";
            for (char c = 'b'; c <= 'j'; ++c)
                laughs << "<!ENTITY " << juce::String::charToString(c) << " \""
                       << juce::String::repeatedString("&" + juce::String::charToString((juce::juce_wchar) (c - 1)) + ";", 10)
                       << "\">";
            laughs << "]><VantorMSVivavazuv_Data><Product>&j;</Product></VantorMSVivavazuv_Data>";
            builder.addEntry("FileInformation.xml", juce::MemoryBlock(laughs.toRawUTF8(), laughs.getNumBytesAsUTF8()));
            juce::MemoryOutputStream out;
            builder.writeToStream(out);
            doctypeFile = folder.getChildFile("laughs.qarnlib");
            doctypeFile.replaceWithData(out.getData(), out.getDataSize());
        }
    }

    ~Files() { folder.deleteRecursively(); }

    juce::File folder;
    std::unique_ptr<x58316_data::LibraryData> library;
    juce::File libraryFile;
    juce::File entryFile; // the entries in archive order, for Python
    std::vector<std::pair<juce::String, juce::MemoryBlock>> entries;
    juce::File bombFile, hugeFile, doctypeFile;
};

const Files& files()
{
    static const Files instance;
    return instance;
}

MemoryBasedZipBuilder builderWithLibraryEntries()
{
    MemoryBasedZipBuilder builder;
    for (const auto& [name, bytes] : files().entries)
        builder.addEntry(name, bytes);
    return builder;
}

} // namespace

// Writing: the archive of a library's 225 entries.
static void zipArchiveWriteInMemory(benchmark::State& state)
{
    files();
    for (auto _ : state)
    {
        auto builder = builderWithLibraryEntries();
        juce::MemoryOutputStream out;
        benchmark::DoNotOptimize(builder.writeToStream(out));
    }
}
BENCHMARK(zipArchiveWriteInMemory)->Unit(benchmark::kMicrosecond);

// On disk: beside the target, flushed to the disk, renamed over the target.
static void zipArchiveWriteToDisk(benchmark::State& state)
{
    const auto target = files().folder.getChildFile("written.qarnlib");
    for (auto _ : state)
    {
        auto builder = builderWithLibraryEntries();
        juce::MemoryOutputStream out;
        builder.writeToStream(out);
        benchmark::DoNotOptimize(file::replaceFileContents(target, out.getMemoryBlock()));
    }
}
BENCHMARK(zipArchiveWriteToDisk)->Unit(benchmark::kMicrosecond);

// The whole save: information documents, manifest, archive, disk.
static void libraryFileWrite(benchmark::State& state)
{
    const auto target = files().folder.getChildFile("saved.qarnlib");
    for (auto _ : state)
        benchmark::DoNotOptimize(x58316_file::LibraryFileWriter(*files().library).write(target));
}
BENCHMARK(libraryFileWrite)->Unit(benchmark::kMicrosecond);

// Reading: every entry of a library file, each checked against its CRC-32.
static void zipArchiveReadFromDisk(benchmark::State& state)
{
    for (auto _ : state)
    {
        MemoryBasedZipUncompressor zip(files().libraryFile);
        benchmark::DoNotOptimize(zip.uncompressAll());
    }
}
BENCHMARK(zipArchiveReadFromDisk)->Unit(benchmark::kMicrosecond);

// The whole load: archive, manifest, information documents, hashes.
static void libraryFileRead(benchmark::State& state)
{
    auto library = std::make_unique<x58316_data::LibraryData>();
    allocationmeter::startMeasuring();
    for (auto _ : state)
        benchmark::DoNotOptimize(x58316_file::LibraryFileReader(*library).read(files().libraryFile));
    state.counters["peak_KiB"] = (double) allocationmeter::peakBytesSinceStart() / 1024.0;
}
BENCHMARK(libraryFileRead)->Unit(benchmark::kMicrosecond);

// Hostile files: each is refused with its code; the counters show the code
// and the most memory the refusal needed.
static void hostileFileRead(benchmark::State& state, const juce::File& (*file)())
{
    auto library = std::make_unique<x58316_data::LibraryData>();
    int code = 0;
    allocationmeter::startMeasuring();
    for (auto _ : state)
        code = (int) x58316_file::LibraryFileReader(*library).read(file());
    state.counters["code"] = code;
    state.counters["peak_KiB"] = (double) allocationmeter::peakBytesSinceStart() / 1024.0;
}
BENCHMARK_CAPTURE(hostileFileRead, deflateBombOf1GiB, [] () -> const juce::File& { return files().bombFile; })
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(hostileFileRead, everyEntryClaims4GiB, [] () -> const juce::File& { return files().hugeFile; })
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(hostileFileRead, manifestOfNestedEntities, [] () -> const juce::File& { return files().doctypeFile; })
    ->Unit(benchmark::kMicrosecond);

// What a user pays for saving a library and opening it again, each side in a
// fresh process: our save-and-load process (written with our writer, flushed
// to the disk and renamed over the target, then read back), and Python's
// zipfile writing the same 225 entries at the same deflate level the same way
// and reading them back. The two run in turns, so both meet the same load of
// the machine. The counters give the medians of the whole processes and the
// ratio of ours to Python's (below 1: we are quicker), and the same for the
// work alone, which each process measures without its start-up.
static void librarySaveAndLoadBesidePython(benchmark::State& state)
{
    // Python itself, not a version manager's launcher script in front of it.
    const auto interpreter = processtimer::run({ "python3", "-c", "import sys; print(sys.executable)" });
    if (!interpreter)
    {
        state.SkipWithError("python3 is not available");
        return;
    }
    const auto python = juce::String(interpreter->output).trim().toStdString();

    const auto folder = files().folder.getFullPathName().toStdString();
    const std::vector<std::string> ours { SZO_SAVE_AND_LOAD_PROCESS, folder + "/ours.qarnlib" };
    const std::vector<std::string> theirs { python, SZO_PYTHON_SAVE_AND_LOAD_SCRIPT,
                                            files().entryFile.getFullPathName().toStdString(),
                                            folder + "/python.qarnlib" };

    // Once each first, so that both find their programs in the page cache.
    if (!processtimer::run(ours) || !processtimer::run(theirs))
    {
        state.SkipWithError("a save-and-load process failed");
        return;
    }

    struct Times
    {
        std::vector<double> whole, work;

        void add(const processtimer::FinishedProcess& process)
        {
            whole.push_back(process.wallSeconds);
            work.push_back(std::atof(process.output.c_str()));
        }
    };
    Times oursTimes, pythonTimes;
    for (auto _ : state)
    {
        const bool oursFirst = oursTimes.whole.size() % 2 == 0;
        const auto first = processtimer::run(oursFirst ? ours : theirs);
        const auto second = processtimer::run(oursFirst ? theirs : ours);
        if (!first || !second)
        {
            state.SkipWithError("a save-and-load process failed");
            return;
        }
        oursTimes.add(oursFirst ? *first : *second);
        pythonTimes.add(oursFirst ? *second : *first);
        state.SetIterationTime(oursTimes.whole.back());
    }

    const auto median = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        const auto middle = values.size() / 2;
        return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
    };
    const auto report = [&](const char* what, const std::vector<double>& oursSeconds,
                            const std::vector<double>& pythonSeconds, const std::string& prefix) {
        const auto oursMedian = median(oursSeconds) * 1000;
        const auto pythonMedian = median(pythonSeconds) * 1000;
        state.counters[prefix + "ours_ms"] = oursMedian;
        state.counters[prefix + "python_ms"] = pythonMedian;
        state.counters[prefix + "ratio"] = oursMedian / pythonMedian;
        std::printf("Library save and load, %s, median of %zu: ours %.2f ms, Python's zipfile %.2f ms, ratio %.2f\n",
                    what, oursSeconds.size(), oursMedian, pythonMedian, oursMedian / pythonMedian);
    };
    report("whole processes", oursTimes.whole, pythonTimes.whole, "");
    report("work without start-up", oursTimes.work, pythonTimes.work, "work_");
}
BENCHMARK(librarySaveAndLoadBesidePython)->UseManualTime()->Iterations(41)->Unit(benchmark::kMillisecond);
