#pragma once

#include <sys/stat.h>

namespace testsupport
{
// Sets the process's umask for the scope and puts the previous one back.
// Each test runs in a process of its own, but the umask is the process's,
// so nothing else may see this one afterwards.
class ScopedUmask
{
public:
    explicit ScopedUmask(mode_t mask) : previous(::umask(mask)) {}
    ~ScopedUmask() { ::umask(previous); }
    ScopedUmask(const ScopedUmask&) = delete;
    ScopedUmask& operator=(const ScopedUmask&) = delete;

private:
    const mode_t previous;
};
} // namespace testsupport
