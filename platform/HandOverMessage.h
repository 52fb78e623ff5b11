#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <optional>
#include <string>

namespace platform
{
// The bytes a later launch hands to the running instance: its arguments as a
// list, so that every name arrives with each of its characters (a quote, a
// blank, a newline). The bytes are the header "szo-arguments-1" and a NUL,
// then each argument's UTF-8 followed by a NUL; an argument holds no NUL,
// as the system gives none. Both sides keep the same limits.
constexpr size_t maxHandOverBytes = 64 * 1024;
constexpr int maxHandOverArguments = 1024;

// The message for arguments, or nothing when it would exceed the limits.
std::optional<std::string> encodeHandOver(const juce::StringArray& arguments);

// The arguments of a message, or nothing when the bytes are anything else: no
// header (an older launch's text), an argument without its closing NUL, an
// argument that is not well-formed UTF-8, more than the limits. Any bytes may
// come: whatever is returned is exactly what a launch encoded.
std::optional<juce::StringArray> decodeHandOver(const char* data, size_t size);
} // namespace platform
