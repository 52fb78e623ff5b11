#include "file/InPlaceWriting.h"

#include "file/FilesBeside.h"
#include "file/PreviousContentsCopy.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace file::saving
{
namespace
{
// Opens the checked file for reading and writing; -1 with errno as the
// system gave it, or EINVAL when the name now leads elsewhere. Never waits
// for a FIFO or a device put there meanwhile, nor follows a link.
int openChecked(int folder, const std::string& name, const struct stat& checked)
{
    const int fd = ::openat(folder, name.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat opened {};
    if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_dev == checked.st_dev
        && opened.st_ino == checked.st_ino)
        return fd;
    ::close(fd);
    errno = EINVAL;
    return -1;
}

bool writeOver(int fd, const juce::MemoryBlock& bytes)
{
    return writeAllAt(fd, bytes.getData(), bytes.getSize(), 0) && ::ftruncate(fd, (off_t) bytes.getSize()) == 0
           && ::fsync(fd) == 0;
}
} // namespace

std::optional<WriteError> writeInPlace(int folder, const std::string& name, const struct stat& checked,
                                       const juce::MemoryBlock& bytes)
{
    const int fd = openChecked(folder, name, checked);
    if (fd < 0)
    {
        if (errno != EACCES && errno != EPERM)
            return WriteError::writeData;
        // Asked of the system for this user as it stands, access list included.
        if (::faccessat(folder, name.c_str(), W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) != 0)
            return std::nullopt;
        return WriteError::notReadableByUser;
    }

    auto error = WriteError::noError;
    auto copy = PreviousContentsCopy::keep(folder, name, fd, error);
    if (copy == nullptr)
    {
        ::close(fd);
        return error;
    }
    if (writeOver(fd, bytes))
    {
        ::close(fd);
        copy->remove();
        return WriteError::noError;
    }
    if (copy->putBackInto(fd))
        copy->remove();
    ::close(fd);
    return WriteError::writeData;
}
} // namespace file::saving
