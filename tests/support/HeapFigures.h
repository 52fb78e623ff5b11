#pragma once

#include <malloc.h>
#include <unistd.h>

#include <cstddef>
#include <fstream>

// The sanitizers' allocators keep freed memory in quarantine and bypass the
// C library's, whose figures heapInUse reads; their leak checker covers what
// is never freed there.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define SZO_HEAP_FIGURES_AVAILABLE 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define SZO_HEAP_FIGURES_AVAILABLE 0
#endif
#endif
#ifndef SZO_HEAP_FIGURES_AVAILABLE
#define SZO_HEAP_FIGURES_AVAILABLE 1
#endif

namespace testsupport
{
// Whether heapInUse tells what the process holds (not under a sanitizer).
constexpr bool heapFiguresAvailable = SZO_HEAP_FIGURES_AVAILABLE != 0;

// Heap in use in the whole process, as the C library counts it: chunks
// handed out, from the arenas and mapped on their own.
inline size_t heapInUse()
{
    const auto figures = mallinfo2();
    return figures.uordblks + figures.hblkhd;
}

// The process's resident memory.
inline size_t residentBytes()
{
    size_t totalPages = 0, residentPages = 0;
    std::ifstream("/proc/self/statm") >> totalPages >> residentPages;
    return residentPages * (size_t) sysconf(_SC_PAGESIZE);
}
} // namespace testsupport
