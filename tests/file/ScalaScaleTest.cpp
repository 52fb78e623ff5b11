/*
 * Checks ScalaScale::read on in-memory text. Accepted inputs must give the stated count and the
 * pitches in semitones, with pitch 0 fixed at 0 and listed pitches from index 1 on. Cents are
 * divided by 100, and ratios and whole numbers become 12 * log2. Refused inputs must return
 * failedToImportScalaData and keep the scale from the read before. A last test covers counts above
 * 512.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "file/ScalaScale.h"

using file::ReadError;
using x58316_file::ScalaScale;

namespace
{
ReadError readScale(const std::string& text, ScalaScale& scale)
{
    // The stream reads the string's bytes without its own copy, so the text must outlive it, as it
    // does here.
    juce::MemoryInputStream input(text.data(), text.size(), false);
    return scale.read(input);
}

// Each line is a value of 100 to 1200 cents followed by the given line end.
std::string twelveEqualLines(const std::string& lineEnd)
{
    std::string text;
    for (int k = 1; k <= 12; ++k)
        text += std::to_string(k * 100) + ".0" + lineEnd;
    return text;
}

struct ScaleCase
{
    const char* description;
    std::string text;
    int count;
    // Expected listed pitches only; pitch 0 is checked separately.
    std::vector<float> pitches; // semitones, pitch 1 first
};

// Expected semitones computed outside this code: 1200 * log2(ratio) / 100.
const float fifth = 7.019550f;      // 3/2
const float majorSecond = 2.039100f; // 9/8
const float majorThird = 3.863137f;  // 5/4

class ScalaScaleReads : public testing::TestWithParam<ScaleCase>
{
};

TEST_P(ScalaScaleReads, GivesThePitchesInSemitones)
{
    const auto& c = GetParam();
    ScalaScale scale;
    ASSERT_EQ(readScale(c.text, scale), ReadError::noError) << c.description;
    EXPECT_EQ(scale.getStatedCount(), c.count) << c.description;
    ASSERT_EQ(scale.getNumDegrees(), (int) c.pitches.size()) << c.description;
    // Pitch 0 is the unison, always exactly 0.
    EXPECT_EQ(scale.getPitch(0), 0.0f);
    for (size_t k = 0; k < c.pitches.size(); ++k)
        EXPECT_NEAR(scale.getPitch((int) k + 1), c.pitches[k], 1.0e-4f) << c.description << ", pitch " << k + 1;
}

const std::vector<float> equalTwelve { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 };

// Notes on the cases: a bare 2 is the ratio 2/1 = 12 semitones; .5 cents is 0.005 semitones; 3/
// reads as 3/1 = 12 + 7.019550 = 19.019550; the high-bit bytes inside the third value are skipped,
// leaving 100.0.
INSTANTIATE_TEST_SUITE_P(
    Files, ScalaScaleReads,
    testing::Values(
        ScaleCase { "comments, description, count, cents with LF",
                    "! equal.scl\n!\nTwelve equal steps\n12\n!\n" + twelveEqualLines("\n"), 12, equalTwelve },
        ScaleCase { "the same with CRLF", "! equal.scl\r\n!\r\nTwelve equal steps\r\n12\r\n!\r\n"
                                              + twelveEqualLines("\r\n"),
                    12, equalTwelve },
        ScaleCase { "no comment line after the count", "! equal.scl\n!\nTwelve\n 12\n" + twelveEqualLines("\n"), 12,
                    equalTwelve },
        ScaleCase { "an empty description line", "!\n\n12\n" + twelveEqualLines("\n"), 12, equalTwelve },
        ScaleCase { "no line end after the last pitch", "x\n3\n100.0\n200.0\n300.0", 3, { 1, 2, 3 } },
        ScaleCase { "ratios, a whole number and a negative cents value", "ratios\n4\n3/2\n2\n-100.0\n5/4\n", 4,
                    { fifth, 12, -1, majorThird } },
        ScaleCase { "trailing text after values is a comment", "just\n 3 ! notes\n 9/8 major 2nd\n 701.955 fifth 3/2\n"
                                                               " 2/1 octave\n",
                    3, { majorSecond, fifth, 12 } },
        ScaleCase { "values after blanks and tabs, blank lines between", "x\n\t2\n\n   \t150.5   \n\n\t2/1\n", 2,
                    { 1.505f, 12 } },
        ScaleCase { "comment lines between pitches", "x\n2\n! first\n100.\n! second\n.5\n", 2, { 1, 0.005f } },
        ScaleCase { "bytes with the high bit set are skipped", "Gr\xc3\xbc\xc3\x9f" "e\n2\n1\xc2\xb0" "00.0\n2\n", 2,
                    { 1, 12 } },
        ScaleCase { "a ratio without denominator digits is over 1", "x\n1\n3/\n", 1, { 19.019550f } },
        ScaleCase { "count 0 reads no pitch", "x\n0\n", 0, {} }));

struct FailureCase
{
    const char* description;
    std::string text;
};

class ScalaScaleRefuses : public testing::TestWithParam<FailureCase>
{
};

TEST_P(ScalaScaleRefuses, WithTheScalaCodeAndChangesNothing)
{
    ScalaScale scale;
    // A good two-pitch scale read first, so each failure can be shown to keep count 2 and pitches
    // 1 and 2.
    ASSERT_EQ(readScale("x\n2\n100.0\n200.0\n", scale), ReadError::noError);

    const auto& c = GetParam();
    EXPECT_EQ(readScale(c.text, scale), ReadError::failedToImportScalaData) << c.description;
    EXPECT_EQ(scale.getStatedCount(), 2) << c.description;
    EXPECT_EQ(scale.getPitch(1), 1.0f) << c.description;
    EXPECT_EQ(scale.getPitch(2), 2.0f) << c.description;
}

INSTANTIATE_TEST_SUITE_P(
    Files, ScalaScaleRefuses,
    testing::Values(FailureCase { "empty", "" },
                    FailureCase { "comments only", "! a\n! b\n" },
                    FailureCase { "no count", "description\n\n! none\n" },
                    FailureCase { "fewer pitches than the count", "x\n12\n" + twelveEqualLines("\n").substr(6) },
                    FailureCase { "a minus inside a value", "x\n2\n1-2\n100.0\n" },
                    FailureCase { "two minus signs", "x\n1\n--100.0\n" },
                    FailureCase { "two points", "x\n1\n1.2.3\n" },
                    FailureCase { "two slashes", "x\n1\n3/2/1\n" },
                    FailureCase { "a point in a ratio", "x\n1\n3/2.0\n" },
                    FailureCase { "a slash after a point", "x\n1\n1.5/2\n" },
                    FailureCase { "the ratio 0", "x\n1\n0/1\n" },
                    FailureCase { "the whole number 0", "x\n1\n0\n" },
                    FailureCase { "a ratio over nothing", "x\n1\n/2\n" },
                    FailureCase { "a zero byte ends the input", std::string("x\n2\n700.0\n\0" "800.0\n", 17) },
                    FailureCase { "a number too large to be a pitch",
                                  "x\n1\n" + std::string(400, '9') + "\n" }));

TEST(ScalaScale, CountsAbove512ReadTheFirst512Pitches)
{
    std::string text = "large\n600\n";
    for (int k = 1; k <= 600; ++k)
        text += std::to_string(k) + ".0\n";
    ScalaScale scale;
    // The stated count stays 600, but only 512 degrees are kept; pitch 512 is 512 cents = 5.12
    // semitones.
    ASSERT_EQ(readScale(text, scale), ReadError::noError);
    EXPECT_EQ(scale.getStatedCount(), 600);
    EXPECT_EQ(scale.getNumDegrees(), 512);
    EXPECT_NEAR(scale.getPitch(512), 5.12f, 1.0e-5f);

    // A count with more digits than any number holds asks for 512 pitches
    // and fails for lack of them.
    EXPECT_EQ(readScale("huge\n" + std::string(40, '9') + "\n100.0\n", scale), ReadError::failedToImportScalaData);
}
} // namespace
