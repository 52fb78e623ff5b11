#include "file/KeptCopies.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <vector>

#include "file/FileReplacement.h"

namespace file
{
namespace
{
// Enough for every copy a user could want kept; beyond it nothing more is.
constexpr int mostKeptCopies = 1000;

// The numbered names the preset index's kept copies have always had.
juce::File keptCopyName(const juce::File& original, int number)
{
    auto name = original.getFileName();
    if (number > 1)
    {
        if (juce::CharacterFunctions::isDigit(name.getLastCharacter()))
            name << '_';
        name << number;
    }
    return original.getSiblingFile(name + keptCopySuffix);
}

// Whether the file at the name is an earlier kept copy of the bytes: a
// regular file of the user's own holding them, itself and not reached
// through a link. Another user's file, or a link to one, in a folder others
// may write to is nothing of the user's, whatever it holds.
bool isKeptCopyOf(const juce::File& keep, const juce::MemoryBlock& bytes)
{
    const int fd = ::open(keep.getFullPathName().toRawUTF8(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info {};
    bool same = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid()
                && static_cast<size_t>(info.st_size) == bytes.getSize();
    // One byte more than expected shows a file that has grown since.
    std::vector<char> kept(bytes.getSize() + 1);
    size_t got = 0;
    while (same && got < kept.size())
    {
        const auto count = ::read(fd, kept.data() + got, kept.size() - got);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            break;
        got += static_cast<size_t>(count);
    }
    ::close(fd);
    return same && got == bytes.getSize() && std::equal(kept.begin(), kept.begin() + static_cast<long>(got),
                                                        static_cast<const char*>(bytes.getData()));
}

// Whether anything has the name, a link that leads nowhere too.
bool isTaken(const juce::File& file)
{
    struct stat info {};
    return ::lstat(file.getFullPathName().toRawUTF8(), &info) == 0 || errno != ENOENT;
}
} // namespace

std::optional<juce::File> keepCopyOf(const juce::File& original, const juce::MemoryBlock& bytes)
{
    for (int number = 1; number <= mostKeptCopies; ++number)
    {
        const auto keep = keptCopyName(original, number);
        const auto made = createPrivateFile(keep, bytes);
        if (made == WriteError::noError)
            return keep;
        if (made != WriteError::deleteFile)
            return std::nullopt;
        if (isKeptCopyOf(keep, bytes))
            return keep;
    }
    return std::nullopt;
}

std::optional<juce::File> moveAside(const juce::File& original)
{
    const auto from = original.getFullPathName();
    for (int number = 1; number <= mostKeptCopies; ++number)
    {
        const auto keep = keptCopyName(original, number);
        const auto to = keep.getFullPathName();
        if (::renameat2(AT_FDCWD, from.toRawUTF8(), AT_FDCWD, to.toRawUTF8(), RENAME_NOREPLACE) == 0)
            return keep;
        const int refusal = errno;
        // A file system that cannot rename without replacing: the name is
        // checked first instead.
        if (refusal == EINVAL && !isTaken(keep))
            return std::rename(from.toRawUTF8(), to.toRawUTF8()) == 0 ? std::optional(keep) : std::nullopt;
        if (refusal != EEXIST && refusal != EINVAL)
            return std::nullopt;
    }
    return std::nullopt;
}
} // namespace file
