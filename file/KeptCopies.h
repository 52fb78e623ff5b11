#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace file
{
// An unreadable file of the application's own, which it would replace, is
// kept beside itself first, so nothing of the user's is lost: under its name
// plus ".unreadable", or, where an earlier kept copy of other bytes holds
// that name, under the first free one of its name plus "2.unreadable",
// "3.unreadable" and so on. A kept copy is the user's alone (0600) whatever
// the umask, and never takes the place of an earlier one, whatever that one's
// mode: the same bytes already kept are not kept twice. An earlier copy is
// only a regular file of the user's own, never one reached through a link
// nor another user's file (in a folder others may write to), whatever it
// holds.
constexpr const char* keptCopySuffix = ".unreadable";

// Keeps a copy of the bytes of the original: the kept copy that holds them
// (an earlier one with the same bytes), or nothing when none could be made.
std::optional<juce::File> keepCopyOf(const juce::File& original, const juce::MemoryBlock& bytes);

// Moves the original itself to the first free name, for what cannot be
// copied (no regular file, or too large to read): where it went, or nothing
// when it could not be moved.
std::optional<juce::File> moveAside(const juce::File& original);
} // namespace file
