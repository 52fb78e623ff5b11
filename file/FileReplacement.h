#pragma once

#include <juce_core/juce_core.h>

#include "file/WriteError.h"

namespace file
{
// Puts the bytes into the target file without ever leaving a damaged or
// missing file behind: the bytes go into a new hidden file beside the target,
// which is renamed over the target only once all of them are on disk. That
// file has a short name of its own, so every name the system accepts for the
// target, up to its limits for a name and a path, can be replaced. When
// anything fails, the previous file is exactly as it was and nothing stays
// beside it. The name is resolved as the system resolves it, and symbolic
// links are followed to the file they finally lead to (the links stay),
// except where the system's protected-links rule forbids following them.
//
// The replaced file keeps its permissions, and the hidden file is never more
// open than it, from its creation on: another user who may not read the file
// cannot read its next contents on the way either, nor in a hidden file a
// killed save left behind. A new file gets what the user's umask allows of
// 0666, as any program's new file.
//
// deleteFile: the target is a folder, a read-only file, or anything else that
// is no regular file (a FIFO, a device); it is left alone.
// openFile: no file can be created there, told before anything is written:
// a name longer than the folder's file system takes, a missing or read-only
// folder, links that go round in a loop, a link's target that is not
// well-formed UTF-8, or a link on the way that lies in a sticky folder
// everybody may write to (/tmp) and belongs neither to this user nor to the
// folder's owner.
// writeData: writing or the final rename failed.
WriteError replaceFileContents(const juce::File& target, const juce::MemoryBlock& bytes);

// The same for a file of the application's own that only this user may
// read: a new file is made 0600 whatever the umask.
WriteError replacePrivateFileContents(const juce::File& target, const juce::MemoryBlock& bytes);
} // namespace file
