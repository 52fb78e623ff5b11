#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "platform/OutsideText.h"
#include "support/MalformedUtf8.h"

namespace
{
// Each byte that does not begin a well-formed UTF-8 sequence stands for one
// replacement character; the expected texts follow the Unicode table of
// well-formed byte sequences.
TEST(OutsideText, WellFormedSequencesStayAndEveryOtherByteBecomesOneReplacementCharacter)
{
    const std::string replacement = "\xef\xbf\xbd";
    const struct
    {
        std::string bytes;
        std::string expected;
    } cases[] = {
        { "plain/lib.qarnlib", "plain/lib.qarnlib" },
        { "\xe3\x83\xa9\xe3\x82\xa4.qarnlib", "\xe3\x83\xa9\xe3\x82\xa4.qarnlib" }, // two kana
        { "\xf0\x9f\x8e\xb9", "\xf0\x9f\x8e\xb9" },                                   // U+1F3B9
        { "\xf4\x8f\xbf\xbf", "\xf4\x8f\xbf\xbf" },                                   // U+10FFFF
        { std::string("x \xf4"), "x " + replacement },                                // a lead byte at the end
        { "\xe3\x83", replacement + replacement },                                    // a sequence cut short
        { "\x80" "a", replacement + "a" },                                            // a stray continuation byte
        { "\xc0\xaf", replacement + replacement },                                    // an overlong "/"
        { "\xe0\x80\xaf", replacement + replacement + replacement },                  // an overlong "/" in three bytes
        { "\xed\xa0\x80", replacement + replacement + replacement },                  // a surrogate
        { "\xf4\x90\x80\x80", replacement + replacement + replacement + replacement },// beyond U+10FFFF
        { "\xff\xfe", replacement + replacement },
        { std::string("a\0b", 3), "a" + replacement + "b" },
    };

    for (const auto& c : cases)
    {
        const auto text = platform::textFromOutsideBytes(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(text.toStdString(), c.expected) << testing::PrintToString(c.bytes);
        EXPECT_TRUE(juce::CharPointer_UTF8::isValidString(text.toRawUTF8(), 1 << 20));
        // Every character is reached and the walk ends at the text's end.
        int characters = 0;
        for (auto character : text)
        {
            (void) character;
            ++characters;
        }
        EXPECT_EQ(characters, text.length());
    }

    EXPECT_EQ(platform::textFromOutsideBytes(nullptr), juce::String());
    EXPECT_EQ(platform::textFromOutsideBytes("x \xf4").toStdString(), "x " + replacement);
}
} // namespace

namespace
{
// The strict check agrees with the Unicode table: every malformed form is
// refused, wherever it stands in a name, and well-formed names pass.
TEST(OutsideText, TheStrictCheckRefusesEveryMalformedFormAndPassesWellFormedNames)
{
    for (const auto& c : testsupport::malformedUtf8())
        for (const auto& bytes : { c.bytes, "x/" + c.bytes + "/cfg", "name" + c.bytes })
            EXPECT_FALSE(platform::isStrictUtf8(bytes.data(), bytes.size())) << c.what << " in " << bytes;

    for (const std::string bytes : { "", "plain/lib.qarnlib", "\xe3\x83\xa9\xe3\x82\xa4", "\xf0\x9f\x8e\xb9",
                                     "\xf4\x8f\xbf\xbf", "\xed\x9f\xbf", "\xee\x80\x80", "\xc2\x80" })
        EXPECT_TRUE(platform::isStrictUtf8(bytes.data(), bytes.size())) << bytes;
    EXPECT_FALSE(platform::isStrictUtf8("a\0b", 3));
}

// A sequence cut short by the end of the given range is malformed even when
// the byte just beyond the range would complete it: the checks read only the
// range, wherever the sequence starts in it (a check that counted what is
// left from the range's start, not from the sequence's, would read on). Once
// with the completing byte really there (so reading it changes the answer),
// once in a heap block of exactly the range's length (so the address
// sanitizer sees any read beyond it).
TEST(OutsideText, ASequenceCutShortAtTheEndIsMalformedAndNothingBeyondTheRangeIsRead)
{
    const std::string replacement = "\xef\xbf\xbd";
    const struct
    {
        std::string before; // well-formed bytes in the range before the sequence
        std::string whole;  // a well-formed sequence
        size_t given;       // the bytes of it that are given
    } cases[] = {
        { "", "\xe3\x83\x80", 2 },     // U+30C0 without its last byte
        { "", "\xe3\x83\x80", 1 },
        { "", "\xf0\x9f\x8e\xb9", 3 }, // U+1F3B9 without its last byte
        { "", "\xf0\x9f\x8e\xb9", 2 },
        { "", "\xc3\xa9", 1 },         // U+00E9 without its last byte
        { "a", "\xe3\x83\x80", 2 },    // 3 bytes given, the sequence at offset 1
        { "ab", "\xf0\x9f\x8e\xb9", 3 },
        { "\xc3\xa9", "\xe3\x83\x80", 1 },
        { "lib/", "\xc3\xa9", 1 },
    };
    for (const auto& c : cases)
    {
        const auto given = c.before.size() + c.given;
        const auto completed = c.before + c.whole;
        std::string expected = c.before;
        for (size_t i = 0; i < c.given; ++i)
            expected += replacement;

        const auto longer = std::make_unique<char[]>(completed.size());
        std::memcpy(longer.get(), completed.data(), completed.size());
        const auto exact = std::make_unique<char[]>(given);
        std::memcpy(exact.get(), completed.data(), given);
        for (const char* data : { longer.get(), exact.get() })
        {
            EXPECT_FALSE(platform::isStrictUtf8(data, given)) << completed << " cut to " << given;
            EXPECT_EQ(platform::textFromOutsideBytes(data, given).toStdString(), expected)
                << completed << " cut to " << given;
        }
    }
}
} // namespace
