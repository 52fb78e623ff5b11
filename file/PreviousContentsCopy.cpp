#include "file/PreviousContentsCopy.h"

#include "file/FilesBeside.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>
#include <vector>

namespace file::saving
{
namespace
{
constexpr size_t pieceBytes = 64 * 1024;

// The names tried for the copy, in order: the file's own with ".previous",
// then numbered ones, then short ones of our own.
std::string candidateName(const std::string& fileName, unsigned attempt, size_t longestName)
{
    constexpr unsigned numbered = 10;
    if (attempt < numbered)
    {
        auto name = fileName + ".previous";
        if (attempt > 0)
            name += "-" + std::to_string(attempt + 1);
        if (name.size() <= longestName)
            return name;
    }
    std::random_device random;
    char name[48];
    std::snprintf(name, sizeof(name), "szo-previous-%08x", (unsigned) random());
    return name;
}

int createCopy(int folder, const std::string& fileName, std::string& name)
{
    const auto limit = ::fpathconf(folder, _PC_NAME_MAX);
    const size_t longestName = limit > 0 ? (size_t) limit : 255;
    constexpr unsigned attempts = 100;
    for (unsigned attempt = 0; attempt < attempts; ++attempt)
    {
        name = candidateName(fileName, attempt, longestName);
        const int fd = ::openat(folder, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0)
            return fd;
        if (errno != EEXIST && errno != EINTR)
            return -1;
    }
    return -1;
}

// Copies every byte of one open file into the other from the start, in
// pieces; the number copied, or -1.
off_t copyAll(int from, int to)
{
    std::vector<char> piece(pieceBytes);
    off_t offset = 0;
    for (;;)
    {
        const auto got = ::pread(from, piece.data(), piece.size(), offset);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return -1;
        if (got == 0)
            return offset;
        if (!writeAllAt(to, piece.data(), (size_t) got, offset))
            return -1;
        offset += got;
    }
}
} // namespace

PreviousContentsCopy::PreviousContentsCopy(int folderToUse, int copy, std::string copyName)
    : folder(folderToUse), fd(copy), name(std::move(copyName))
{
}

PreviousContentsCopy::~PreviousContentsCopy()
{
    ::close(fd);
}

std::unique_ptr<PreviousContentsCopy> PreviousContentsCopy::keep(int folder, const std::string& fileName, int file,
                                                                 WriteError& error)
{
    std::string name;
    const int fd = createCopy(folder, fileName, name);
    if (fd < 0)
    {
        error = WriteError::openFile;
        return nullptr;
    }
    std::unique_ptr<PreviousContentsCopy> copy(new PreviousContentsCopy(folder, fd, name));
    // Exactly the saver's alone, also where the umask or the folder's
    // default access list made it narrower, so the user can open it.
    [[maybe_unused]] const auto exact = ::fchmod(fd, 0600);
    copy->size = copyAll(file, fd);
    // The copy's name too must be on the disk before the file is written over.
    if (copy->size < 0 || ::fsync(fd) != 0 || (::fsync(folder) != 0 && errno != EINVAL))
    {
        copy->remove();
        error = WriteError::writeData;
        return nullptr;
    }
    return copy;
}

bool PreviousContentsCopy::putBackInto(int file) const
{
    return copyAll(fd, file) == size && ::ftruncate(file, size) == 0 && ::fsync(file) == 0;
}

void PreviousContentsCopy::remove()
{
    // Only while the name is still the copy's: in a folder others may write
    // to, someone may have put another file there meanwhile.
    struct stat copy {}, named {};
    if (::fstat(fd, &copy) == 0 && ::fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0
        && copy.st_dev == named.st_dev && copy.st_ino == named.st_ino)
        ::unlinkat(folder, name.c_str(), 0);
}
} // namespace file::saving
