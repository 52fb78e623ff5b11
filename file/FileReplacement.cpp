#include "file/FileReplacement.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace file
{
namespace
{
// As many links as the system itself follows before it calls it a loop.
constexpr int mostLinksFollowed = 40;

bool statFile(const juce::File& file, struct stat& info)
{
    return ::stat(file.getFullPathName().toRawUTF8(), &info) == 0;
}

// The file at the end of a chain of symbolic links (the file itself when it
// is none; it need not exist). A relative link is read from its own folder.
// False for a loop or a chain too long.
bool followLinks(const juce::File& start, juce::File& end)
{
    end = start;
    for (int followed = 0; followed <= mostLinksFollowed; ++followed)
    {
        std::vector<char> buffer(4096);
        const auto length = ::readlink(end.getFullPathName().toRawUTF8(), buffer.data(), buffer.size());
        if (length < 0)
            return true; // not a link (or nothing there): the end of the chain
        // A link whose target is no text cannot be followed faithfully: the
        // write is refused rather than made somewhere else.
        if ((size_t) length >= buffer.size() || !juce::CharPointer_UTF8::isValidString(buffer.data(), (int) length))
            return false;
        const juce::String linked = juce::String::fromUTF8(buffer.data(), (int) length);
        // The link's folder as the system sees it, in case a folder on the
        // way is itself a link and the link climbs out of it with "..".
        auto folder = end.getParentDirectory();
        if (char* real = ::realpath(folder.getFullPathName().toRawUTF8(), nullptr))
        {
            const bool isText = juce::CharPointer_UTF8::isValidString(real, (int) std::strlen(real));
            if (isText)
                folder = juce::File(juce::String::fromUTF8(real));
            std::free(real);
            if (!isText)
                return false;
        }
        end = folder.getChildFile(linked);
    }
    return false;
}
} // namespace

WriteError replaceFileContents(const juce::File& requestedTarget, const juce::MemoryBlock& bytes)
{
    // The file the links lead to is replaced; the links stay.
    juce::File target;
    if (!followLinks(requestedTarget, target))
        return WriteError::openFile;

    struct stat existing {};
    const bool targetExists = statFile(target, existing);
    // Only a regular file is replaced: never a FIFO or a device a link leads to.
    if (targetExists && (!S_ISREG(existing.st_mode) || (existing.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0))
        return WriteError::deleteFile;

    // Deletes the file beside the target on every way out but success.
    juce::TemporaryFile beside(target, juce::TemporaryFile::useHiddenFile);
    const auto& temporary = beside.getFile();
    {
        // Unbuffered, so a short write shows in the result of write().
        juce::FileOutputStream out(temporary, 0);
        if (out.failedToOpen())
            return WriteError::openFile;

        const bool written = bytes.getSize() == 0 || out.write(bytes.getData(), bytes.getSize());
        out.flush(); // also waits until the bytes are on disk
        if (!written || out.getStatus().failed() || (size_t) out.getPosition() != bytes.getSize())
            return WriteError::writeData;
    }

    if (targetExists)
        ::chmod(temporary.getFullPathName().toRawUTF8(), existing.st_mode & 07777);

    // Within one folder a rename replaces the target in one step.
    if (std::rename(temporary.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) != 0)
        return WriteError::writeData;
    return WriteError::noError;
}
} // namespace file
