#pragma once

#include <juce_core/juce_core.h>

namespace data
{
// 32 lower-case hexadecimal digits of the MD5 digest of the bytes: the
// content identity of programs, user scales and user octaves.
juce::String md5Hex(const void* bytes, size_t numBytes);
} // namespace data
