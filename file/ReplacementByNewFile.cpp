#include "file/ReplacementByNewFile.h"

#include "file/FilesBeside.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace file::saving
{
namespace
{
// Fills the hidden file, gives it its final mode when one is asked and
// renames it over the name; removes it on every failure. The rename's
// refusal for want of permission is told as that code.
WriteError fillAndRename(int folder, int fd, const std::string& hidden, const std::string& name,
                         const juce::MemoryBlock& bytes, std::optional<mode_t> finalMode,
                         WriteError renameRefused = WriteError::writeData)
{
    const bool written = writeAllAndSync(fd, bytes) && (!finalMode || ::fchmod(fd, *finalMode) == 0);
    const bool closed = ::close(fd) == 0;
    if (written && closed)
    {
        if (::renameat(folder, hidden.c_str(), folder, name.c_str()) == 0)
            return WriteError::noError;
        const bool refused = errno == EPERM || errno == EACCES;
        ::unlinkat(folder, hidden.c_str(), 0);
        return refused ? renameRefused : WriteError::writeData;
    }
    ::unlinkat(folder, hidden.c_str(), 0);
    return WriteError::writeData;
}

void discard(int folder, int fd, const std::string& hidden)
{
    ::close(fd);
    ::unlinkat(folder, hidden.c_str(), 0);
}

bool giveOwnerAndGroup(int fd, const struct stat& replaced)
{
    struct stat made {};
    if (::fstat(fd, &made) != 0)
        return false;
    if (made.st_uid == replaced.st_uid && made.st_gid == replaced.st_gid)
        return true;
    return ::fchown(fd, replaced.st_uid, replaced.st_gid) == 0;
}

bool isStickyFolder(int folder)
{
    struct stat info {};
    return ::fstat(folder, &info) == 0 && (info.st_mode & S_ISVTX) != 0;
}
} // namespace

WriteError saveNewFile(int folder, const std::string& name, const juce::MemoryBlock& bytes, mode_t mode)
{
    std::string hidden;
    const int fd = createHiddenFile(folder, mode, hidden);
    if (fd < 0)
        return WriteError::openFile;
    return fillAndRename(folder, fd, hidden, name, bytes, std::nullopt);
}

std::optional<WriteError> replaceKeepingOwnerGroupAndList(int folder, const std::string& name,
                                                          const juce::MemoryBlock& bytes, const struct stat& existing,
                                                          const platform::FileAccessList& accessList)
{
    std::string hidden;
    const int fd = createHiddenFile(folder, existing.st_mode & S_IRWXU, hidden);
    if (fd < 0)
        return WriteError::openFile;
    // The owner and group while nobody else may read it, then the access
    // list (which sets the group and other bits as the replaced file has
    // them) or none; the exact mode once the bytes are in.
    if (!giveOwnerAndGroup(fd, existing) || !platform::applyFileAccessList(fd, accessList))
    {
        discard(folder, fd, hidden);
        return std::nullopt;
    }
    return fillAndRename(folder, fd, hidden, name, bytes, existing.st_mode & 07777);
}

WriteError replaceReadableByAll(int folder, const std::string& name, const juce::MemoryBlock& bytes,
                                const struct stat& existing)
{
    std::string hidden;
    const int fd = createHiddenFile(folder, existing.st_mode & S_IRWXU, hidden);
    if (fd < 0)
        return WriteError::openFile;
    // The file stays its group's where the saver may give it that group.
    [[maybe_unused]] const auto keptGroup = ::fchown(fd, (uid_t) -1, existing.st_gid);
    if (!platform::applyFileAccessList(fd, {}))
    {
        discard(folder, fd, hidden);
        return WriteError::notWritableByUser;
    }
    return fillAndRename(folder, fd, hidden, name, bytes, existing.st_mode & 0777,
                         isStickyFolder(folder) ? WriteError::onlyOwnerMayReplace : WriteError::writeData);
}
} // namespace file::saving
