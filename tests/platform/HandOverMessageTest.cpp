/*
 * Tests turning an argument list into a hand-over message and back. A message is the header
 * "szo-arguments-1" with its NUL, then the UTF-8 of each argument followed by one NUL. The tests
 * check the exact bytes, round trips of awkward lists, that any malformed message is refused
 * whole, and that the encoder and the decoder both keep the byte and argument limits.
 */
#include <gtest/gtest.h>

#include "platform/HandOverMessage.h"

namespace
{
using platform::decodeHandOver;
using platform::encodeHandOver;
using namespace std::string_literals;

// The "s" literal keeps the closing NUL in the string; a plain char literal would stop before it
// and leave the header one byte short.
const auto header = "szo-arguments-1\0"s;

// Passes the size along, so the NULs inside the message are read as separators and do not end it.
std::optional<juce::StringArray> decode(const std::string& bytes)
{
    return decodeHandOver(bytes.data(), bytes.size());
}

// Reads each literal as UTF-8, so the multi-byte names in the cases stay whole characters.
juce::StringArray fromUTF8(std::initializer_list<const char*> texts)
{
    juce::StringArray result;
    for (const auto* text : texts)
        result.add(juce::String(juce::CharPointer_UTF8(text)));
    return result;
}

TEST(HandOverMessage, ArgumentsFollowTheHeaderEachEndedByANul)
{
    const auto message = encodeHandOver({ "-NSa b", "/x/\"q\".qarnlib", "" });
    ASSERT_TRUE(message.has_value());
    // The empty third argument is only its NUL, hence the two NULs at the end; an empty list
    // encodes to the header alone.
    EXPECT_EQ(*message, header + "-NSa b\0/x/\"q\".qarnlib\0\0"s);
    EXPECT_EQ(encodeHandOver({}), header);
}

TEST(HandOverMessage, EveryListArrivesAsItWasSent)
{
    // An empty list, one empty argument and two empty arguments differ only in how many NULs
    // follow the header, so each must come back with its own count.
    const juce::StringArray cases[] = {
        {},
        { "" },
        { "", "" },
        fromUTF8({ "/tmp/quote\"nospace.qarnprog", "/tmp/say \"hi\".qarnprog", "\"/tmp/both\"" }),
        fromUTF8({ "/a\\b.qarnlib", "/a\tb\nc\rd.qarnlib", " lead and trail ", "-NSa b", "z.qarnlib" }),
        fromUTF8({ "/tmp/\xe3\x83\xa9\xe3\x82\xa4 one.qarnlib", "\xef\xbf\xbd", "\xf4\x8f\xbf\xbf" }),
    };
    for (const auto& arguments : cases)
    {
        const auto message = encodeHandOver(arguments);
        ASSERT_TRUE(message.has_value());
        const auto received = decode(*message);
        ASSERT_TRUE(received.has_value()) << arguments.joinIntoString("|");
        EXPECT_EQ(*received, arguments);
    }
}

// Anything but a well-formed message is refused whole.
TEST(HandOverMessage, OtherBytesAreRefused)
{
    const struct
    {
        std::string bytes;
        const char* what;
    } cases[] = {
        { "", "nothing" },
        { "\"/a b.qarnlib\" /c.qarnprog", "the text an older launch sent" },
        { "szo-arguments-1", "a header without its NUL" },
        { "szo-arguments-2\0"s, "another header" },
        { header + "/a.qarnlib", "an argument without its NUL" },
        { header + "/a\0/b"s, "the last argument without its NUL" },
        { header + "/a\xff.qarnlib\0"s, "a byte that is no UTF-8" },
        { header + "/\xc0\xae\xc0\xae/a.qarnlib\0"s, "an overlong form" },
        { header + "/\xed\xa0\x80.qarnlib\0"s, "a surrogate" },
        { header + "/\xe3\x83\0"s, "a sequence cut short by the NUL" },
        { header + "/\xf8\x88\x80\x80\x80\0"s, "a five-byte form" },
    };
    for (const auto& c : cases)
        EXPECT_FALSE(decode(c.bytes).has_value()) << c.what;
}

TEST(HandOverMessage, BothSidesKeepTheLimits)
{
    // A message is the header, the argument and one NUL, so the argument is total minus the
    // header's size minus one; a total of 100 would give 83 letters.
    const auto fillTo = [](size_t total) {
        // One argument making the message total bytes long.
        return juce::String::repeatedString("a", static_cast<int>(total - header.size() - 1));
    };
    const auto longest = encodeHandOver({ fillTo(platform::maxHandOverBytes) });
    ASSERT_TRUE(longest.has_value());
    EXPECT_EQ(longest->size(), platform::maxHandOverBytes);
    EXPECT_TRUE(decode(*longest).has_value());
    EXPECT_FALSE(encodeHandOver({ fillTo(platform::maxHandOverBytes + 1) }).has_value());
    // One more NUL adds an empty argument and makes the message one byte longer than the limit.
    EXPECT_FALSE(decode(*longest + std::string(1, '\0')).has_value());

    // Each empty argument costs a single NUL, so this list reaches the argument limit while
    // staying short in bytes.
    juce::StringArray most;
    for (int i = 0; i < platform::maxHandOverArguments; ++i)
        most.add({});
    ASSERT_TRUE(encodeHandOver(most).has_value());
    EXPECT_EQ(decode(*encodeHandOver(most))->size(), platform::maxHandOverArguments);
    // The extra NUL is one more empty argument than allowed, and the decoder must refuse it just
    // as the encoder does below.
    EXPECT_FALSE(decode(*encodeHandOver(most) + std::string(1, '\0')).has_value());
    most.add({});
    EXPECT_FALSE(encodeHandOver(most).has_value());
}
} // namespace
