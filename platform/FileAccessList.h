#pragma once

#include <string>
#include <vector>

namespace platform
{
// A file's access list (POSIX ACL): the bytes of its system.posix_acl_access
// attribute, copied as the system stores them. A file without one (or on a
// file system that has none) is governed by its mode alone.
struct FileAccessList
{
    bool present = false;
    std::vector<char> bytes;
};

// The access list of the file at the path (a link is not followed). False
// when the system cannot tell it; "no list" and "a file system without
// lists" are told as a list that is not present.
bool readFileAccessList(const std::string& path, FileAccessList& list);

// Gives the open file exactly that list, or takes away the one it has (one
// a folder's default list gave it) when the list is not present. Setting a
// list also sets the group and other bits of the file's mode to the list's.
// False when the system refuses.
bool applyFileAccessList(int fd, const FileAccessList& list);
} // namespace platform
