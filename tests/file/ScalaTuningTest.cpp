/*
 * Checks ScalaTuning's conversion of a read ScalaScale and a TuneMap into the 128 notes of a user
 * scale or the 12 notes of a user octave. The tests cover the linear layout with no map, shifting,
 * limiting, offsetting and degree picking by a map, refusal of maps that cannot be applied,
 * decideMapUse's three outcomes, and how a single pitch is clamped and encoded into note bytes.
 * Scales are built by reading text and maps are built directly in memory, so only the conversion
 * is under test.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "file/ScalaScale.h"
#include "file/ScalaTuning.h"
#include "file/TuneMap.h"

using file::ReadError;
using x58316_data::TuneNote;
using x58316_file::ScalaScale;
using x58316_file::ScalaTuning;
using x58316_file::TuneMap;

namespace
{
// Prepends a description and the count; a failed read is reported through EXPECT, but the scale is
// still returned.
ScalaScale scaleOf(const std::string& pitchLines, int count)
{
    ScalaScale scale;
    const auto text = "test\n" + std::to_string(count) + "\n" + pitchLines;
    juce::MemoryInputStream input(text.data(), text.size(), false);
    EXPECT_EQ(scale.read(input), ReadError::noError);
    return scale;
}

ScalaScale equalTemperament()
{
    std::string lines;
    for (int k = 1; k <= 12; ++k)
        lines += std::to_string(k * 100) + ".0\n";
    return scaleOf(lines, 12);
}

// A loaded map of `size` keys: identity mapping, keys 0 to 127, middle
// note 60, no offset, octave degree = size.
TuneMap identityMap(int size)
{
    TuneMap map;
    map.clear();
    map.size = size;
    map.octaveDegree = size;
    // jmax keeps the modulo defined for size 0.
    for (int i = 0; i < TuneMap::numEntries; ++i)
        map.entries[i] = i % juce::jmax(1, size);
    return map;
}

TuneMap noMap()
{
    TuneMap map;
    // A cleared map, for which decideMapUse reports that no map is in use.
    map.clear();
    return map;
}

TuneNote whole(int semitone)
{
    // Only the low 7 bits are kept, so -1 becomes 0x7f as an octave note stores it.
    return { (uint8_t) (semitone & 0x7f), 0, 0 };
}

void expectNote(const TuneNote& actual, const TuneNote& expected, const std::string& where)
{
    EXPECT_EQ(actual.note, expected.note) << where;
    EXPECT_EQ(actual.centH, expected.centH) << where;
    EXPECT_EQ(actual.centL, expected.centL) << where;
}

// The expected note of every key as a function of the key.
template <typename Expected>
void expectScaleNotes(const TuneNote (&notes)[128], Expected expected)
{
    for (int key = 0; key < 128; ++key)
        expectNote(notes[key], expected(key), "key " + std::to_string(key));
}
} // namespace

TEST(ScalaTuning, EqualTemperamentGivesWholeSemitonesEverywhere)
{
    const auto scale = equalTemperament();
    TuneNote scaleNotes[128];
    ASSERT_EQ(ScalaTuning::computeUserScaleNotes(scale, noMap(), scaleNotes), ReadError::noError);
    expectScaleNotes(scaleNotes, [](int key) { return whole(key); });

    TuneNote octaveNotes[12];
    ASSERT_EQ(ScalaTuning::computeUserOctaveNotes(scale, noMap(), octaveNotes), ReadError::noError);
    for (int k = 0; k < 12; ++k)
        expectNote(octaveNotes[k], whole(k), "note " + std::to_string(k));

    // An identity map of 12 keys around key 60 changes nothing.
    ASSERT_EQ(ScalaTuning::computeUserScaleNotes(scale, identityMap(12), scaleNotes), ReadError::noError);
    expectScaleNotes(scaleNotes, [](int key) { return whole(key); });
}

TEST(ScalaTuning, LinearLayoutRepeatsThePeriod)
{
    // Three degrees: 0, 2 and 5 semitones, period 12.
    const auto scale = scaleOf("200.0\n500.0\n1200.0\n", 3);
    TuneNote notes[128];
    // Keys step through degrees 0, 2, 5 and then rise 12 per period: key 4 is period 1, degree 1 =
    // 14; key 32 is period 10, degree 2 = 125.
    ASSERT_EQ(ScalaTuning::computeUserScaleNotes(scale, noMap(), notes), ReadError::noError);
    expectNote(notes[0], whole(0), "key 0");
    expectNote(notes[1], whole(2), "key 1");
    expectNote(notes[2], whole(5), "key 2");
    expectNote(notes[4], whole(14), "key 4");
    expectNote(notes[32], whole(10 * 12 + 5), "key 32");
    // From key 33 on the pitch passes 127.5 and is held at 127.49.
    expectNote(notes[127], { 127, 62, 92 }, "key 127");

    TuneNote octave[12];
    ASSERT_EQ(ScalaTuning::computeUserOctaveNotes(scale, noMap(), octave), ReadError::noError);
    // Note 3 is period 1, degree 0 = 12; note 11 is period 3, degree 2.
    expectNote(octave[3], whole(12), "note 3");
    // 3 * 12 + 5 = 41 is held at 23.49.
    expectNote(octave[11], { 23, 62, 92 }, "note 11");

    // A count of 0 gives zeros.
    const auto empty = scaleOf("", 0);
    ASSERT_EQ(ScalaTuning::computeUserScaleNotes(empty, noMap(), notes), ReadError::noError);
    expectScaleNotes(notes, [](int) { return whole(0); });
}

TEST(ScalaTuning, MapShiftsLimitsAndOffsetsTheKeys)
{
    const auto scale = equalTemperament();
    TuneNote notes[128];

    auto shifted = identityMap(12);
    shifted.middleNote = 62;
    ASSERT_EQ(ScalaTuning::computeUserScaleNotes(scale, shifted, notes), ReadError::noError);
    // Middle note 62 moves every pitch 2 down, clipped at 0.
    expectScaleNotes(notes, [](int key) { return whole(juce::jmax(0, key - 2)); });

    auto limited = identityMap(12);
    limited.firstNote = 10;
    limited.lastNote = 20;
    ASSERT_EQ(ScalaTuning::computeUserScaleNotes(scale, limited, notes), ReadError::noError);
    // Keys outside first to last note get 0 instead of a pitch.
    expectScaleNotes(notes, [](int key) { return whole(key >= 10 && key <= 20 ? key : 0); });

    auto offset = identityMap(12);
    offset.offset = 9.0f;
    ASSERT_EQ(ScalaTuning::computeUserScaleNotes(scale, offset, notes), ReadError::noError);
    // A 9-semitone offset adds to every key, held at 127.49 above the top.
    expectScaleNotes(notes, [](int key) { return key + 9 <= 127 ? whole(key + 9) : TuneNote { 127, 62, 92 }; });

    // A map of fewer keys than the scale has degrees picks degrees.
    auto pentatonic = identityMap(5);
    pentatonic.octaveDegree = 12;
    const int degrees[] = { 0, 2, 4, 7, 9 };
    std::copy(std::begin(degrees), std::end(degrees), pentatonic.entries);
    ASSERT_EQ(ScalaTuning::computeUserScaleNotes(scale, pentatonic, notes), ReadError::noError);
    // The five entries pick degrees of a 12-degree period; key 13 is period 2, entry 3: 24 + 7 =
    // 31.
    expectScaleNotes(notes, [&](int key) {
        const int semitones = key / 5 * 12 + degrees[key % 5];
        return semitones <= 127 ? whole(semitones) : TuneNote { 127, 62, 92 };
    });
}

TEST(ScalaTuning, KeysFarBelowTheMiddleNoteLandInLowerOctaves)
{
    const auto scale = equalTemperament();

    auto high = identityMap(12);
    high.middleNote = 100;
    TuneNote notes[128];
    ASSERT_EQ(ScalaTuning::computeUserScaleNotes(scale, high, notes), ReadError::noError);
    // Key 100 plays pitch 60, so key k plays k - 40, clipped at 0.
    expectScaleNotes(notes, [](int key) { return whole(juce::jmax(0, key - 40)); });

    auto aboveKey = identityMap(12);
    aboveKey.middleNote = 61;
    TuneNote octave[12];
    ASSERT_EQ(ScalaTuning::computeUserOctaveNotes(scale, aboveKey, octave), ReadError::noError);
    // With middle note 61 the octave starts one semitone below 0.
    expectNote(octave[0], whole(-1), "note 0");
    for (int k = 1; k < 12; ++k)
        expectNote(octave[k], whole(k - 1), "note " + std::to_string(k));

    // A middle note far above every key pushes every note below the lowest octave value, holding
    // it at -12.5.
    aboveKey.middleNote = 255;
    ASSERT_EQ(ScalaTuning::computeUserOctaveNotes(scale, aboveKey, octave), ReadError::noError);
    for (int k = 0; k < 12; ++k)
        expectNote(octave[k], { 0x73, 64, 0 }, "note " + std::to_string(k)); // held at -12.5
}

TEST(ScalaTuning, MapsThatCannotBeAppliedAreRefused)
{
    const auto scale = equalTemperament();
    TuneNote notes[128];
    TuneNote octave[12];

    auto missingDegree = identityMap(12);
    // Degree 12 is beyond the 12 degrees of the scale, so the map cannot be applied.
    missingDegree.entries[3] = 12;
    EXPECT_EQ(ScalaTuning::computeUserScaleNotes(scale, missingDegree, notes), ReadError::failedToImportScalaData);
    EXPECT_EQ(ScalaTuning::computeUserOctaveNotes(scale, missingDegree, octave), ReadError::failedToImportScalaData);

    // A map larger than the 256 entries it can hold: keys 0 to 39 would
    // need entries 260 to 299.
    auto large = identityMap(300);
    large.octaveDegree = 12;
    large.middleNote = 100;
    for (int i = 0; i < TuneMap::numEntries; ++i)
        large.entries[i] = i % 12;
    // With middle note 100, keys 0 to 39 fall below the start of the 300-key map and would need
    // entries past the 256 stored.
    EXPECT_EQ(ScalaTuning::computeUserScaleNotes(scale, large, notes), ReadError::failedToImportScalaData);
    // ...while keys that stay within the table are fine.
    large.firstNote = 40;
    EXPECT_EQ(ScalaTuning::computeUserScaleNotes(scale, large, notes), ReadError::noError);

    auto hugeOffset = identityMap(12);
    hugeOffset.offset = std::numeric_limits<float>::infinity();
    // An infinite offset gives no storable pitch and is refused.
    EXPECT_EQ(ScalaTuning::computeUserScaleNotes(scale, hugeOffset, notes), ReadError::failedToImportScalaData);
}

TEST(ScalaTuning, AMapForAnotherCountIsNotUsed)
{
    const auto scale = equalTemperament();
    auto other = identityMap(7);
    other.middleNote = 50;
    // A 7-key map does not fit a 12-degree scale; decideMapUse reports this, and the conversion
    // below ignores the map and lays the scale out linearly.
    EXPECT_EQ(ScalaTuning::decideMapUse(scale, other), ScalaTuning::MapUse::doesNotFit);
    EXPECT_EQ(ScalaTuning::decideMapUse(scale, identityMap(12)), ScalaTuning::MapUse::applied);
    EXPECT_EQ(ScalaTuning::decideMapUse(scale, noMap()), ScalaTuning::MapUse::none);

    TuneNote notes[128];
    ASSERT_EQ(ScalaTuning::computeUserScaleNotes(scale, other, notes), ReadError::noError);
    expectScaleNotes(notes, [](int key) { return whole(key); });
}

TEST(ScalaTuning, PitchesBecomeNotesAsTheInstrumentStoresThem)
{
    struct Case
    {
        // The input pitch; the two notes are what the scale and octave conversions must give for
        // it.
        float semitones;
        TuneNote scaleNote;
        TuneNote octaveNote;
    };
    // Fractions in 1/16384 semitone as high and low 7 bits; the held values
    // 127.49 and 23.49 computed in single precision outside this code
    // (fractions 8028.125 and 8028.156, so 8028 = 62 * 128 + 92).
    const Case cases[] = {
        { 0.0f, { 0, 0, 0 }, { 0, 0, 0 } },
        { 60.5f, { 60, 64, 0 }, { 23, 62, 92 } },
        { 11.25f, { 11, 32, 0 }, { 11, 32, 0 } },
        { 7.0195503f, { 7, 2, 64 }, { 7, 2, 64 } },
        { -0.5f, { 0, 0, 0 }, { 0x7f, 64, 0 } },
        { -1.25f, { 0, 0, 0 }, { 0x7e, 96, 0 } },
        { -12.5f, { 0, 0, 0 }, { 0x73, 64, 0 } },
        { -40.0f, { 0, 0, 0 }, { 0x73, 64, 0 } },
        { 127.49f, { 127, 62, 92 }, { 23, 62, 92 } },
        { 127.4999f, { 127, 63, 126 }, { 23, 62, 92 } },
        { 127.5f, { 127, 62, 92 }, { 23, 62, 92 } },
        { 1.0e9f, { 127, 62, 92 }, { 23, 62, 92 } },
        { 23.4999f, { 23, 63, 126 }, { 23, 63, 126 } },
    };
    for (const auto& c : cases)
    {
        const auto where = std::to_string(c.semitones);
        expectNote(ScalaTuning::toUserScaleNote(c.semitones), c.scaleNote, "scale " + where);
        expectNote(ScalaTuning::toUserOctaveNote(c.semitones), c.octaveNote, "octave " + where);
    }
}
