/*
 * Checks that the scale, octave and library containers are written with their own chunk
 * identifiers, section counts and section lengths, that each kind round-trips its note bytes,
 * texts and hash, and that each reader refuses the others' containers. outline walks the
 * serialized bytes without the reader under test. It reads an 8-byte identifier at the start and a
 * little-endian section count at byte 20, then a run of 32-byte section headers, each followed by
 * as many payload bytes as its length field at offset 10 says. printedBy captures standard output
 * around a callable, so a test can require that reading prints nothing. Each test builds fresh
 * objects and shares no state with the others.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "data/LibraryData.h"
#include "data/LibraryDataSerializer.h"
#include "data/SerializedSectionData.h"
#include "data/TuneOctData.h"
#include "data/TuneOctDataSerializer.h"
#include "data/TuneScaleData.h"
#include "data/TuneScaleDataSerializer.h"

using x58316_data::LibraryData;
using x58316_data::TuneOctData;
using x58316_data::TuneScaleData;

namespace
{
// Reads the identifiers of a container's top header and sections straight
// from the bytes, independently of the reader under test.
struct ContainerOutline
{
    // Identifier of the container header, cut at the first NUL or at 8 characters.
    std::string top;
    // Section count as stored in the header, kept apart from how many section headers the walk
    // actually finds.
    uint32_t count = 0;
    // Parallel to lengths: entry n holds the identifier and payload length of the n-th section
    // header met.
    std::vector<std::string> sections;
    std::vector<uint32_t> lengths;
};

// Assembles the value lowest byte first, so the bytes 0x70 0x01 0x00 0x00 give 0x170 = 368,
// whatever the host byte order.
uint32_t readLittleEndian32(const uint8_t* p)
{
    return (uint32_t) p[0] | ((uint32_t) p[1] << 8) | ((uint32_t) p[2] << 16) | ((uint32_t) p[3] << 24);
}

// strnlen caps the scan at 8 bytes, so a name that fills all eight bytes with no terminator stops
// there instead of running into the next field.
std::string readIdentifier(const uint8_t* p)
{
    return std::string(reinterpret_cast<const char*>(p), strnlen(reinterpret_cast<const char*>(p), 8));
}

// The header takes 32 bytes, so the first section header starts at 32. Each step moves past one
// 32-byte section header plus its payload.
ContainerOutline outline(const data::SerializedData& serialized)
{
    ContainerOutline result;
    const auto* bytes = static_cast<const uint8_t*>(serialized.getData());
    result.top = readIdentifier(bytes);
    result.count = readLittleEndian32(bytes + 20);
    size_t position = 32;
    // The walk stops once fewer than 32 bytes remain, so trailing bytes shorter than a header are
    // left unread.
    while (position + 32 <= serialized.getSize())
    {
        result.sections.push_back(readIdentifier(bytes + position));
        const auto length = readLittleEndian32(bytes + position + 10);
        result.lengths.push_back(length);
        position += 32 + length;
    }
    // Landing exactly on the end shows that the section lengths account for every byte. A payload
    // that overruns the buffer or leaves a gap fails here.
    EXPECT_EQ(position, serialized.getSize());
    return result;
}

// Flushing before capture keeps earlier buffered text out of the result. Flushing afterwards
// pushes everything the callable printed into the capture before it is read.
std::string printedBy(const std::function<void()>& code)
{
    std::fflush(stdout);
    testing::internal::CaptureStdout();
    code();
    std::fflush(stdout);
    return testing::internal::GetCapturedStdout();
}
} // namespace

TEST(TuningSerialization, ContainersHaveDistinctSectionIdentifiers)
{
    const auto scale = outline(TuneScaleData().serialize());
    EXPECT_EQ(scale.top, "qarnTunS");
    EXPECT_EQ(scale.count, 2u);
    ASSERT_EQ(scale.sections.size(), 2u);
    // 384 payload bytes are 128 notes of 3 bytes each. The octave's 36 below are 12 notes of 3
    // bytes.
    EXPECT_EQ(scale.lengths[0], 384u);

    const auto octave = outline(TuneOctData().serialize());
    EXPECT_EQ(octave.top, "qarnTunO");
    ASSERT_EQ(octave.sections.size(), 2u);
    EXPECT_EQ(octave.lengths[0], 36u);

    const auto library = outline(LibraryData().serialize());
    EXPECT_EQ(library.top, "qarnLibD");
    // 112 sections: indices 0 to 99 share one identifier, then two runs of six (100 to 105 and 106
    // to 111) each share one of their own, as the loops at the end check.
    EXPECT_EQ(library.count, 112u);
    ASSERT_EQ(library.sections.size(), 112u);
    EXPECT_EQ(library.sections[0], "qarnLibP");
    EXPECT_EQ(library.sections[99], "qarnLibP");

    // Every kind of chunk has its own eight-character name.
    std::set<std::string> names { "qarnProg", "qarnPrgD", "qarnPrgI", "qarnLibD", "qarnLibP", "qarnTunS", "qarnTunO",
                                  scale.sections[0], scale.sections[1], octave.sections[0], octave.sections[1],
                                  library.sections[100], library.sections[106] };
    // All 13 strings go into a set, so a size of 13 proves that no two chunk kinds reuse a name,
    // including the scale, octave and library sections.
    EXPECT_EQ(names.size(), 13u);
    for (const auto& name : names)
        EXPECT_EQ(name.size(), 8u) << name;
    for (int i = 100; i < 106; ++i)
        EXPECT_EQ(library.sections[(size_t) i], library.sections[100]);
    for (int i = 106; i < 112; ++i)
        EXPECT_EQ(library.sections[(size_t) i], library.sections[106]);
}

TEST(TuningSerialization, ScaleAndOctaveRoundTrip)
{
    TuneScaleData scale;
    for (int k = 0; k < TuneScaleData::numNotes; ++k)
        scale.notes[k] = { (uint8_t) (127 - k), (uint8_t) (k % 128), (uint8_t) ((k * 7) % 128) };
    // A non-ASCII programmer name and a comment holding XML-special characters check that the
    // texts survive encoding unchanged.
    scale.information.programmer = juce::String(juce::CharPointer_UTF8("Jos\xc3\xa9"));
    scale.information.comment = "A <scale> & more";
    // The hash is refreshed after editing the notes so that the copy's hash has a current value to
    // match.
    scale.updateHash();

    TuneScaleData scaleCopy;
    ASSERT_TRUE(scaleCopy.deserialize(scale.serialize()));
    EXPECT_EQ(std::memcmp(scaleCopy.notes, scale.notes, TuneScaleData::notesSize), 0);
    EXPECT_EQ(scaleCopy.information.programmer, scale.information.programmer);
    EXPECT_EQ(scaleCopy.information.comment, scale.information.comment);
    EXPECT_EQ(scaleCopy.hash, scale.hash);

    TuneOctData octave;
    octave.notes[0] = { 0x74, 1, 2 };
    octave.notes[11] = { 23, 127, 127 };
    octave.information.programmer = "Octave maker";
    octave.updateHash();

    TuneOctData octaveCopy;
    // The copy starts with a non-empty comment, so an empty result proves that reading overwrites
    // the texts and does not keep what was there.
    octaveCopy.information.comment = "replaced by the empty comment";
    ASSERT_TRUE(octaveCopy.deserialize(octave.serialize()));
    EXPECT_EQ(std::memcmp(octaveCopy.notes, octave.notes, TuneOctData::notesSize), 0);
    EXPECT_EQ(octaveCopy.information.programmer, "Octave maker");
    EXPECT_EQ(octaveCopy.information.comment, "");
    EXPECT_EQ(octaveCopy.hash, octave.hash);
}

TEST(TuningSerialization, TheKindsAreNotInterchangeable)
{
    TuneScaleData scale;
    TuneOctData octave;
    x58316_data::ProgramData program;
    // Each reader is handed a container of another kind and must return 1. The program reader
    // reports the same refusal as false.
    EXPECT_EQ(x58316_data::TuneScaleDataDeserializer(scale).deserialize(octave.serialize()), 1);
    EXPECT_EQ(x58316_data::TuneScaleDataDeserializer(scale).deserialize(program.serialize()), 1);
    EXPECT_EQ(x58316_data::TuneOctDataDeserializer(octave).deserialize(scale.serialize()), 1);
    EXPECT_EQ(x58316_data::LibraryDataDeserializer(*std::make_unique<LibraryData>()).deserialize(scale.serialize()), 1);
    EXPECT_FALSE(program.deserialize(scale.serialize()));
}

TEST(LibrarySerialization, ALibraryWithChangedTuningsRoundTrips)
{
    auto original = std::make_unique<LibraryData>();
    for (int i = 0; i < LibraryData::numPrograms; ++i)
    {
        auto& program = original->getProgramData(i);
        program.setProgramName(("Program " + std::to_string(i)).c_str());
        // Each program gets a distinct byte at scaleSetOffset: 128 + i % 12, so program 13 gets
        // 129.
        program.image[x58316_data::ProgramData::scaleSetOffset] = (uint8_t) (128 + i % 12);
        program.updateHash();
        program.information.programmer = "Programmer " + juce::String(i);
        program.information.comment = "Comment " + juce::String(i);
    }
    for (int i = 0; i < LibraryData::numTuneScales; ++i)
    {
        auto& scale = original->getTuneScaleData(i);
        for (int k = 0; k < TuneScaleData::numNotes; ++k)
            scale.notes[k] = { (uint8_t) k, (uint8_t) (i * 10 + 1), (uint8_t) (k % 128) };
        scale.information.programmer = "Scale programmer " + juce::String(i);
        scale.information.comment = "Scale comment " + juce::String(i);
        scale.updateHash();
    }
    for (int i = 0; i < LibraryData::numTuneOcts; ++i)
    {
        auto& octave = original->getTuneOctData(i);
        // Octave i changes only note i, so every octave differs from the default and from each
        // other at a different key.
        octave.notes[i] = { 0x74, (uint8_t) i, 99 };
        octave.information.programmer = "Octave programmer " + juce::String(i);
        octave.information.comment = "Octave comment " + juce::String(i);
        octave.updateHash();
    }

    const auto serialized = original->serialize();
    auto copy = std::make_unique<LibraryData>();
    std::string output;
    // The ASSERT inside the lambda only leaves the lambda. The empty-output check then shows that
    // a well-formed library reads without printing diagnostics.
    output = printedBy([&] { ASSERT_TRUE(copy->deserialize(serialized)); });
    EXPECT_EQ(output, "");

    for (int i = 0; i < LibraryData::numPrograms; ++i)
    {
        const auto& a = copy->getProgramData(i);
        const auto& b = original->getProgramData(i);
        // ASSERT is used over the 100 programs so the first mismatch stops the test instead of
        // reporting every later index.
        ASSERT_EQ(std::memcmp(a.image, b.image, x58316_data::ProgramData::imageSize), 0) << i;
        ASSERT_EQ(a.hash, b.hash) << i;
        ASSERT_EQ(a.information.programmer, b.information.programmer) << i;
        ASSERT_EQ(a.information.comment, b.information.comment) << i;
    }
    for (int i = 0; i < LibraryData::numTuneScales; ++i)
    {
        const auto& a = copy->getTuneScaleData(i);
        const auto& b = original->getTuneScaleData(i);
        EXPECT_EQ(std::memcmp(a.notes, b.notes, TuneScaleData::notesSize), 0) << i;
        EXPECT_EQ(a.hash, b.hash) << i;
        EXPECT_EQ(a.information.programmer, b.information.programmer) << i;
        EXPECT_EQ(a.information.comment, b.information.comment) << i;
    }
    for (int i = 0; i < LibraryData::numTuneOcts; ++i)
    {
        const auto& a = copy->getTuneOctData(i);
        const auto& b = original->getTuneOctData(i);
        EXPECT_EQ(std::memcmp(a.notes, b.notes, TuneOctData::notesSize), 0) << i;
        EXPECT_EQ(a.hash, b.hash) << i;
        EXPECT_EQ(a.information.programmer, b.information.programmer) << i;
        EXPECT_EQ(a.information.comment, b.information.comment) << i;
    }
}
