#include "data/XmlCharacterProtection.h"

#include <cstdint>
#include <cstring>

namespace data
{
namespace
{
// U+E000, the first private use character, as UTF-8.
constexpr char marker[] = "\xEE\x80\x80";
constexpr size_t markerSize = 3;
constexpr uint32_t markerCodePoint = 0xE000;
constexpr uint32_t largestCodePoint = 0x10FFFF;

// The letter that stands for a character after the marker.
char letterFor(uint32_t c)
{
    if (c == markerCodePoint)
        return '0';
    if (c >= 1 && c <= 0x20)
        return (char) ('@' + c);
    if (c == 0xFFFE)
        return 'a';
    if (c == 0xFFFF)
        return 'b';
    return 0;
}

uint32_t codePointFor(char letter)
{
    if (letter == '0')
        return markerCodePoint;
    if (letter >= 'A' && letter <= '`')
        return (uint32_t) (letter - '@');
    if (letter == 'a')
        return 0xFFFE;
    if (letter == 'b')
        return 0xFFFF;
    return 0;
}

void appendUtf8(std::string& out, uint32_t c)
{
    if (c < 0x80)
    {
        out += (char) c;
        return;
    }
    // Only U+E000, U+FFFE and U+FFFF are protected beyond ASCII.
    out += (char) (0xE0 | (c >> 12));
    out += (char) (0x80 | ((c >> 6) & 0x3F));
    out += (char) (0x80 | (c & 0x3F));
}

bool isXmlWhitespace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The characters the parser reads as they are, when they stand for
// themselves (tab and line feed; a carriage return only in a value).
bool needsProtection(uint32_t c)
{
    return c != '\t' && c != '\n' && c != ' ' && (c == markerCodePoint || c == 0xFFFE || c == 0xFFFF || c < 0x20);
}

class Protector
{
public:
    Protector(const char* text, size_t size) : text(text), size(size) {}

    bool run(std::string& result)
    {
        size_t i = 0;
        while (i < size)
        {
            if (text[i] == '<')
            {
                afterStartTag = false;
                i = skipMarkup(i);
            }
            else
            {
                i = protectTextRun(i);
            }
        }
        if (!changed)
            return false;
        out.append(text + copiedUpTo, size - copiedUpTo);
        result.swap(out);
        return true;
    }

private:
    bool startsWith(size_t at, const char* word) const
    {
        const auto length = std::strlen(word);
        return size - at >= length && std::memcmp(text + at, word, length) == 0;
    }

    // The position after the first `word` at or after `from`, or the end.
    size_t after(size_t from, const char* word) const
    {
        const auto length = std::strlen(word);
        for (auto i = from; i < size; ++i)
        {
            const auto* found = static_cast<const char*>(std::memchr(text + i, word[0], size - i));
            if (found == nullptr)
                break;
            i = (size_t) (found - text);
            if (startsWith(i, word))
                return i + length;
        }
        return size;
    }

    size_t skipMarkup(size_t at)
    {
        if (startsWith(at, "<!--"))
            return after(at + 4, "-->");
        if (startsWith(at, "<![CDATA["))
        {
            const auto end = after(at + 9, "]]>");
            wholeTextReferences = false;
            protectRange(at + 9, end, false, true);
            return end;
        }
        if (startsWith(at, "<?"))
            return after(at + 2, "?>");

        // A tag: attribute values are texts, the rest is copied.
        for (auto i = at + 1; i < size; ++i)
        {
            const char c = text[i];
            if (c == '>')
            {
                afterStartTag = text[at + 1] != '/' && text[i - 1] != '/';
                return i + 1;
            }
            if (c != '"' && c != '\'')
                continue;
            const auto* close = static_cast<const char*>(std::memchr(text + i + 1, c, size - i - 1));
            const auto valueEnd = close != nullptr ? (size_t) (close - text) : size;
            // A raw carriage return in a value is white space to the parser,
            // as XML says; the writers write a value's own as a reference.
            wholeTextReferences = false;
            protectRange(i + 1, valueEnd, true, false);
            i = valueEnd;
        }
        return size;
    }

    size_t protectTextRun(size_t at)
    {
        const auto* next = static_cast<const char*>(std::memchr(text + at, '<', size - at));
        const auto end = next != nullptr ? (size_t) (next - text) : size;
        bool blank = true;
        for (auto i = at; i < end && blank; ++i)
            blank = isXmlWhitespace(text[i]);
        // All the text of an element, not text between its elements.
        const bool wholeText = afterStartTag && startsWith(end, "</");
        if (!blank)
        {
            // References to white space only where they may be all of a
            // text: between elements the parser drops them, as before.
            wholeTextReferences = wholeText;
            protectRange(at, end, true, true);
        }
        else if (wholeText)
        {
            // The whole text of an element, though only white space: it is
            // a text of its own (a comment of one tab), not layout.
            for (auto i = at; i < end; ++i)
                replace(i, 1, letterFor((unsigned char) text[i]));
        }
        return end;
    }

    void protectRange(size_t begin, size_t end, bool references, bool carriageReturns)
    {
        for (auto i = begin; i < end;)
        {
            const auto byte = (unsigned char) text[i];
            if (byte == '&' && references)
            {
                i = protectReference(i, end);
                continue;
            }
            if (byte < 0x20)
            {
                if (needsProtection(byte) && (byte != '\r' || carriageReturns))
                    replace(i, 1, letterFor(byte));
                ++i;
                continue;
            }
            if ((byte == 0xEE || byte == 0xEF) && end - i >= 3)
            {
                const auto c = ((uint32_t) (byte & 0x0F) << 12) | ((uint32_t) (text[i + 1] & 0x3F) << 6)
                               | (uint32_t) (text[i + 2] & 0x3F);
                const bool continued = ((unsigned char) text[i + 1] & 0xC0) == 0x80
                                       && ((unsigned char) text[i + 2] & 0xC0) == 0x80;
                if (continued && needsProtection(c))
                {
                    replace(i, 3, letterFor(c));
                    i += 3;
                    continue;
                }
            }
            ++i;
        }
    }

    // A numbered reference at `at` ("&#n;" or "&#xh;") to a protected
    // character is replaced; the position after what was looked at.
    size_t protectReference(size_t at, size_t end)
    {
        auto i = at + 1;
        if (i >= end || text[i] != '#')
            return at + 1;
        ++i;
        const bool hexadecimal = i < end && text[i] == 'x';
        if (hexadecimal)
            ++i;
        const auto digitsStart = i;
        uint32_t value = 0;
        for (; i < end; ++i)
        {
            const char c = text[i];
            int digit = -1;
            if (c >= '0' && c <= '9')
                digit = c - '0';
            else if (hexadecimal && c >= 'a' && c <= 'f')
                digit = c - 'a' + 10;
            else if (hexadecimal && c >= 'A' && c <= 'F')
                digit = c - 'A' + 10;
            if (digit < 0)
                break;
            // Past the largest character the value only needs to stay past it.
            if (value <= largestCodePoint)
                value = value * (hexadecimal ? 16u : 10u) + (uint32_t) digit;
        }
        if (i == digitsStart || i >= end || text[i] != ';')
            return i;
        const bool whiteSpace = value == '\t' || value == '\n' || value == ' ';
        if (value != 0 && value <= largestCodePoint && (needsProtection(value) || (whiteSpace && wholeTextReferences)))
            replace(at, i + 1 - at, letterFor(value));
        return i + 1;
    }

    void replace(size_t at, size_t length, char letter)
    {
        out.append(text + copiedUpTo, at - copiedUpTo);
        out.append(marker, markerSize);
        out += letter;
        copiedUpTo = at + length;
        changed = true;
    }

    const char* text;
    size_t size;
    std::string out;
    size_t copiedUpTo = 0;
    bool changed = false;
    // The last markup was a start tag, and no text came since.
    bool afterStartTag = false;
    // The range being protected is all the text of an element.
    bool wholeTextReferences = false;
};
} // namespace

bool protectCharacters(const char* text, size_t size, std::string& out)
{
    return Protector(text, size).run(out);
}

void restoreCharacters(std::string& text)
{
    auto found = text.find(marker, 0, markerSize);
    if (found == std::string::npos)
        return;

    std::string restored;
    restored.reserve(text.size());
    size_t copiedUpTo = 0;
    for (; found != std::string::npos; found = text.find(marker, found + markerSize, markerSize))
    {
        const auto c = found + markerSize < text.size() ? codePointFor(text[found + markerSize]) : 0;
        if (c == 0)
            continue;
        restored.append(text, copiedUpTo, found - copiedUpTo);
        appendUtf8(restored, c);
        copiedUpTo = found + markerSize + 1;
    }
    restored.append(text, copiedUpTo, std::string::npos);
    text.swap(restored);
}
} // namespace data
