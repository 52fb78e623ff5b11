#include <benchmark/benchmark.h>

#include <zlib.h>

#include <memory>
#include <vector>

#include "AllocationMeter.h"
#include "data/LibraryData.h"
#include "file/FileReplacement.h"
#include "file/LibraryFileReader.h"
#include "file/LibraryFileWriter.h"
#include "file/MemoryBasedZipBuilder.h"
#include "file/MemoryBasedZipUncompressor.h"

// Writing and reading a whole library file, beside Python's zipfile doing the
// same with the same entries at the same compression level on this machine,
// and how quickly and with how little memory hostile files are refused.

namespace
{
std::unique_ptr<x58316_data::LibraryData> makeLibrary()
{
    auto library = std::make_unique<x58316_data::LibraryData>();
    for (int i = 0; i < x58316_data::LibraryData::numPrograms; ++i)
    {
        auto& program = library->getProgramData(i);
        program.setProgramName("Program " + std::to_string(i));
        for (int b = 100; b < x58316_data::ProgramData::imageSize; b += 7)
            program.image[b] = (uint8_t) ((b * i) & 0x7F);
        program.updateHash();
        program.information.programmer = "Programmer " + juce::String(i);
        program.information.comment = "A comment of ordinary length for program " + juce::String(i);
    }
    for (int s = 0; s < x58316_data::LibraryData::numTuneScales; ++s)
    {
        auto& scale = library->getTuneScaleData(s);
        for (int k = 0; k < x58316_data::TuneScaleData::numNotes; ++k)
            scale.notes[k].centH = (uint8_t) ((k * s) & 0x7F);
        scale.updateHash();
        scale.information.comment = "Scale " + juce::String(s);
    }
    for (int o = 0; o < x58316_data::LibraryData::numTuneOcts; ++o)
    {
        auto& octave = library->getTuneOctData(o);
        octave.notes[o].centL = 99;
        octave.updateHash();
    }
    return library;
}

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
        library = makeLibrary();
        libraryFile = folder.getChildFile("library.qarnlib");
        x58316_file::LibraryFileWriter(*library).write(libraryFile);

        MemoryBasedZipUncompressor zip(libraryFile);
        zip.uncompressAll();
        const auto entryFolder = folder.getChildFile("entries");
        entryFolder.createDirectory();
        juce::StringArray order;
        for (int i = 0; i < zip.getNumEntries(); ++i)
        {
            const auto name = zip.getEntry(i)->filename;
            entries.emplace_back(name, *zip.findEntry(name));
            entryFolder.getChildFile(name).replaceWithData(entries.back().second.getData(), entries.back().second.getSize());
            order.add(name);
        }
        folder.getChildFile("order.txt").replaceWithText(order.joinIntoString("\n"));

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

// Python's zipfile on the same entries: mean seconds per operation, measured
// once per run.
struct PythonTimings
{
    bool valid = false;
    double writeInMemory = 0, writeToDisk = 0, readFromMemory = 0, readFromDisk = 0;
};

const PythonTimings& pythonTimings()
{
    static const PythonTimings timings = [] {
        const auto script = R"PY(
import io, json, os, sys, time, zipfile
folder, library = sys.argv[1], sys.argv[2]
names = open(os.path.join(folder, 'order.txt'), encoding='utf-8').read().split('\n')
entries = [(n, open(os.path.join(folder, 'entries', n), 'rb').read()) for n in names]
def build(target):
    with zipfile.ZipFile(target, 'w', zipfile.ZIP_DEFLATED, compresslevel=5) as z:
        for name, data in entries:
            z.writestr(name, data)
def write_in_memory():
    build(io.BytesIO())
def write_to_disk():
    temporary = os.path.join(folder, '.python_temp.zip')
    with open(temporary, 'wb') as f:
        build(f)
        f.flush()
        os.fsync(f.fileno())
    os.replace(temporary, os.path.join(folder, 'python.qarnlib'))
library_bytes = open(library, 'rb').read()
def read(source):
    with zipfile.ZipFile(source) as z:
        return {i.filename: z.read(i) for i in z.infolist()}
def measure(operation, seconds=1.0):
    operation()
    count, start = 0, time.perf_counter()
    while time.perf_counter() - start < seconds:
        operation()
        count += 1
    return (time.perf_counter() - start) / count
print(json.dumps({'writeInMemory': measure(write_in_memory), 'writeToDisk': measure(write_to_disk),
                  'readFromMemory': measure(lambda: read(io.BytesIO(library_bytes))),
                  'readFromDisk': measure(lambda: read(library))}))
)PY";
        PythonTimings result;
        juce::ChildProcess python;
        if (!python.start(juce::StringArray { "python3", "-c", script, files().folder.getFullPathName(),
                                              files().libraryFile.getFullPathName() }))
            return result;
        const auto json = juce::JSON::parse(python.readAllProcessOutput());
        python.waitForProcessToFinish(60000);
        if (!json.isObject())
            return result;
        result.valid = true;
        result.writeInMemory = json["writeInMemory"];
        result.writeToDisk = json["writeToDisk"];
        result.readFromMemory = json["readFromMemory"];
        result.readFromDisk = json["readFromDisk"];
        return result;
    }();
    return timings;
}

void reportPython(benchmark::State& state, double PythonTimings::*timing)
{
    const auto& timings = pythonTimings();
    if (!timings.valid)
    {
        state.SkipWithError("python3 is not available");
        return;
    }
    for (auto _ : state)
        state.SetIterationTime(timings.*timing);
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

static void pythonZipfileWriteInMemory(benchmark::State& state)
{
    reportPython(state, &PythonTimings::writeInMemory);
}
BENCHMARK(pythonZipfileWriteInMemory)->UseManualTime()->Iterations(1)->Unit(benchmark::kMicrosecond);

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

static void pythonZipfileWriteToDisk(benchmark::State& state)
{
    reportPython(state, &PythonTimings::writeToDisk);
}
BENCHMARK(pythonZipfileWriteToDisk)->UseManualTime()->Iterations(1)->Unit(benchmark::kMicrosecond);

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

static void pythonZipfileReadFromDisk(benchmark::State& state)
{
    reportPython(state, &PythonTimings::readFromDisk);
}
BENCHMARK(pythonZipfileReadFromDisk)->UseManualTime()->Iterations(1)->Unit(benchmark::kMicrosecond);

static void pythonZipfileReadFromMemory(benchmark::State& state)
{
    reportPython(state, &PythonTimings::readFromMemory);
}
BENCHMARK(pythonZipfileReadFromMemory)->UseManualTime()->Iterations(1)->Unit(benchmark::kMicrosecond);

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
