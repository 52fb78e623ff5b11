#pragma once

#include <string>
#include <vector>

namespace testsupport
{
// Byte sequences that are not well-formed UTF-8 (the Unicode table of
// well-formed sequences), each with what it is. Lenient decoders read some of
// them as other characters: the overlong forms of "." and "/" turn a name
// into "..", or a path.
struct MalformedUtf8
{
    const char* what;
    std::string bytes;
};

inline const std::vector<MalformedUtf8>& malformedUtf8()
{
    static const std::vector<MalformedUtf8> cases = {
        { "overlong '.' in two bytes", "\xc0\xae" },
        { "overlong '/' in two bytes", "\xc0\xaf" },
        { "overlong '.' in three bytes", "\xe0\x80\xae" },
        { "overlong '/' in four bytes", "\xf0\x80\x80\xaf" },
        { "overlong U+07FF in three bytes", "\xe0\x9f\xbf" },
        { "high surrogate U+D800", "\xed\xa0\x80" },
        { "low surrogate U+DFFF", "\xed\xbf\xbf" },
        { "five-byte form", "\xf8\x88\x80\x80\x80" },
        { "six-byte form", "\xfc\x84\x80\x80\x80\x80" },
        { "U+110000, beyond the last code point", "\xf4\x90\x80\x80" },
        { "lead byte F5", "\xf5\x80\x80\x80" },
        { "three-byte sequence cut after two", "\xe3\x83" },
        { "four-byte sequence cut after three", "\xf0\x9f\x8e" },
        { "lone continuation byte", "\x80" },
        { "bytes FE FF", "\xfe\xff" },
    };
    return cases;
}
} // namespace testsupport
