#include "file/FileReplacement.h"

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

// Writes the bytes into a new hidden file in the folder, then renames it over
// the name in one step. On every way out but success nothing stays beside
// the target and the target is as it was.
WriteError replaceInFolder(int folder, const std::string& name, const juce::MemoryBlock& bytes, mode_t newFileMode)
{
    std::optional<struct stat> existing;
    const auto refused = checkTarget(folder, name, existing);
    if (refused != WriteError::noError)
        return refused;

    // From its creation the hidden file is never more open than the file it
    // replaces: it is made with that file's permissions, which the umask can
    // only narrow, and only set to exactly them once the bytes are in. A new
    // file is made as any program makes one.
    const mode_t creationMode = existing ? (existing->st_mode & 0777) : newFileMode;
    constexpr unsigned attempts = 100;
    std::string temporary;
    int fd = -1;
    for (unsigned attempt = 0; fd < 0 && attempt < attempts; ++attempt)
    {
        temporary = besideName();
        fd = ::openat(folder, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, creationMode);
        if (fd < 0 && errno != EEXIST && errno != EINTR)
            break;
    }
    if (fd < 0)
        return WriteError::openFile;

    const bool written = writeAll(fd, bytes) && (!existing || ::fchmod(fd, existing->st_mode & 07777) == 0);
    const bool closed = ::close(fd) == 0;
    if (written && closed && ::renameat(folder, temporary.c_str(), folder, name.c_str()) == 0)
        return WriteError::noError;
    ::unlinkat(folder, temporary.c_str(), 0);
    return WriteError::writeData;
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
    const int folder = ::open(target.getParentDirectory().getFullPathName().toRawUTF8(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return WriteError::openFile;
    const auto result = replaceInFolder(folder, target.getFileName().toStdString(), bytes, newFileMode);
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
} // namespace file
