#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

namespace platform
{
// Bytes that come from outside the program (arguments, file names, socket
// messages) as text. Well-formed UTF-8 is taken as it stands; each byte that
// does not start a well-formed sequence (a stray continuation byte, a
// sequence cut short, an overlong form, a surrogate, a code point beyond
// U+10FFFF) and each NUL becomes U+FFFD. The text therefore never holds a
// broken sequence that a reader of it could run past.
juce::String textFromOutsideBytes(const char* data, size_t size);

// The same for a NUL-terminated string; null gives an empty text.
juce::String textFromOutsideBytes(const char* nulTerminated);

// Whether all of the size bytes at data are well-formed UTF-8 (the same rule
// as above) without a NUL. For outside bytes that become a name: a name is
// taken exactly as it is or refused, never changed into another one. Reads
// no byte beyond data + size. An empty range is well-formed.
bool isStrictUtf8(const char* data, size_t size);
} // namespace platform
