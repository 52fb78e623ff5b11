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
} // namespace platform
