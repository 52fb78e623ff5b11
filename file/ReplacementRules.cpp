/*
 * Decides from stat records and the effective user what a save over an existing file may do.
 */
#include "file/ReplacementRules.h"

#include <unistd.h>

namespace file
{
bool mayGiveTheFileItsOwner(const struct stat& file)
{
    const auto user = ::geteuid();
    return user == 0 || user == file.st_uid;
}

bool isStickyFolderFileOfAnother(const struct stat& folder, const struct stat& file, bool onlyWhereEverybodyMayWrite)
{
    const auto user = ::geteuid();
    // Root, the file's owner and the folder's owner are exempt; e.g. user 1000 checking a file of
    // user 1001 in a sticky folder owned by root gets true.
    return (folder.st_mode & S_ISVTX) != 0 && (!onlyWhereEverybodyMayWrite || (folder.st_mode & S_IWOTH) != 0)
           && user != 0 && user != file.st_uid && user != folder.st_uid;
}

bool everybodyMayRead(const struct stat& file, bool hasAccessList)
{
    constexpr mode_t readByAll = S_IRUSR | S_IRGRP | S_IROTH;
    return !hasAccessList && (file.st_mode & readByAll) == readByAll;
}
} // namespace file
