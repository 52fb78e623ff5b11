/*
 * Checks outside bytes against strict UTF-8 one sequence at a time, through a single helper that
 * both the converting and the checking functions walk with. The converter swaps each byte that
 * starts no well-formed sequence for U+FFFD and moves on by one byte. The checker instead stops at
 * the first such byte.
 */
#include "platform/OutsideText.h"

#include <cstring>
#include <string>

namespace platform
{
namespace
{
const char replacementCharacter[] = "\xef\xbf\xbd";

bool isContinuation(unsigned char byte)
{
    return (byte & 0xc0) == 0x80;
}

// The length of the well-formed sequence at data (at most size bytes), or 0.
size_t wellFormedLength(const unsigned char* data, size_t size)
{
    const unsigned char lead = data[0];
    // 0x00 lies outside this range, so a NUL falls through to the final else and is never
    // accepted.
    if (lead >= 0x01 && lead <= 0x7f)
        return 1;

    size_t length = 0;
    unsigned char low = 0x80, high = 0xbf; // the range of the second byte
    if (lead >= 0xc2 && lead <= 0xdf)
        length = 2;
    else if (lead >= 0xe0 && lead <= 0xef)
    {
        length = 3;
        if (lead == 0xe0)
            low = 0xa0; // overlong below
        else if (lead == 0xed)
            high = 0x9f; // surrogates
    }
    else if (lead >= 0xf0 && lead <= 0xf4)
    {
        length = 4;
        if (lead == 0xf0)
            low = 0x90; // overlong below
        else if (lead == 0xf4)
            high = 0x8f; // beyond U+10FFFF
    }
    else
        return 0; // NUL, a continuation byte, an overlong lead or a lead beyond U+10FFFF

    // size is tested first so that data[1] is read only when the whole sequence fits. For example,
    // E0 80 80 fails here because 0x80 is below 0xa0, and each of its three bytes then becomes
    // U+FFFD.
    if (size < length || data[1] < low || data[1] > high)
        return 0;
    for (size_t i = 2; i < length; ++i)
        if (!isContinuation(data[i]))
            return 0;
    return length;
}
} // namespace

juce::String textFromOutsideBytes(const char* data, size_t size)
{
    if (data == nullptr || size == 0)
        return {};

    std::string checked;
    // Reserving size bytes covers well-formed input; every replaced byte grows to three bytes.
    checked.reserve(size);
    const auto* bytes = reinterpret_cast<const unsigned char*>(data);
    size_t position = 0;
    while (position < size)
    {
        const auto length = wellFormedLength(bytes + position, size - position);
        if (length == 0)
        {
            checked += replacementCharacter;
            ++position;
            continue;
        }
        checked.append(data + position, length);
        position += length;
    }
    return juce::String::fromUTF8(checked.data(), static_cast<int>(checked.size()));
}

bool isStrictUtf8(const char* data, size_t size)
{
    if (size == 0)
        return true;
    if (data == nullptr)
        return false;
    const auto* bytes = reinterpret_cast<const unsigned char*>(data);
    for (size_t position = 0; position < size;)
    {
        const auto length = wellFormedLength(bytes + position, size - position);
        if (length == 0)
            return false;
        position += length;
    }
    return true;
}

juce::String textFromOutsideBytes(const char* nulTerminated)
{
    return nulTerminated == nullptr ? juce::String() : textFromOutsideBytes(nulTerminated, std::strlen(nulTerminated));
}
} // namespace platform
