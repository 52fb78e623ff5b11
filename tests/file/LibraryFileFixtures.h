/*
 * Builds a library in which every slot holds distinct, recognisable data, and compares libraries
 * field by field for the file tests. makeVariedLibrary fills each program, user scale and user
 * octave from the make helpers. Those helpers derive bytes from the slot index and refresh the
 * hash before the texts are set. The expect helpers compare image or note bytes, both texts and
 * the stored hash. entriesOf opens an archive with MemoryBasedZipUncompressor and returns each
 * entry's name and bytes in archive order, so tests can edit entries and rebuild the archive.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "data/LibraryData.h"
#include "file/MemoryBasedZipUncompressor.h"
#include "support/HandBuiltZip.h"

namespace libraryfixtures
{
using x58316_data::LibraryData;
using x58316_data::ProgramData;
using x58316_data::TuneOctData;
using x58316_data::TuneScaleData;

// Bytes are derived from the index so each program differs. For i = 99 the byte at 200 is 297
// truncated to 41, and the last byte is 255 - 99 = 156. The texts hold characters that XML must
// escape, plus a UTF-8 umlaut.
inline ProgramData makeProgram(int i)
{
    ProgramData program;
    program.setProgramName("Program " + std::to_string(i));
    program.image[ProgramData::scaleSetOffset] = (uint8_t) (i % 23);
    program.image[200] = (uint8_t) (i * 3);
    program.image[447] = (uint8_t) (255 - i); // the last byte travels too
    // The hash is refreshed after the image bytes are final, so expectSameProgram's hash
    // comparison matches what this program holds.
    program.updateHash();
    program.information.programmer = "Programmer <" + juce::String(i) + "> & \"Co\"";
    program.information.comment = juce::String::fromUTF8("Kommentar f\xC3\xBCr Nummer ") + juce::String(i);
    return program;
}

inline TuneScaleData makeScale(int s)
{
    TuneScaleData scale;
    // Each value is reduced modulo 128, so the fixture's note bytes stay in 0..127; for s = 5 and
    // k = 127 the note is {4, 0, 117}.
    for (int k = 0; k < TuneScaleData::numNotes; ++k)
        scale.notes[k] = { (uint8_t) ((k + s) % 128), (uint8_t) ((k * 5 + s) % 128), (uint8_t) ((k * 11) % 128) };
    scale.updateHash();
    scale.information.programmer = "Scale maker " + juce::String(s);
    scale.information.comment = "Scale comment " + juce::String(s);
    return scale;
}

inline TuneOctData makeOctave(int o)
{
    TuneOctData octave;
    for (int k = 0; k < TuneOctData::numNotes; ++k)
        octave.notes[k] = { (uint8_t) ((k + 0x74 + o) % 128), (uint8_t) ((k * 7 + o) % 128), (uint8_t) (o * 9) };
    octave.updateHash();
    octave.information.programmer = "Octave maker " + juce::String(o);
    octave.information.comment = "Octave comment " + juce::String(o);
    return octave;
}

// Every program, user scale and user octave differs from the initial ones
// and from each other, and carries texts that need escaping in XML.
inline std::unique_ptr<LibraryData> makeVariedLibrary()
{
    auto library = std::make_unique<LibraryData>();
    for (int i = 0; i < LibraryData::numPrograms; ++i)
        library->getProgramData(i) = makeProgram(i);
    for (int s = 0; s < LibraryData::numTuneScales; ++s)
        library->getTuneScaleData(s) = makeScale(s);
    for (int o = 0; o < LibraryData::numTuneOcts; ++o)
        library->getTuneOctData(o) = makeOctave(o);
    return library;
}

inline void expectSameProgram(const ProgramData& actual, const ProgramData& expected)
{
    // The whole image is compared with memcmp, so a single differing byte fails, the last one
    // included.
    EXPECT_EQ(std::memcmp(actual.image, expected.image, ProgramData::imageSize), 0);
    EXPECT_EQ(actual.information.programmer, expected.information.programmer);
    EXPECT_EQ(actual.information.comment, expected.information.comment);
    EXPECT_EQ(actual.hash, expected.hash);
}

// Serves both user scales and user octaves: Tuning needs getNoteBytes, notesSize, information and
// hash.
template <typename Tuning>
void expectSameTuning(const Tuning& actual, const Tuning& expected)
{
    EXPECT_EQ(std::memcmp(actual.getNoteBytes(), expected.getNoteBytes(), Tuning::notesSize), 0);
    EXPECT_EQ(actual.information.programmer, expected.information.programmer);
    EXPECT_EQ(actual.information.comment, expected.information.comment);
    EXPECT_EQ(actual.hash, expected.hash);
}

inline void expectSameLibrary(const LibraryData& actual, const LibraryData& expected)
{
    for (int i = 0; i < LibraryData::numPrograms; ++i)
    {
        // SCOPED_TRACE tags any failure with its slot, and EXPECT keeps going, so every differing
        // slot is reported in one run.
        SCOPED_TRACE("program " + std::to_string(i));
        expectSameProgram(actual.getProgramData(i), expected.getProgramData(i));
    }
    for (int s = 0; s < LibraryData::numTuneScales; ++s)
    {
        SCOPED_TRACE("user scale " + std::to_string(s));
        expectSameTuning(actual.getTuneScaleData(s), expected.getTuneScaleData(s));
    }
    for (int o = 0; o < LibraryData::numTuneOcts; ++o)
    {
        SCOPED_TRACE("user octave " + std::to_string(o));
        expectSameTuning(actual.getTuneOctData(o), expected.getTuneOctData(o));
    }
}
// One entry of an archive as read back: its name and its bytes.
struct Entry
{
    std::string name;
    std::string bytes;
};
using Entries = std::vector<Entry>;

// Every entry of an archive file, in archive order.
inline Entries entriesOf(const juce::File& archive)
{
    // If uncompressing fails, the failure is recorded and whatever entries were found are still
    // returned.
    MemoryBasedZipUncompressor zip(archive);
    EXPECT_TRUE(zip.uncompressAll().wasOk());
    Entries entries;
    for (int i = 0; i < zip.getNumEntries(); ++i)
    {
        const auto name = zip.getEntry(i)->filename;
        entries.push_back({ name.toStdString(), testsupport::toBytes(*zip.findEntry(name)) });
    }
    return entries;
}
} // namespace libraryfixtures
