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
// The replaced file keeps who may read it: its owner (where the system
// lets us give it away: root may; another user's file that a user replaces
// becomes that user's), its group, its mode and its access list (ACL), or
// none where it had none. The hidden file is never more open than it, from
// its creation on: it is made for its maker alone, so neither a folder whose
// new files take its group (setgid) nor a folder's default access list lets
// anybody else read it, and only then gets the file's group and access list.
// Another user who may not read the file cannot read its next contents on
// the way either, nor in a hidden file a killed save left behind. A new file
// gets what the system gives any program's new file: 0666 less the umask,
// or what the folder's default access list allows, and the folder's group
// in a setgid folder.
//
// deleteFile: the target is a folder, a read-only file, or anything else that
// is no regular file (a FIFO, a device); or the new file cannot have the
// target's group (a user may give a file only a group they belong to) or
// its access list (the system cannot tell it, set it, or take away the one
// the folder gives), so the save would change who may read it. The target
// is left alone and nothing stays beside it.
// openFile: no file can be created there, told before anything is written:
// a name longer than the folder's file system takes, a missing or read-only
// folder, links that go round in a loop, a link's target that is not
// well-formed UTF-8, or a link on the way that lies in a sticky folder
// everybody may write to (/tmp) and belongs neither to this user nor to the
// folder's owner.
// writeData: writing or the final rename failed.
WriteError replaceFileContents(const juce::File& target, const juce::MemoryBlock& bytes);

// The same for a file of the application's own that only this user may
// read: a new file is made 0600 whatever the umask (and, in a folder with a
// default access list, with no entry open to anybody else).
WriteError replacePrivateFileContents(const juce::File& target, const juce::MemoryBlock& bytes);

// A new file of the application's own, as replacePrivateFileContents makes
// one (0600 whatever the umask, through a hidden file), that never takes the
// place of anything: deleteFile when something already has the name (a link
// too, which is not followed), and nothing is written. The other errors as
// above.
WriteError createPrivateFile(const juce::File& target, const juce::MemoryBlock& bytes);
} // namespace file
