#include "file/KeptCopies.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

#include "file/FileReplacement.h"
#include "platform/RegularFileReading.h"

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
        // An earlier kept copy is a file of the user's own, itself: another
        // user's file, or a link to one, in a folder others may write to is
        // nothing of the user's, whatever it holds.
        juce::MemoryBlock kept;
        if (platform::readOwnRegularFile(keep, bytes.getSize(), kept) && kept == bytes)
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
