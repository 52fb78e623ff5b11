#pragma once

#include <cstddef>
#include <string>

namespace testsupport
{
// Bytes of the given length in a pattern that starts at first and repeats
// every 23 bytes: contents of one length told from those of another, and
// from a file cut short or shifted.
inline std::string bytesOfLength(size_t length, char first)
{
    std::string bytes;
    for (size_t i = 0; i < length; ++i)
        bytes.push_back((char) (first + i % 23));
    return bytes;
}
} // namespace testsupport
