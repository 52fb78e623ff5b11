#pragma once

#include <juce_core/juce_core.h>

#include <sys/stat.h>

#include <optional>
#include <string>

#include "file/WriteError.h"

namespace file::saving
{
// Writes the bytes into the file itself, which keeps its owner, group, mode
// and access list exactly: the way to save a file the saver may write but
// that a new file could not replace with all of them. The file, named
// relative to the folder, must still be the regular file that was checked
// (the same device and inode), reached through no link. Its previous bytes
// are first kept in a copy of the saver's own beside it (see
// PreviousContentsCopy), which is removed only once the new bytes are on
// the disk; a write that fails puts them back and then removes the copy
// (writeData), and leaves it when even that fails.
//
// Nothing (and the file untouched) when the saver may not write the file.
// notReadableByUser when the saver may write it but not read it, so that
// its bytes cannot be kept: it is not touched. openFile or writeData, with
// the file untouched and nothing beside it, when the copy cannot be made.
std::optional<WriteError> writeInPlace(int folder, const std::string& name, const struct stat& checked,
                                       const juce::MemoryBlock& bytes);
} // namespace file::saving
