#include "file/FileReplacement.h"

#include "platform/FileAccessList.h"
#include "platform/FileNameResolution.h"
#include "platform/OutsideText.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace file
{
namespace
{
// As many links as the system itself follows before it calls it a loop.
constexpr int mostLinksFollowed = 40;

// The file at the end of a chain of symbolic links (the file itself when it
// is none; it need not exist), each step resolved as the system resolves it
// (a relative link from its own folder). False, before anything is written,
// for a loop or a chain too long, a link whose target is not well-formed
// UTF-8 (it cannot be followed faithfully), and a link the system's
// protected-links rule forbids following (another user's link in /tmp).
bool followLinks(const juce::File& start, juce::File& end)
{
    auto resolved = platform::resolveFileName(start.getFullPathName());
    for (int followed = 0; resolved && followed <= mostLinksFollowed; ++followed)
    {
        end = *resolved;
        const std::string path = end.getFullPathName().toStdString();
        std::vector<char> buffer(4096);
        const auto length = ::readlink(path.c_str(), buffer.data(), buffer.size());
        if (length < 0)
            return true; // not a link (or nothing there): the end of the chain
        if ((size_t) length >= buffer.size() || !platform::isStrictUtf8(buffer.data(), (size_t) length)
            || !platform::mayFollowLink(end))
            return false;
        const std::string linked(buffer.data(), (size_t) length);
        // The link's folder is already resolved, so its textual parent is
        // the folder the system reads a relative target from.
        const auto next = linked.front() == '/' ? linked : end.getParentDirectory().getFullPathName().toStdString() + "/" + linked;
        resolved = platform::resolveFileName(next.data(), next.size());
    }
    return false;
}

// A short hidden name of its own for the file written beside the target,
// whatever the target's name: one derived from it could exceed the
// system's limit for a name (255 bytes) where the target's name does not.
std::string besideName()
{
    static std::atomic<unsigned> made { 0 };
    std::random_device random;
    char name[64];
    std::snprintf(name, sizeof(name), ".szo-saving-%08x%04x.tmp", (unsigned) random(), made.fetch_add(1) & 0xffffu);
    return name;
}

// Creates a new hidden file in the folder, under a name of its own; -1 when
// none can be made.
int createHiddenFile(int folder, mode_t mode, std::string& name)
{
    constexpr unsigned attempts = 100;
    int fd = -1;
    for (unsigned attempt = 0; fd < 0 && attempt < attempts; ++attempt)
    {
        name = besideName();
        fd = ::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
        if (fd < 0 && errno != EEXIST && errno != EINTR)
            break;
    }
    return fd;
}

bool writeAll(int fd, const juce::MemoryBlock& bytes)
{
    const auto* data = static_cast<const char*>(bytes.getData());
    size_t written = 0;
    while (written < bytes.getSize())
    {
        const auto result = ::write(fd, data + written, bytes.getSize() - written);
        if (result < 0 && errno == EINTR)
            continue;
        if (result <= 0)
            return false;
        written += (size_t) result;
    }
    // Only bytes on the disk may replace the previous file.
    return ::fsync(fd) == 0;
}

// The system's refusals that can be told before anything is written: a name
// longer than the folder's file system takes, or one it cannot look up.
// Anything there must be a regular file we may write, to be replaced.
WriteError checkTarget(int folder, const std::string& name, std::optional<struct stat>& existing)
{
    const auto longestName = ::fpathconf(folder, _PC_NAME_MAX);
    if (name.empty() || (longestName > 0 && name.size() > (size_t) longestName))
        return WriteError::openFile;
    struct stat info {};
    if (::fstatat(folder, name.c_str(), &info, 0) != 0)
        return errno == ENOENT ? WriteError::noError : WriteError::openFile;
    // Only a regular file is replaced: never a FIFO or a device a link leads to.
    if (!S_ISREG(info.st_mode) || (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return WriteError::deleteFile;
    existing = info;
    return WriteError::noError;
}

// Gives the new file the replaced file's owner and group. Only root may give
// a file to another user: another user's file a user may replace becomes
// that user's, as any file a user saves. Its group is kept or the file is
// not replaced: a user may give a file only a group of their own.
bool takeOwnerAndGroup(int fd, const struct stat& replaced)
{
    struct stat made {};
    if (::fstat(fd, &made) != 0)
        return false;
    if (made.st_uid == replaced.st_uid && made.st_gid == replaced.st_gid)
        return true;
    if (::fchown(fd, replaced.st_uid, replaced.st_gid) == 0)
        return true;
    return errno == EPERM && made.st_uid != replaced.st_uid && ::fchown(fd, (uid_t) -1, replaced.st_gid) == 0;
}

// Writes the bytes into a new hidden file in the folder, then renames it over
// the name in one step. On every way out but success nothing stays beside
// the target and the target is as it was.
WriteError replaceInFolder(int folder, const std::string& folderPath, const std::string& name,
                           const juce::MemoryBlock& bytes, mode_t newFileMode)
{
    std::optional<struct stat> existing;
    const auto refused = checkTarget(folder, name, existing);
    if (refused != WriteError::noError)
        return refused;
    // Who may read the file is its owner, group, mode and access list
    // together; a save that cannot keep them all does not replace it.
    platform::FileAccessList accessList;
    if (existing && !platform::readFileAccessList(folderPath + "/" + name, accessList))
        return WriteError::deleteFile;

    // From its creation the hidden file is never more open than the file it
    // replaces. It is made for its maker alone (within the replaced file's
    // owner bits): neither the folder's group (a setgid folder) nor its
    // default access list then lets anybody else in, for that list is cut
    // down to the mode it is made with. It gets the replaced file's owner
    // and group while nobody else may read it, then its access list (which
    // sets the group and other bits as the replaced file has them) or none,
    // and its exact mode once the bytes are in. A new file is made as any
    // program makes one.
    const mode_t creationMode = existing ? (existing->st_mode & S_IRWXU) : newFileMode;
    std::string temporary;
    const int fd = createHiddenFile(folder, creationMode, temporary);
    if (fd < 0)
        return WriteError::openFile;

    if (existing && !(takeOwnerAndGroup(fd, *existing) && platform::applyFileAccessList(fd, accessList)))
    {
        ::close(fd);
        ::unlinkat(folder, temporary.c_str(), 0);
        return WriteError::deleteFile;
    }
    const bool written = writeAll(fd, bytes) && (!existing || ::fchmod(fd, existing->st_mode & 07777) == 0);
    const bool closed = ::close(fd) == 0;
    if (written && closed && ::renameat(folder, temporary.c_str(), folder, name.c_str()) == 0)
        return WriteError::noError;
    ::unlinkat(folder, temporary.c_str(), 0);
    return WriteError::writeData;
}

// Gives the hidden file the name unless something has it already: the
// system checks and renames in one step where the file system can; else the
// name is linked, which fails as well when it is taken.
WriteError nameWithoutReplacing(int folder, const std::string& hidden, const std::string& name)
{
    if (::renameat2(folder, hidden.c_str(), folder, name.c_str(), RENAME_NOREPLACE) == 0)
        return WriteError::noError;
    if (errno == EINVAL && ::linkat(folder, hidden.c_str(), folder, name.c_str(), 0) == 0)
    {
        ::unlinkat(folder, hidden.c_str(), 0);
        return WriteError::noError;
    }
    return errno == EEXIST ? WriteError::deleteFile : WriteError::writeData;
}

WriteError replaceFollowingLinks(const juce::File& requestedTarget, const juce::MemoryBlock& bytes, mode_t newFileMode)
{
    // The file the links lead to is replaced; the links stay.
    juce::File target;
    if (!followLinks(requestedTarget, target))
        return WriteError::openFile;

    // The hidden file is made and renamed within the target's folder, by
    // names relative to it: so neither its own name nor its whole path can
    // exceed a limit the target's name kept within.
    const auto folderPath = target.getParentDirectory().getFullPathName().toStdString();
    const int folder = ::open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return WriteError::openFile;
    const auto result = replaceInFolder(folder, folderPath, target.getFileName().toStdString(), bytes, newFileMode);
    ::close(folder);
    return result;
}
} // namespace

WriteError replaceFileContents(const juce::File& target, const juce::MemoryBlock& bytes)
{
    return replaceFollowingLinks(target, bytes, 0666);
}

WriteError replacePrivateFileContents(const juce::File& target, const juce::MemoryBlock& bytes)
{
    return replaceFollowingLinks(target, bytes, 0600);
}

WriteError createPrivateFile(const juce::File& target, const juce::MemoryBlock& bytes)
{
    const auto folderPath = target.getParentDirectory().getFullPathName().toStdString();
    const auto name = target.getFileName().toStdString();
    const int folder = ::open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return WriteError::openFile;
    const auto longestName = ::fpathconf(folder, _PC_NAME_MAX);
    std::string hidden;
    const int fd = name.empty() || (longestName > 0 && name.size() > (size_t) longestName)
                       ? -1
                       : createHiddenFile(folder, 0600, hidden);
    if (fd < 0)
    {
        ::close(folder);
        return WriteError::openFile;
    }
    const bool written = writeAll(fd, bytes);
    const bool closed = ::close(fd) == 0;
    auto result = written && closed ? nameWithoutReplacing(folder, hidden, name) : WriteError::writeData;
    if (result != WriteError::noError)
        ::unlinkat(folder, hidden.c_str(), 0);
    ::close(folder);
    return result;
}
} // namespace file
