#include "file/FileReplacement.h"

#include "platform/FileNameResolution.h"
#include "platform/OutsideText.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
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
