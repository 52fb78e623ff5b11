/*
 * Lists a folder with the POSIX directory calls, leaving out "." and ".." and names that are not
 * strictly well-formed UTF-8, and asks each remaining entry's type and modification time relative
 * to the open folder's descriptor.
 */
#include "platform/FolderListing.h"

#include "platform/OutsideText.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cstring>

namespace platform
{
std::vector<FolderEntry> listFolder(const juce::File& folder)
{
    std::vector<FolderEntry> entries;
    DIR* directory = ::opendir(folder.getFullPathName().toRawUTF8());
    if (directory == nullptr)
        return entries;
    const int descriptor = ::dirfd(directory);
    while (const auto* entry = ::readdir(directory))
    {
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
            continue;
        const auto length = std::strlen(name);
        if (!isStrictUtf8(name, length))
            continue;
        FolderEntry listed;
        listed.name = juce::String::fromUTF8(name, (int) length);
        struct stat info {};
        // Flags 0 make fstatat follow a link; when it fails, the entry is still listed, as a
        // non-folder with time 0.
        if (::fstatat(descriptor, name, &info, 0) == 0)
        {
            listed.isFolder = S_ISDIR(info.st_mode);
            listed.modifiedNanoseconds = (juce::int64) info.st_mtim.tv_sec * 1000000000 + info.st_mtim.tv_nsec;
        }
        entries.push_back(listed);
    }
    ::closedir(directory);
    return entries;
}
} // namespace platform
