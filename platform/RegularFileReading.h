#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

namespace platform
{
// Reads a whole file the application keeps or is given, when it is a
// regular file of at most maximumBytes. What sits at the path is checked on
// the opened descriptor, which is opened without waiting, so a FIFO or a
// device there is refused at once instead of blocking or being read
// without end; the reading stops one byte past the limit, whatever size the
// file reports (0 for many special files). Symbolic links are followed.
//
// False, with bytes empty, when there is no such file, it is not regular,
// is larger than the limit, or cannot be read.
bool readRegularFile(const juce::File& file, size_t maximumBytes, juce::MemoryBlock& bytes);

// How reading a whole file ended, for a reader that tells a file it could
// not open from one whose bytes are not what it expects.
enum class RegularFileReading
{
    read,
    notOpened, // missing, not permitted, no regular file, or a read error
    tooLarge,  // a regular file larger than the limit
};

// readRegularFile for a file that must be this user's own (its owner the
// process's effective user), read only where it is itself, never through a
// symbolic link at the path: what another user put there, or a link to it,
// is not read.
bool readOwnRegularFile(const juce::File& file, size_t maximumBytes, juce::MemoryBlock& bytes);

// readRegularFile, telling why it failed.
RegularFileReading readRegularFileTelling(const juce::File& file, size_t maximumBytes, juce::MemoryBlock& bytes);
} // namespace platform
