#include <gtest/gtest.h>

#include "platform/OutsideText.h"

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
