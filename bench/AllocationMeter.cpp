/*
 * Replaces the C allocation entry points with wrappers that forward to the C library's __libc_
 * functions and keep an atomic total of the usable size of live blocks. added raises a shared peak
 * whenever the total passes it. removed lowers the total before the block is released, since its
 * size can no longer be read after that. startMeasuring sets the baseline and the peak to the
 * current total, and peakBytesSinceStart reports the rise above that baseline.
 */
#include "AllocationMeter.h"

#include <malloc.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>

// The process's allocation functions are replaced by ones that count and
// then call the C library's own, as the C library allows.
extern "C" {
void* __libc_malloc(size_t);
void __libc_free(void*);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
}

namespace
{
std::atomic<size_t> inUse { 0 };
std::atomic<size_t> peak { 0 };
std::atomic<size_t> start { 0 };

void added(void* pointer)
{
    if (pointer == nullptr)
        return;
    // The count uses malloc_usable_size, so it records what the allocator reserved: a 10-byte
    // request can count as more than 10.
    const auto now = inUse.fetch_add(malloc_usable_size(pointer)) + malloc_usable_size(pointer);
    auto seen = peak.load();
    // If compare_exchange_weak fails it reloads seen, and the loop ends once the stored peak is at
    // least now.
    while (now > seen && !peak.compare_exchange_weak(seen, now))
    {
    }
}

void removed(void* pointer)
{
    if (pointer != nullptr)
        inUse.fetch_sub(malloc_usable_size(pointer));
}
} // namespace

extern "C" {
void* malloc(size_t size)
{
    auto* pointer = __libc_malloc(size);
    added(pointer);
    return pointer;
}

void free(void* pointer)
{
    removed(pointer);
    __libc_free(pointer);
}

void* calloc(size_t count, size_t size)
{
    auto* pointer = __libc_calloc(count, size);
    added(pointer);
    return pointer;
}

void* realloc(void* pointer, size_t size)
{
    // The old size is read before the call, because a successful realloc may release the old
    // block.
    const auto before = pointer != nullptr ? malloc_usable_size(pointer) : 0;
    auto* moved = __libc_realloc(pointer, size);
    if (moved == nullptr)
    {
        // A failed realloc with a nonzero size leaves the old block in place, so its count stays.
        if (size == 0 && pointer != nullptr)
            inUse.fetch_sub(before); // realloc(p, 0) freed it
        return nullptr;
    }
    inUse.fetch_sub(before);
    added(moved);
    return moved;
}

void* reallocarray(void* pointer, size_t count, size_t size)
{
    // Stops count * size from wrapping: count SIZE_MAX/2+1 with size 2 fails with ENOMEM instead
    // of asking for 0 bytes.
    if (size != 0 && count > SIZE_MAX / size)
    {
        errno = ENOMEM;
        return nullptr;
    }
    return realloc(pointer, count * size);
}

void* memalign(size_t alignment, size_t size)
{
    auto* pointer = __libc_memalign(alignment, size);
    added(pointer);
    return pointer;
}

void* aligned_alloc(size_t alignment, size_t size)
{
    return memalign(alignment, size);
}

int posix_memalign(void** result, size_t alignment, size_t size)
{
    // The alignment must be a power of two and a multiple of the pointer size. With 8-byte
    // pointers, 16 passes, while 12 and 4 return EINVAL.
    if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0)
        return EINVAL;
    auto* pointer = memalign(alignment, size);
    if (pointer == nullptr)
        return ENOMEM;
    *result = pointer;
    return 0;
}

void* valloc(size_t size)
{
    return memalign((size_t) sysconf(_SC_PAGESIZE), size);
}

void* pvalloc(size_t size)
{
    const auto page = (size_t) sysconf(_SC_PAGESIZE);
    // The size is rounded up to whole pages: with 4096-byte pages, a 5000-byte request becomes
    // 8192.
    return memalign(page, (size + page - 1) / page * page);
}
}

namespace allocationmeter
{
void startMeasuring()
{
    start = inUse.load();
    peak = start.load();
}

size_t peakBytesSinceStart()
{
    const auto top = peak.load();
    // The result is clamped at zero, so the unsigned subtraction never wraps.
    return top > start.load() ? top - start.load() : 0;
}

size_t bytesInUse()
{
    return inUse.load();
}
} // namespace allocationmeter
