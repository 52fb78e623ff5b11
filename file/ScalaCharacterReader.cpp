/*
 * Reads a Scala text stream one character at a time, with one character of push-back. next drops
 * bytes of 0x80 and above and stops for good at a zero byte or the stream's end. The line helpers
 * build on it, so a lone carriage return, a carriage return with a line feed, or a line feed each
 * end one line.
 */
#include "file/ScalaCharacterReader.h"

namespace x58316_file
{
namespace
{
// A value that neither a character nor endOfInput can take, marking the push-back slot empty.
constexpr int nothingPending = ScalaCharacterReader::endOfInput - 1;
} // namespace

int ScalaCharacterReader::next()
{
    if (pending != nothingPending)
    {
        const int c = pending;
        pending = nothingPending;
        return c;
    }

    while (!ended)
    {
        char byte = 0;
        if (stream.read(&byte, 1) != 1 || byte == 0)
        {
            ended = true;
            break;
        }
        const auto value = (unsigned char) byte;
        if (value < 0x80)
            return value;
    }
    return endOfInput;
}

bool ScalaCharacterReader::consumeLineFeedAfterCarriageReturn()
{
    const int following = next();
    if (following == '\n')
        return true;
    pending = following;
    return false;
}

void ScalaCharacterReader::skipRestOfLine(int justRead)
{
    int c = justRead;
    for (;;)
    {
        if (c == endOfInput || c == '\n')
            return;
        if (c == '\r' && consumeLineFeedAfterCarriageReturn())
            return;
        c = next();
    }
}

bool ScalaCharacterReader::readIntegerLine(int64_t& result, bool allowNegative)
{
    int64_t value = 0;
    bool hasDigits = false;
    bool negative = false;
    for (;;)
    {
        const int c = next();
        // Input that ends before the line does gives false, even after digits.
        if (c == endOfInput)
            return false;
        if (isBlank(c))
            continue;
        if (isDigit(c))
        {
            hasDigits = true;
            value = appendDigit(value, c);
            continue;
        }
        if (allowNegative && c == '-')
        {
            negative = true;
            continue;
        }
        // A line without digits, such as a comment, is skipped and the next one tried; blanks
        // between digits are ignored and a minus anywhere negates, so "1 2" reads 12.
        skipRestOfLine(c);
        if (hasDigits)
        {
            result = negative ? -value : value;
            return true;
        }
    }
}
} // namespace x58316_file
