#pragma once

#include <sys/stat.h>

namespace file
{
// The rules by which a save over an existing file decides what it may do,
// for this process's user (its effective user), from the file's and its
// folder's status. Shared by the save itself and by checks that tell
// beforehand, without writing, whether a save can work.

// Whether a new file can have the file's owner: only root may give a file
// to another user.
bool mayGiveTheFileItsOwner(const struct stat& file);

// Whether the file is another user's in a sticky folder that lets only the
// file's or the folder's owner replace it. With onlyWhereEverybodyMayWrite,
// only in a sticky folder everybody may put files in, as /tmp, where the
// file is not written into either, as the system's protected-files rule
// refuses to open one to create it: anybody may have put it there under the
// name the user meant for a file of their own, and would read what the user
// saves.
bool isStickyFolderFileOfAnother(const struct stat& folder, const struct stat& file, bool onlyWhereEverybodyMayWrite);

// Whether replacing the file by one of the user's own, with the same
// permission bits, lets in nobody who could not read it and shuts out
// nobody who could: only when everybody could read it (its owner, its group
// and everyone else), with no access list that says otherwise for anyone.
bool everybodyMayRead(const struct stat& file, bool hasAccessList);
} // namespace file
