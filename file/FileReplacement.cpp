#include "file/FileReplacement.h"

#include <sys/stat.h>

#include <cstdio>

namespace file
{
namespace
{
bool statFile(const juce::File& file, struct stat& info)
{
    return ::stat(file.getFullPathName().toRawUTF8(), &info) == 0;
}
} // namespace

WriteError replaceFileContents(const juce::File& requestedTarget, const juce::MemoryBlock& bytes)
{
    const auto target = requestedTarget.isSymbolicLink() ? requestedTarget.getLinkedTarget() : requestedTarget;

    struct stat existing {};
    const bool targetExists = statFile(target, existing);
    if (targetExists && (S_ISDIR(existing.st_mode) || (existing.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0))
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
