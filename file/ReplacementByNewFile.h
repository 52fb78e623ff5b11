#pragma once

#include <juce_core/juce_core.h>

#include <sys/stat.h>

#include <optional>
#include <string>

#include "file/WriteError.h"
#include "platform/FileAccessList.h"

// Saving by a new hidden file in the target's folder, renamed over the name
// in one step once all its bytes are on the disk. The hidden file is never
// more open than the file it replaces, from its creation on: it is made for
// its maker alone (within the replaced file's owner bits), so neither a
// folder whose new files take its group (setgid) nor the folder's default
// access list (cut down to the mode it is made with) lets anybody else in,
// and only then gets what it keeps. On every way out but success nothing
// stays beside the target and the target is as it was. All names are
// relative to the folder's descriptor.
namespace file::saving
{
// Nothing has the name yet: the new file gets what the system gives any
// program's new file (the mode less the umask, or the folder's default
// access list; the folder's group in a setgid folder).
WriteError saveNewFile(int folder, const std::string& name, const juce::MemoryBlock& bytes, mode_t mode);

// Replaces the file by one with exactly its owner, group, access list and
// mode. Nothing (no file made or left) when the new file cannot have them
// all: only root may give a file to another user, a user may give it only a
// group of their own, and a system may refuse to set or remove the list.
std::optional<WriteError> replaceKeepingOwnerGroupAndList(int folder, const std::string& name,
                                                          const juce::MemoryBlock& bytes, const struct stat& existing,
                                                          const platform::FileAccessList& accessList);

// Replaces a file every user may read, that has no access list, by a file
// of the saver's own with its permission bits (without the set-ID bits,
// which would now name the saver) and no access list: everybody who could
// read it still can, and nobody else exists. Its group is kept where the
// saver may give it; either group lets nobody in who could not read it.
// notWritableByUser when the folder's default access list cannot be taken
// from the new file; onlyOwnerMayReplace when the folder refuses the rename
// as a sticky folder does.
WriteError replaceReadableByAll(int folder, const std::string& name, const juce::MemoryBlock& bytes,
                                const struct stat& existing);
} // namespace file::saving
