#include "file/FileReplacement.h"

#include "file/FilesBeside.h"
#include "file/InPlaceWriting.h"
#include "file/ReplacementByNewFile.h"
#include "file/ReplacementRules.h"
#include "platform/FileAccessList.h"
#include "platform/FileNameResolution.h"
#include "platform/OutsideText.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>
#include <vector>

namespace file
{
namespace
{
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

// Saves over an existing file the first way that keeps who may read it:
// a new file with its owner, group and access list; else the bytes written
// into the file itself, where the saver may write it; else a new file of
// the saver's own where everybody may read the file; else refused with the
// reason, the file left as it was.
WriteError replaceExisting(int folder, const std::string& folderPath, const std::string& name,
                           const juce::MemoryBlock& bytes, const struct stat& existing)
{
    platform::FileAccessList accessList;
    const bool listKnown = platform::readFileAccessList(folderPath + "/" + name, accessList);
    struct stat folderStatus {};
    if (::fstat(folder, &folderStatus) != 0)
        return WriteError::openFile;
    if (listKnown && mayGiveTheFileItsOwner(existing))
        if (const auto replaced = saving::replaceKeepingOwnerGroupAndList(folder, name, bytes, existing, accessList))
            return *replaced;
    if (isStickyFolderFileOfAnother(folderStatus, existing, true))
        return WriteError::onlyOwnerMayReplace;
    if (const auto written = saving::writeInPlace(folder, name, existing, bytes))
        return *written;
    if (isStickyFolderFileOfAnother(folderStatus, existing, false))
        return WriteError::onlyOwnerMayReplace;
    if (!listKnown || !everybodyMayRead(existing, accessList.present))
        return WriteError::notWritableByUser;
    return saving::replaceReadableByAll(folder, name, bytes, existing);
}

WriteError replaceInFolder(int folder, const std::string& folderPath, const std::string& name,
                           const juce::MemoryBlock& bytes, mode_t newFileMode)
{
    std::optional<struct stat> existing;
    const auto refused = checkTarget(folder, name, existing);
    if (refused != WriteError::noError)
        return refused;
    if (!existing)
        return saving::saveNewFile(folder, name, bytes, newFileMode);
    return replaceExisting(folder, folderPath, name, bytes, *existing);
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
    const auto followed = platform::fileLinksLeadTo(requestedTarget);
    if (!followed)
        return WriteError::openFile;
    const auto& target = *followed;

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
                       : saving::createHiddenFile(folder, 0600, hidden);
    if (fd < 0)
    {
        ::close(folder);
        return WriteError::openFile;
    }
    const bool written = saving::writeAllAndSync(fd, bytes);
    const bool closed = ::close(fd) == 0;
    auto result = written && closed ? nameWithoutReplacing(folder, hidden, name) : WriteError::writeData;
    if (result != WriteError::noError)
        ::unlinkat(folder, hidden.c_str(), 0);
    ::close(folder);
    return result;
}
} // namespace file
