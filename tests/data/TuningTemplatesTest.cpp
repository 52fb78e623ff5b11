/*
 * Checks the built-in tuning templates against fixed expectations: their names in index order, an
 * MD5 of each template's 384 bytes with every byte at most 127, single key entries in a
 * parameterised suite, and whole-octave cent deviations recomputed from each entry's note and two
 * fine bytes. Template 0 must equal the default user scale notes byte for byte. Each template is
 * indexed by key, and each entry holds a note, centH and centL.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "data/Md5Hash.h"
#include "data/TuningTemplates.h"

using x58316_data::tuningTemplates;

namespace
{
// MD5 of each template's 384 bytes, from an independent generator written in
// Python that reads the factory tables and applies their rules (with floor
// division below a pattern's start key).
const char* const templateMd5[x58316_data::numTuningTemplates] = {
    "69fd76b1343d173d1c5baeccc8c5e50d", "a40692efe385f98c5d4a720d38fc5270", "a1d3c60c484ea8033c2efd58ca340bb8",
    "2d0c25b5819d8e3254f76a30d7f509bd", "d5577067a1d3f59e3fd4247c971772b3", "a3d2412eb21cb0dd342bf1b0b938490f",
    "b10b9d17d71c08f1a6aaf48adef8b606", "f0b79af222d5d438e1ccdf9b06b10412", "740683a9bf90f6acbf49cc6f2cb8152b",
    "9a5c6507799dc9b2d009c19946fc3113", "4861601671dbd8551f4833188be61e04", "255c6cc58a64b2a5668a9253f720d8cf",
    "da3872e39ee89c1c0e4881c411701543", "5dbfbf80f9011ab8cc3e833ad20313b4", "470d5269fb12b88c7d3f7bca1f8ec6ef",
    "c45a16d599d7a1675f743f77a724365b", "1f9fb449db9ea552f048020b49a6447b", "a0ab88787db359a91f013e6f2f6e5623",
    "17268eda2602dcccf6c94a4ece9e682f", "0a47724030aa045142cd84bd75eb98a3", "97bb2d8254f524555a7963ce9787ecda",
    "50d6127794f3593b35aaff3e67f80daf", "d6ce1676f402bfc4da558b825953ae8a",
};

// One key of one template and the note, centH and centL it must hold; templateIndex follows the
// order of tuningTemplateNames, so 8 is Ionian and 15 is QZV002.
struct SpotCase
{
    int templateIndex;
    int key;
    int note;
    int centH;
    int centL;
};

// Stands where a key holds 127 in all three fields, as the keys outside the patterns of templates
// 14 and 16 do in the cases below.
constexpr int maxValue = 127;
} // namespace

TEST(TuningTemplates, NamesInIndexOrder)
{
    const char* expected[] = { "Equal Temp", "Pure Major", "Pure Minor", "Pythagorean", "Werckmeister", "Kirnberger",
                               "Slendro", "Pelog", "Ionian", "Dorian", "Aeolian", "Major Penta", "Minor Penta",
                               "Reverse", "QZV001", "QZV002", "QZV003", "QZV004", "QZV005", "QZV006", "QJ001",
                               "QJ002", "QJ003" };
    // The expected names are written in the same index order as the templates, so a name that
    // moves is reported at the index it moved to.
    for (int i = 0; i < x58316_data::numTuningTemplates; ++i)
        EXPECT_STREQ(x58316_data::tuningTemplateNames[i], expected[i]) << i;
}

TEST(TuningTemplates, EveryTemplateMatchesTheIndependentTables)
{
    EXPECT_EQ(sizeof(tuningTemplates[0]), 384u);
    // Template 0, Equal Temp, must be exactly the notes a user scale starts with.
    EXPECT_EQ(std::memcmp(tuningTemplates[0], x58316_data::defaultTuneScaleNotes, 384), 0);
    for (int i = 0; i < x58316_data::numTuningTemplates; ++i)
    {
        EXPECT_EQ(data::md5Hex(tuningTemplates[i], 384), templateMd5[i]) << "template " << i;
        // The bytes are read as unsigned so a value of 128 or more fails; ASSERT_LE ends the test
        // at the first such byte instead of reporting every one.
        const auto* bytes = reinterpret_cast<const uint8_t*>(tuningTemplates[i]);
        for (int b = 0; b < 384; ++b)
            ASSERT_LE(bytes[b], 127) << "template " << i << " byte " << b;
    }
}

class TemplateSpotValues : public testing::TestWithParam<SpotCase>
{
};

TEST_P(TemplateSpotValues, HoldTheFactoryEntry)
{
    const auto& c = GetParam();
    // Entries are looked up directly by key, so key is an index from 0 to 127 into the template.
    const auto& entry = tuningTemplates[c.templateIndex][c.key];
    EXPECT_EQ(entry.note, c.note);
    EXPECT_EQ(entry.centH, c.centH);
    EXPECT_EQ(entry.centL, c.centL);
}

INSTANTIATE_TEST_SUITE_P(Cases, TemplateSpotValues,
    testing::Values(
        SpotCase { 1, 61, 60, 89, 77 }, SpotCase { 1, 127, 127, 2, 72 }, SpotCase { 1, 0, 0, 0, 0 },
        SpotCase { 3, 61, 61, 17, 66 },
        // Ionian: equal temperament around the pattern of keys 25 to 99.
        SpotCase { 8, 24, 24, 0, 0 }, SpotCase { 8, 25, 0, 0, 0 }, SpotCase { 8, 60, 60, 0, 0 },
        SpotCase { 8, 61, 62, 0, 0 }, SpotCase { 8, 99, 127, 0, 0 }, SpotCase { 8, 100, 100, 0, 0 },
        SpotCase { 9, 27, 3, 0, 0 }, SpotCase { 9, 99, 127, 0, 0 }, SpotCase { 10, 30, 8, 0, 0 },
        SpotCase { 11, 34, 34, 0, 0 }, SpotCase { 11, 35, 0, 0, 0 }, SpotCase { 11, 88, 127, 0, 0 },
        SpotCase { 11, 89, 89, 0, 0 }, SpotCase { 12, 36, 3, 0, 0 }, SpotCase { 12, 88, 127, 0, 0 },
        SpotCase { 13, 0, 120, 0, 0 }, SpotCase { 13, 120, 0, 0, 0 }, SpotCase { 13, 121, 121, 0, 0 },
        SpotCase { 13, 127, 127, 0, 0 },
        SpotCase { 14, 24, maxValue, maxValue, maxValue }, SpotCase { 14, 25, 0, 0, 0 },
        SpotCase { 14, 52, 47, 10, 124 }, SpotCase { 14, 53, 48, 0, 0 }, SpotCase { 14, 98, 125, 69, 62 },
        SpotCase { 14, 99, maxValue, maxValue, maxValue }, SpotCase { 14, 127, maxValue, maxValue, maxValue },
        // QZV002 with its three exceptions.
        SpotCase { 15, 24, 24, 0, 0 }, SpotCase { 15, 25, 0, 0, 0 }, SpotCase { 15, 48, 36, 0, 0 },
        SpotCase { 15, 49, 36, 94, 92 }, SpotCase { 15, 50, 42, 12, 102 }, SpotCase { 15, 51, 42, 25, 77 },
        SpotCase { 15, 101, 126, 64, 0 }, SpotCase { 15, 102, 102, 0, 0 },
        SpotCase { 16, 24, maxValue, maxValue, maxValue }, SpotCase { 16, 25, 0, 0, 0 },
        SpotCase { 16, 87, 106, 112, 82 }, SpotCase { 16, 99, 127, 2, 64 },
        SpotCase { 16, 100, maxValue, maxValue, maxValue },
        SpotCase { 17, 4, 4, 0, 0 }, SpotCase { 17, 5, 0, 0, 0 }, SpotCase { 17, 123, 127, 83, 12 },
        SpotCase { 17, 124, 124, 0, 0 },
        // QZV005 and QZV006 extend below key 60 with floor division.
        SpotCase { 18, 0, 27, 76, 16 }, SpotCase { 18, 59, 58, 63, 24 }, SpotCase { 18, 60, 60, 0, 0 },
        SpotCase { 18, 82, 72, 0, 0 }, SpotCase { 18, 127, 97, 105, 61 },
        SpotCase { 19, 0, 33, 122, 127 }, SpotCase { 19, 59, 58, 63, 24 }, SpotCase { 19, 127, 88, 125, 64 },
        SpotCase { 20, 24, 24, 0, 0 }, SpotCase { 20, 25, 37, 0, 0 }, SpotCase { 20, 108, 24, 0, 0 },
        SpotCase { 20, 109, 109, 0, 0 },
        SpotCase { 21, 23, 23, 0, 0 }, SpotCase { 21, 24, 31, 0, 0 }, SpotCase { 21, 108, 107, 108, 102 },
        SpotCase { 21, 109, 109, 0, 0 },
        SpotCase { 22, 23, 23, 0, 0 }, SpotCase { 22, 24, 66, 72, 123 }, SpotCase { 22, 66, 66, 126, 92 },
        SpotCase { 22, 67, 67, 0, 0 }, SpotCase { 22, 108, 67, 52, 61 }, SpotCase { 22, 109, 109, 0, 0 }));

// A template and the cents, rounded, by which each of its twelve pitch classes must sit above or
// below equal temperament in every octave.
struct CentsCase
{
    int templateIndex;
    int cents[12]; // deviation from equal temperament, C first, to the nearest cent
};

class TemplateCents : public testing::TestWithParam<CentsCase>
{
};

TEST_P(TemplateCents, DeviateFromEqualTemperamentAsListed)
{
    const auto& c = GetParam();
    // Ten octaves cover keys 0 to 119; keys 120 to 127 are left to the spot cases.
    for (int octave = 0; octave < 10; ++octave)
        for (int pitchClass = 0; pitchClass < 12; ++pitchClass)
        {
            const int key = octave * 12 + pitchClass;
            const auto& entry = tuningTemplates[c.templateIndex][key];
            // The two fine bytes form a 14-bit fraction of a semitone, centH*128 + centL out of
            // 16384, added to the note's distance from the key. For template 1 at key 61: 89*128 +
            // 77 = 11469, 11469/16384 = 0.700, and 60 - 61 + 0.700 = -0.300 semitones.
            const double semitones = entry.note - key + (entry.centH * 128 + entry.centL) / 16384.0;
            // lround gives whole cents, so -29.999 becomes -30, the value listed for pitch class 1
            // of template 1; ASSERT stops at the first key that differs.
            ASSERT_EQ((int) std::lround(semitones * 100.0), c.cents[pitchClass])
                << "template " << c.templateIndex << " key " << key;
        }
}

INSTANTIATE_TEST_SUITE_P(Cases, TemplateCents,
    testing::Values(CentsCase { 1, { 0, -30, 4, 15, -14, -2, -32, 2, -28, -16, 17, -12 } },
                    CentsCase { 2, { 0, 33, 4, 16, -14, -2, 31, 2, 14, -16, 18, -12 } },
                    CentsCase { 6, { 0, 0, 63, 0, 0, -16, 0, 39, 0, 75, 0, 0 } },
                    CentsCase { 7, { 0, 0, -33, 0, 12, 37, 0, -17, 0, 35, 0, 0 } }));
