/*
 * Creates the hidden files a save makes beside its target and writes buffers out whole. Fresh
 * names are tried until one is created exclusively in the open folder, and pwrite is repeated
 * until every byte is written, then synced.
 */
#include "file/FilesBeside.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <random>

namespace file::saving
{
namespace
{
std::string hiddenName()
{
    static std::atomic<unsigned> made { 0 };
    std::random_device random;
    char name[64];
    // Eight hex digits of random value plus the counter's low 16 bits, so two names made close
    // together still differ.
    std::snprintf(name, sizeof(name), ".szo-saving-%08x%04x.tmp", (unsigned) random(), made.fetch_add(1) & 0xffffu);
    return name;
}
} // namespace

int createHiddenFile(int folder, mode_t mode, std::string& name)
{
    constexpr unsigned attempts = 100;
    int fd = -1;
    for (unsigned attempt = 0; fd < 0 && attempt < attempts; ++attempt)
    {
        name = hiddenName();
        fd = ::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
        // Only an existing name or an interruption earns another try; any other error ends all
        // attempts at once.
        if (fd < 0 && errno != EEXIST && errno != EINTR)
            break;
    }
    return fd;
}

bool writeAllAt(int fd, const void* data, size_t size, off_t offset)
{
    const auto* bytes = static_cast<const char*>(data);
    size_t written = 0;
    while (written < size)
    {
        const auto result = ::pwrite(fd, bytes + written, size - written, offset + (off_t) written);
        if (result < 0 && errno == EINTR)
            continue;
        // Zero bytes written also counts as a refusal, so the loop cannot spin forever.
        if (result <= 0)
            return false;
        written += (size_t) result;
    }
    return true;
}

bool writeAllAndSync(int fd, const juce::MemoryBlock& bytes)
{
    return writeAllAt(fd, bytes.getData(), bytes.getSize(), 0) && ::fsync(fd) == 0;
}
} // namespace file::saving
