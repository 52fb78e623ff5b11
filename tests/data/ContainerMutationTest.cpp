/*
 * Checks that the program, scale, octave and library deserialisers handle damaged containers. Each
 * check builds a known container from source objects, alters its bytes in one way, reads it into a
 * prepared target and compares the target's snapshot before and after. `sectionsOf` finds section
 * boundaries from the byte layout alone, so the mutations can aim at headers and payloads without
 * using the reader under test. Parameterised cases give the expected code and whether the target
 * may change. Further loops try every cut and many flipped bytes, and a last test checks the
 * diagnostics printed for extra library entries.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/LibraryData.h"
#include "data/LibraryDataSerializer.h"
#include "data/ProgramData.h"
#include "data/ProgramDataSerializer.h"
#include "data/SerializedSectionData.h"
#include "data/TuneOctData.h"
#include "data/TuneOctDataSerializer.h"
#include "data/TuneScaleData.h"
#include "data/TuneScaleDataSerializer.h"

using x58316_data::LibraryData;
using x58316_data::ProgramData;
using x58316_data::TuneOctData;
using x58316_data::TuneScaleData;

namespace
{
using Bytes = std::vector<uint8_t>;

// Selects which source container `containerOf` builds and which deserialiser `deserializeInto`
// uses.
enum class Kind
{
    program,
    scale,
    octave,
    library
};

const char* kindName(Kind kind)
{
    switch (kind)
    {
        case Kind::program: return "program";
        case Kind::scale: return "scale";
        case Kind::octave: return "octave";
        case Kind::library: return "library";
    }
    // Reached only for a value outside the four enumerators.
    return "";
}

// Where a section lies, found by walking the bytes with the documented
// layout (independently of the reader under test).
struct SectionPlace
{
    // Offset of the section's 32-byte header within the container.
    size_t header;
    // Offset of the payload, always `header + 32`.
    size_t data;
    // Payload length as stored at `header + 10`, not checked against the buffer size.
    uint32_t length;
};

// Little-endian 32-bit read with no bounds check, so the caller must guarantee four bytes at `at`;
// for example bytes 01 02 00 00 give 0x0201 = 513.
uint32_t read32(const Bytes& b, size_t at)
{
    return (uint32_t) b[at] | ((uint32_t) b[at + 1] << 8) | ((uint32_t) b[at + 2] << 16) | ((uint32_t) b[at + 3] << 24);
}

// Little-endian 16-bit store over existing bytes; `b` must already hold `at + 2` bytes.
void write16(Bytes& b, size_t at, uint16_t value)
{
    b[at] = (uint8_t) value;
    b[at + 1] = (uint8_t) (value >> 8);
}

// Little-endian 32-bit store, lowest byte first, over existing bytes.
void write32(Bytes& b, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        b[at + (size_t) i] = (uint8_t) (value >> (8 * i));
}

// Lists the sections one after another behind the 32-byte top header, ignoring the count field.
// The walk stops at the first header that no longer fits, so trailing bytes shorter than a header
// are not reported.
std::vector<SectionPlace> sectionsOf(const Bytes& b)
{
    std::vector<SectionPlace> places;
    for (size_t at = 32; at + 32 <= b.size();)
    {
        // The payload length sits 10 bytes into each section header.
        const auto length = read32(b, at + 10);
        places.push_back({ at, at + 32, length });
        // The next section begins right after this payload; a very large stored length pushes `at`
        // past the end and ends the loop.
        at += 32 + length;
    }
    return places;
}

// Copies the serialised block so that mutations never touch the serialiser's buffer.
Bytes bytesOf(const data::SerializedData& serialized)
{
    const auto* p = static_cast<const uint8_t*>(serialized.getData());
    return Bytes(p, p + serialized.getSize());
}

// The content the source containers carry: different from a new object and
// from the target, so any change of the target shows.
ProgramData sourceProgram()
{
    // The program name, one image byte and the information texts all differ from a new program;
    // the hash is updated after the image change so the source stays consistent.
    ProgramData program;
    program.setProgramName("Source");
    program.image[200] = 0x42;
    program.updateHash();
    program.information.programmer = "Source programmer";
    program.information.comment = "Source comment";
    return program;
}

TuneScaleData sourceScale()
{
    TuneScaleData scale;
    scale.notes[64] = { 65, 1, 2 };
    scale.updateHash();
    scale.information.comment = "Source scale";
    return scale;
}

TuneOctData sourceOctave()
{
    TuneOctData octave;
    octave.notes[1] = { 0x7f, 3, 4 };
    octave.updateHash();
    octave.information.comment = "Source octave";
    return octave;
}

std::unique_ptr<LibraryData> sourceLibrary()
{
    auto library = std::make_unique<LibraryData>();
    // Fills only program 5, scale 2 and octave 5, so the other library entries keep their
    // defaults.
    library->getProgramData(5) = sourceProgram();
    library->getTuneScaleData(2) = sourceScale();
    library->getTuneOctData(5) = sourceOctave();
    return library;
}

// Builds a fresh container on each call, so every mutation starts from the same unaltered bytes.
Bytes containerOf(Kind kind)
{
    switch (kind)
    {
        case Kind::program: return bytesOf(sourceProgram().serialize());
        case Kind::scale: return bytesOf(sourceScale().serialize());
        case Kind::octave: return bytesOf(sourceOctave().serialize());
        case Kind::library: return bytesOf(sourceLibrary()->serialize());
    }
    return {};
}

// The whole observable state of a target, as bytes and texts.
std::string snapshot(const ProgramData& p)
{
    // Raw image bytes, then the hash, then both information texts; the "|" keeps text moved
    // between programmer and comment from producing the same string.
    return std::string(reinterpret_cast<const char*>(p.image), ProgramData::imageSize) + p.hash.toStdString()
           + p.information.programmer.toStdString() + "|" + p.information.comment.toStdString();
}

std::string snapshot(const TuneScaleData& s)
{
    return std::string(reinterpret_cast<const char*>(s.notes), TuneScaleData::notesSize) + s.hash.toStdString()
           + s.information.programmer.toStdString() + "|" + s.information.comment.toStdString();
}

std::string snapshot(const TuneOctData& o)
{
    return std::string(reinterpret_cast<const char*>(o.notes), TuneOctData::notesSize) + o.hash.toStdString()
           + o.information.programmer.toStdString() + "|" + o.information.comment.toStdString();
}

// Concatenates the snapshots of every program, scale and octave slot, so a change to any entry
// shows.
std::string snapshot(const LibraryData& library)
{
    std::string all;
    for (int i = 0; i < LibraryData::numPrograms; ++i)
        all += snapshot(library.getProgramData(i));
    for (int i = 0; i < LibraryData::numTuneScales; ++i)
        all += snapshot(library.getTuneScaleData(i));
    for (int i = 0; i < LibraryData::numTuneOcts; ++i)
        all += snapshot(library.getTuneOctData(i));
    return all;
}

// `code` is the deserialiser's return value, `targetChanged` compares snapshots, and `printed` is
// whatever reached stdout during the call.
struct Outcome
{
    int code;
    bool targetChanged;
    std::string printed;
};

// Deserialises into a target that differs from both a new object and the
// source, and tells whether the target changed.
Outcome deserializeInto(Kind kind, const Bytes& bytes)
{
    // Wraps the mutated bytes as the reader's input.
    const data::SerializedData serialized(bytes.data(), bytes.size());
    Outcome outcome {};
    // Flushing first keeps output buffered earlier out of the capture; the second flush after the
    // switch makes sure the reader's own output is captured.
    std::fflush(stdout);
    testing::internal::CaptureStdout();
    switch (kind)
    {
        case Kind::program:
        {
            ProgramData target;
            // The target is set apart from both a new object and the source, so a reset to initial
            // content and an overwrite with the source both change the snapshot.
            target.setProgramName("Keep me");
            target.information.comment = "kept";
            const auto before = snapshot(target);
            outcome.code = x58316_data::ProgramDataDeserializer(target).deserialize(serialized);
            outcome.targetChanged = snapshot(target) != before;
            break;
        }
        case Kind::scale:
        {
            TuneScaleData target;
            target.notes[0] = { 9, 9, 9 };
            target.updateHash();
            target.information.comment = "kept";
            const auto before = snapshot(target);
            outcome.code = x58316_data::TuneScaleDataDeserializer(target).deserialize(serialized);
            outcome.targetChanged = snapshot(target) != before;
            break;
        }
        case Kind::octave:
        {
            TuneOctData target;
            target.notes[0] = { 9, 9, 9 };
            target.updateHash();
            target.information.comment = "kept";
            const auto before = snapshot(target);
            outcome.code = x58316_data::TuneOctDataDeserializer(target).deserialize(serialized);
            outcome.targetChanged = snapshot(target) != before;
            break;
        }
        case Kind::library:
        {
            // Allocated on the heap like the other library objects here; edits to program 0, scale
            // 0 and octave 0 make the library target distinct.
            auto target = std::make_unique<LibraryData>();
            target->getProgramData(0).setProgramName("Keep me");
            target->getTuneScaleData(0).notes[0] = { 9, 9, 9 };
            target->getTuneScaleData(0).updateHash();
            target->getTuneOctData(0).information.comment = "kept";
            const auto before = snapshot(*target);
            outcome.code = x58316_data::LibraryDataDeserializer(*target).deserialize(serialized);
            outcome.targetChanged = snapshot(*target) != before;
            break;
        }
    }
    std::fflush(stdout);
    outcome.printed = testing::internal::GetCapturedStdout();
    return outcome;
}

// `kinds` lists the containers the mutation applies to; `expectedCode` and `targetChanges` are
// checked for each of them.
struct MutationCase
{
    const char* description;
    std::vector<Kind> kinds;
    std::function<void(Bytes&)> mutate;
    int expectedCode;
    bool targetChanges;
};

// Lets gtest print the case's description instead of dumping its bytes.
void PrintTo(const MutationCase& c, std::ostream* os)
{
    *os << c.description;
}

// The cases that apply to every container kind use this list.
const std::vector<Kind> allKinds { Kind::program, Kind::scale, Kind::octave, Kind::library };

// Only shrinks in these cases, dropping bytes from the end.
void cutTo(Bytes& b, size_t size)
{
    b.resize(size);
}

std::vector<MutationCase> mutationCases()
{
    // Offsets used below: the identifier is in the first 8 bytes, the 16-bit header length is at
    // 8, the 32-bit payload length at 10 and the section count at 20; section headers carry their
    // length at 8 and their payload length at 10. The expectations show that any cut or
    // inconsistent length gives code 2 and leaves the target alone, a wrong identifier gives 1,
    // and trailing bytes or a wrong top payload length are tolerated.
    return {
        { "unchanged", allKinds, [](Bytes&) {}, 0, true },
        { "empty", allKinds, [](Bytes& b) { cutTo(b, 0); }, 2, false },
        { "one byte", allKinds, [](Bytes& b) { cutTo(b, 1); }, 2, false },
        { "top header cut by one byte", allKinds, [](Bytes& b) { cutTo(b, 31); }, 2, false },
        { "top header only", allKinds, [](Bytes& b) { cutTo(b, 32); }, 2, false },
        { "cut inside the first section header", allKinds,
          [](Bytes& b) { cutTo(b, sectionsOf(b)[0].header + 16); }, 2, false },
        { "cut inside the first section's data", allKinds,
          [](Bytes& b) {
              // Halving the length places the cut strictly inside a payload; for a 36-byte payload
              // the container is cut 18 bytes into it.
              const auto first = sectionsOf(b)[0];
              cutTo(b, first.data + first.length / 2);
          },
          2, false },
        { "last byte missing", allKinds, [](Bytes& b) { cutTo(b, b.size() - 1); }, 2, false },
        { "top header length 31", allKinds, [](Bytes& b) { write16(b, 8, 31); }, 2, false },
        { "top header length 0", allKinds, [](Bytes& b) { write16(b, 8, 0); }, 2, false },
        { "top header length 64", allKinds, [](Bytes& b) { write16(b, 8, 64); }, 2, false },
        { "section header length 33", allKinds, [](Bytes& b) { write16(b, sectionsOf(b)[0].header + 8, 33); }, 2,
          false },
        { "section payload length 0xFFFFFFFF", allKinds,
          [](Bytes& b) { write32(b, sectionsOf(b)[0].header + 10, 0xFFFFFFFFu); }, 2, false },
        { "last section one byte longer than the data", allKinds,
          [](Bytes& b) {
              // Claims one byte more than remains, so the last section overruns the end by exactly
              // one byte.
              const auto last = sectionsOf(b).back();
              write32(b, last.header + 10, last.length + 1);
          },
          2, false },
        { "count one more than the sections", allKinds, [](Bytes& b) { write32(b, 20, read32(b, 20) + 1); }, 2,
          false },
        { "count 0xFFFFFFFF", allKinds, [](Bytes& b) { write32(b, 20, 0xFFFFFFFFu); }, 2, false },
        { "top payload length 0xFFFFFFFF", allKinds, [](Bytes& b) { write32(b, 10, 0xFFFFFFFFu); }, 0, true },
        { "top identifier of another kind", allKinds, [](Bytes& b) { std::memcpy(b.data(), "qarnZZZZ", 8); }, 1,
          false },
        { "top identifier in other letter case", allKinds, [](Bytes& b) { b[0] = 'Q'; }, 1, false },
        { "trailing bytes after the last section", allKinds, [](Bytes& b) { b.insert(b.end(), 100, 0xAB); }, 0,
          true },
        // No sections: the target is reset to its initial content.
        { "count 0", allKinds, [](Bytes& b) { write32(b, 20, 0); }, 0, true },
        { "information not XML", { Kind::program, Kind::scale, Kind::octave },
          [](Bytes& b) { b[sectionsOf(b)[1].data] = 'x'; }, 3, true },
        { "information with a root of another kind", { Kind::program, Kind::scale, Kind::octave },
          [](Bytes& b) {
              // For the three single kinds, section 1 holds the information text.
              const auto info = sectionsOf(b)[1];
              const std::string xml = "<solvarine_PresetInformation/>";
              // Zero-filling the whole payload leaves the replacement XML zero-terminated.
              std::fill(b.begin() + (long) info.data, b.begin() + (long) (info.data + info.length), 0);
              std::memcpy(b.data() + info.data, xml.data(), xml.size());
          },
          3, true },
        { "information without its zero byte", { Kind::program, Kind::scale, Kind::octave },
          [](Bytes& b) {
              // Shortens the information section and the top payload length by one and drops the
              // final byte, so every length stays consistent and only the terminating zero is
              // gone; the expectation shows this is still accepted.
              write32(b, sectionsOf(b)[1].header + 10, sectionsOf(b)[1].length - 1);
              write32(b, 10, read32(b, 10) - 1);
              b.pop_back();
          },
          0, true },
        { "program 5 holds another kind of container", { Kind::library },
          [](Bytes& b) { std::memcpy(b.data() + sectionsOf(b)[5].data, "qarnTunS", 8); }, 3, true },
        { "program 99 cut inside", { Kind::library },
          [](Bytes& b) { write16(b, sectionsOf(b)[99].data + 8, 0); }, 3, true },
        { "user scale 2 unreadable", { Kind::library },
          [](Bytes& b) { write16(b, sectionsOf(b)[102].data + 8, 16); }, 4, true },
        { "user scale 6 holds a program container", { Kind::library },
          [](Bytes& b) { std::memcpy(b.data() + sectionsOf(b)[105].data, "qarnProg", 8); }, 4, true },
        { "user octave 1 unreadable", { Kind::library },
          [](Bytes& b) { write32(b, sectionsOf(b)[106].data + 20, 3); }, 5, true },
        { "user octave 6 information not XML", { Kind::library },
          [](Bytes& b) {
              // Section 111 of the library holds a whole octave container.
              const auto octave = sectionsOf(b)[111];
              // Inside the octave container: top header, notes section, then
              // the information section's header and text.
              b[octave.data + 32 + 32 + 36 + 32] = 'x';
          },
          5, true },
    };
}

// Empty fixture; the cases come from `mutationCases` through `INSTANTIATE_TEST_SUITE_P`.
class ContainerMutations : public testing::TestWithParam<MutationCase>
{
};

// Applies the case's mutation to each listed kind and checks the code, whether the target changed,
// and that the reader printed nothing.
TEST_P(ContainerMutations, GiveTheirCodeAndTouchTheTargetOnlyWhereAllowed)
{
    const auto& c = GetParam();
    for (auto kind : c.kinds)
    {
        auto bytes = containerOf(kind);
        c.mutate(bytes);
        const auto outcome = deserializeInto(kind, bytes);
        // The kind name in the failure message shows which container broke the expectation.
        EXPECT_EQ(outcome.code, c.expectedCode) << kindName(kind);
        EXPECT_EQ(outcome.targetChanged, c.targetChanges) << kindName(kind);
        EXPECT_EQ(outcome.printed, "") << kindName(kind);
    }
}

// Keeps only letters and digits of the description, since gtest parameter names allow no spaces;
// "top header length 31" becomes "topheaderlength31".
std::string caseName(const testing::TestParamInfo<MutationCase>& info)
{
    std::string name;
    for (const char* p = info.param.description; *p != 0; ++p)
        if (std::isalnum((unsigned char) *p))
            name += *p;
    return name;
}

INSTANTIATE_TEST_SUITE_P(Cases, ContainerMutations, testing::ValuesIn(mutationCases()), caseName);
} // namespace

// Every prefix shorter than the whole container, from empty up to one byte short, must give code 2
// and leave the target unchanged.
TEST(ContainerTruncation, EveryCutOfATuningOrProgramContainerIsRefusedUntouched)
{
    for (auto kind : { Kind::program, Kind::scale, Kind::octave })
    {
        const auto whole = containerOf(kind);
        for (size_t size = 0; size < whole.size(); ++size)
        {
            // Copies the prefix so that the reader sees exactly `size` bytes.
            const Bytes cut(whole.begin(), whole.begin() + (long) size);
            const auto outcome = deserializeInto(kind, cut);
            ASSERT_EQ(outcome.code, 2) << kindName(kind) << " cut to " << size;
            ASSERT_FALSE(outcome.targetChanged) << kindName(kind) << " cut to " << size;
        }
    }
}

// Library containers are large, so only every 331st cut size is tried: 0, 331, 662 and so on.
TEST(ContainerTruncation, CutsOfALibraryContainerAreRefusedUntouched)
{
    const auto whole = containerOf(Kind::library);
    for (size_t size = 0; size < whole.size(); size += 331)
    {
        const Bytes cut(whole.begin(), whole.begin() + (long) size);
        const auto outcome = deserializeInto(Kind::library, cut);
        ASSERT_EQ(outcome.code, 2) << "cut to " << size;
        ASSERT_FALSE(outcome.targetChanged) << "cut to " << size;
    }
}

// A corrupted byte anywhere gives one of the documented codes; the
// sanitizer build checks that nothing reads or writes out of bounds.
TEST(ContainerCorruption, AnyFlippedByteGivesADocumentedCode)
{
    // Each byte of each single-kind container is XORed with 0x01, 0x80 and 0xFF in turn; only the
    // range of the code is checked, not the target.
    for (auto kind : { Kind::program, Kind::scale, Kind::octave })
    {
        const auto whole = containerOf(kind);
        for (size_t at = 0; at < whole.size(); ++at)
            for (uint8_t flip : { (uint8_t) 0x01, (uint8_t) 0x80, (uint8_t) 0xFF })
            {
                auto bytes = whole;
                bytes[at] ^= flip;
                const auto outcome = deserializeInto(kind, bytes);
                // Codes 0 to 3 are accepted here, whatever the damage.
                ASSERT_GE(outcome.code, 0) << kindName(kind) << " byte " << at;
                ASSERT_LE(outcome.code, 3) << kindName(kind) << " byte " << at;
            }
    }
}

// Builds a library container by hand with one more entry of each kind than the library's regular
// slots, as the expected diagnostics show.
TEST(LibrarySerialization, ExtraEntriesReachTheSparesWithTheirDiagnostics)
{
    // 101 programs, 7 user scales and 7 user octaves.
    data::SerializedData serialized;
    {
        data::SerializedSectionDataWriter writer(serialized);
        // Each program gets a distinct name so the entry that lands in slot 99 can be identified
        // afterwards.
        for (int i = 0; i < 101; ++i)
        {
            ProgramData program;
            program.setProgramName("P" + std::to_string(i));
            writer.addSection(x58316_data::libraryProgramSectionIdentifier, program.serialize().getBlock());
        }
        for (int i = 0; i < 7; ++i)
            writer.addSection(x58316_data::libraryTuneScaleSectionIdentifier, sourceScale().serialize().getBlock());
        for (int i = 0; i < 7; ++i)
            writer.addSection(x58316_data::libraryTuneOctSectionIdentifier, sourceOctave().serialize().getBlock());
        // Writes the container with the library identifier; the writer's scope ends right after
        // this, before the container is read.
        writer.finish(x58316_data::libraryContainerIdentifier);
    }

    auto library = std::make_unique<LibraryData>();
    // Captures stdout as in `deserializeInto`, with flushes on both sides.
    std::fflush(stdout);
    testing::internal::CaptureStdout();
    const auto code = x58316_data::LibraryDataDeserializer(*library).deserialize(serialized);
    std::fflush(stdout);
    const auto printed = testing::internal::GetCapturedStdout();

    EXPECT_EQ(code, 0);
    // The surplus entries are reported by index (program 100, scale 6, octave 6) while the result
    // stays 0.
    EXPECT_EQ(printed, "Program Number Error: 100\nTune Scale Number Error: 6\nTune Oct Number Error: 6\n");
    // The name comes back padded with spaces to twelve characters.
    EXPECT_EQ(library->getProgramData(99).getProgramName(), "P99         ");
    EXPECT_EQ(library->getTuneScaleData(5).information.comment, "Source scale");
    EXPECT_EQ(library->getTuneOctData(5).information.comment, "Source octave");
}
