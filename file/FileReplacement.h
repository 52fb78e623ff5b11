#pragma once

#include <juce_core/juce_core.h>

#include "file/WriteError.h"

namespace file
{
// Puts the bytes into the target file without ever leaving a damaged or
// missing file behind, and keeps who may read it: its owner, its group, its
// mode and its access list (ACL) together. The name is resolved as the
// system resolves it, and symbolic links are followed to the file they
// finally lead to (the links stay), except where the system's
// protected-links rule forbids following them. A save over an existing file
// takes the first of these ways that keeps who may read it:
//
// 1. A new hidden file beside the target, renamed over it once all the
//    bytes are on the disk, where the new file can have exactly the
//    target's owner, group and access list: for root, and for the owner
//    where the group is one of theirs (or the one the folder gives) and the
//    system tells and sets the list. The hidden file has a short name of
//    its own, so every name the system accepts, up to its limits for a name
//    and a path, can be replaced. It is never more open than the target,
//    from its creation on: it is made for its maker alone, so neither a
//    setgid folder nor a folder's default access list lets anybody else
//    read it, and only then gets the target's group and access list.
// 2. Else, where the user may write the file: the bytes are written into
//    the file itself, which keeps its owner, group, mode and access list
//    exactly (another user's file in a folder shared by a team, the user's
//    own file of a group they are not in). Its previous bytes are first kept
//    in a copy of the user's own beside it, readable by the user alone,
//    named after it with ".previous" added; the copy is removed once the new
//    bytes are on the disk. A write that fails puts the previous bytes back
//    (writeData, and the copy is removed); a save that is killed leaves the
//    copy. A file the user may write but not read is not touched
//    (notReadableByUser): its bytes could not be kept.
// 3. Else, where the folder lets the user replace the file and everybody
//    may read it (its owner, group and others, with no access list): a new
//    file of the user's own with the same permission bits, as any file the
//    user saves; everybody who could read it still can. A sticky folder
//    (/tmp) lets only the file's owner replace it: onlyOwnerMayReplace.
//    Any other file would be read by others than before after it:
//    notWritableByUser, and it stays as it was.
//
// Another user who may not read the file cannot read its next contents on
// the way either, nor in a hidden file or copy a killed save left behind.
// A new file gets what the system gives any program's new file: 0666 less
// the umask, or what the folder's default access list allows, and the
// folder's group in a setgid folder. When a save fails, the previous file
// is exactly as it was and nothing stays beside it (except the copy of 2.
// where even putting the previous bytes back failed).
//
// deleteFile: the target is a folder, a read-only file, or anything else that
// is no regular file (a FIFO, a device). The target is left alone and
// nothing stays beside it.
// openFile: no file can be created there, told before anything is written:
// a name longer than the folder's file system takes, a missing or read-only
// folder, links that go round in a loop, a link's target that is not
// well-formed UTF-8, or a link on the way that lies in a sticky folder
// everybody may write to (/tmp) and belongs neither to this user nor to the
// folder's owner; or the copy of 2. cannot be made beside the file.
// writeData: writing, filling the copy of 2. or the final rename failed.
// notWritableByUser, onlyOwnerMayReplace, notReadableByUser: as above.
WriteError replaceFileContents(const juce::File& target, const juce::MemoryBlock& bytes);

// The same for a file of the application's own that only this user may
// read: a new file is made 0600 whatever the umask (and, in a folder with a
// default access list, with no entry open to anybody else); an existing one
// keeps its permissions as above.
WriteError replacePrivateFileContents(const juce::File& target, const juce::MemoryBlock& bytes);

// A new file of the application's own, as replacePrivateFileContents makes
// one (0600 whatever the umask, through a hidden file), that never takes the
// place of anything: deleteFile when something already has the name (a link
// too, which is not followed), and nothing is written. The other errors as
// above.
WriteError createPrivateFile(const juce::File& target, const juce::MemoryBlock& bytes);
} // namespace file
