#pragma once

#include <juce_core/juce_core.h>

#include "file/WriteError.h"

namespace file
{
// Puts the bytes into the target file without ever leaving a damaged or
// missing file behind: the bytes go into a new hidden file beside the target,
// which is renamed over the target only once all of them are on disk. When
// anything fails, the previous file is exactly as it was and nothing stays
// beside it. Symbolic links are followed to the file they finally lead to
// (the links stay); the replaced file keeps its permissions.
//
// deleteFile: the target is a folder, a read-only file, or anything else that
// is no regular file (a FIFO, a device); it is left alone.
// openFile: no file can be created beside it (a missing or read-only folder),
// or its links go round in a loop.
// writeData: writing or the final rename failed.
WriteError replaceFileContents(const juce::File& target, const juce::MemoryBlock& bytes);
} // namespace file
