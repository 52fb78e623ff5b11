#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <limits>

namespace x58316_file
{
// Hands the text of a Scala scale or keyboard-map file to its parser one
// byte at a time. Bytes with the high bit set are skipped wherever they
// occur; a zero byte or the end of the stream is the end of the input, and
// everything after it stays unread.
class ScalaCharacterReader
{
public:
    static constexpr int endOfInput = -1;

    // Whole numbers are held at the int range, so a long digit run cannot
    // overflow.
    static constexpr int64_t integerCeiling = std::numeric_limits<int32_t>::max();

    // The stream must outlive the reader.
    explicit ScalaCharacterReader(juce::InputStream& input) : stream(input) {}
    virtual ~ScalaCharacterReader() = default;

    // The next byte below 0x80, or endOfInput.
    int next();

    // Finishes the line of the character just read: nothing more when that
    // character ends the line itself (a line feed, or a carriage return
    // directly followed by a line feed, which is consumed), otherwise
    // everything up to and including the next line end.
    void skipRestOfLine(int justRead);

    // One number on a line of its own: blanks skipped, digits read, any other
    // character ends the line, which completes the number when it has digits.
    // With allowNegative a "-" anywhere before the end makes it negative.
    // False when the input ends before a number is complete.
    bool readIntegerLine(int64_t& result, bool allowNegative);

    // The value with the digit character c appended, held at integerCeiling.
    static int64_t appendDigit(int64_t value, int c) { return juce::jmin(integerCeiling, value * 10 + (c - '0')); }

    static bool isDigit(int c) { return c >= '0' && c <= '9'; }

    // Spaces and tabs between the parts of a line.
    static bool isBlank(int c) { return c == ' ' || c == '\t'; }

private:
    bool consumeLineFeedAfterCarriageReturn();

    juce::InputStream& stream;
    int pending = endOfInput - 1; // a byte looked at but not yet taken
    bool ended = false;

    JUCE_DECLARE_NON_COPYABLE(ScalaCharacterReader)
};
} // namespace x58316_file
