#pragma once

#include <juce_core/juce_core.h>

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
