/*
 * Opens a path without blocking and checks on the descriptor that it is a regular file; the
 * own-file variant also refuses a link and a file not owned by the effective user. It then reads
 * the file in growing pieces until end of file or one byte beyond the limit. All three public
 * calls go through readRegularFileOpenedWith and differ only in extra open flags, the owner check
 * and how the result is reported.
 */
#include "platform/RegularFileReading.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace platform
{
namespace
{
class Descriptor
{
public:
    explicit Descriptor(int fd) : fd(fd) {}
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    const int fd;
};

// The bytes up to one past the limit: more than the limit refuses the file.
RegularFileReading readUpTo(int fd, size_t maximumBytes, size_t expectedBytes, juce::MemoryBlock& bytes)
{
    constexpr size_t piece = 64 * 1024;
    // One byte beyond the reported size, so a file as long as it reports ends with a read of 0
    // without growing: size 100 gives a 101-byte buffer, 100 bytes are read, then end of file.
    juce::MemoryBlock read(std::min(expectedBytes, maximumBytes) + 1);
    size_t total = 0;
    for (;;)
    {
        // Grows by at least 64 KiB or the current size, never past limit + 1. A file reporting 0
        // gets 1 byte, then 65537 when the limit allows.
        if (total == read.getSize())
            read.setSize(std::min(read.getSize() + std::max(piece, read.getSize()), maximumBytes + 1));
        const auto wanted = read.getSize() - total;
        const auto got = ::read(fd, static_cast<char*>(read.getData()) + total, wanted);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return RegularFileReading::notOpened;
        if (got == 0)
            break;
        total += (size_t) got;
        if (total > maximumBytes)
            return RegularFileReading::tooLarge;
    }
    read.setSize(total);
    bytes.swapWith(read);
    return RegularFileReading::read;
}

RegularFileReading readRegularFileOpenedWith(const juce::File& file, int extraFlags, bool ownOnly, size_t maximumBytes,
                                             juce::MemoryBlock& bytes)
{
    // Emptied first so that every failure leaves bytes empty.
    bytes.reset();
    if (file == juce::File())
        return RegularFileReading::notOpened;
    const Descriptor descriptor(
        ::open(file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | extraFlags));
    if (descriptor.fd < 0)
        return RegularFileReading::notOpened;
    struct stat status {};
    if (::fstat(descriptor.fd, &status) != 0 || !S_ISREG(status.st_mode) || (ownOnly && status.st_uid != ::geteuid()))
        return RegularFileReading::notOpened;
    return readUpTo(descriptor.fd, maximumBytes, (size_t) std::max<off_t>(status.st_size, 0), bytes);
}
} // namespace

RegularFileReading readRegularFileTelling(const juce::File& file, size_t maximumBytes, juce::MemoryBlock& bytes)
{
    return readRegularFileOpenedWith(file, 0, false, maximumBytes, bytes);
}

bool readOwnRegularFile(const juce::File& file, size_t maximumBytes, juce::MemoryBlock& bytes)
{
    return readRegularFileOpenedWith(file, O_NOFOLLOW, true, maximumBytes, bytes) == RegularFileReading::read;
}

bool readRegularFile(const juce::File& file, size_t maximumBytes, juce::MemoryBlock& bytes)
{
    return readRegularFileTelling(file, maximumBytes, bytes) == RegularFileReading::read;
}
} // namespace platform
