/*
 * Replaces the global allocation operators, and with glibc the C allocation functions, with
 * versions that bump a per-thread tally before they allocate. An AllocationCounter switches the
 * tally on for its thread and reports how far it has moved since construction. The operators reach
 * the C library through helpers that bypass the replaced functions, so one request is counted
 * once. Releasing memory is not counted.
 */
#include "support/AllocationCounter.h"

#include <cerrno>
#include <cstdlib>
#include <new>

// Real-time code can also reach the C allocator without operator new: a library's own malloc or
// memalign (an FFT library's scratch buffers, for one). Where the C library lets the program
// replace its allocation functions (glibc, outside the sanitizers, which replace them
// themselves), these count too and hand the work to the C library's own allocator.
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
#define GRIMHALDE_COUNT_C_ALLOCATIONS 1
extern "C"
{
    // Calling these names instead of malloc and its relatives keeps the replacements below from
    // calling themselves.
    void* __libc_malloc (std::size_t);
    void* __libc_calloc (std::size_t, std::size_t);
    void* __libc_realloc (void*, std::size_t);
    void* __libc_memalign (std::size_t, std::size_t);
}
#else
#define GRIMHALDE_COUNT_C_ALLOCATIONS 0
#endif

namespace
{
// Constant initialisers matter here: malloc can run before any constructor in the program, and
// these need no start-up code.
thread_local bool countingAllocations = false;
thread_local std::size_t allocationsSeen = 0;

// Runs inside malloc itself, so nothing here may allocate.
void countAllocation() noexcept
{
    if (countingAllocations)
        ++allocationsSeen;
}

// With std::malloc in the glibc branch, a single operator new would count twice: once in the
// operator and once in the replaced malloc.
void* allocateUncounted (std::size_t size) noexcept
{
#if GRIMHALDE_COUNT_C_ALLOCATIONS
    return __libc_malloc (size);
#else
    return std::malloc (size);
#endif
}

void* allocateCounted (std::size_t size)
{
    countAllocation();

    // malloc may return null for zero bytes, which would look like a failure, while operator new
    // must return a real pointer. One byte is requested instead.
    if (void* memory = allocateUncounted (size == 0 ? 1 : size))
        return memory;

    throw std::bad_alloc();
}

void* allocateAlignedCounted (std::size_t size, std::align_val_t alignment)
{
    countAllocation();

    const auto align = static_cast<std::size_t> (alignment);
    // Rounds the size up to a multiple of the alignment, as C11 aligned_alloc requires: 20 bytes
    // at alignment 16 become 32, and 0 bytes become 16.
    const auto rounded = ((size == 0 ? 1 : size) + align - 1) / align * align;

#if GRIMHALDE_COUNT_C_ALLOCATIONS
    if (void* memory = __libc_memalign (align, rounded))
        return memory;
#else
    if (void* memory = std::aligned_alloc (align, rounded))
        return memory;
#endif

    throw std::bad_alloc();
}
} // namespace

#if GRIMHALDE_COUNT_C_ALLOCATIONS
extern "C"
{
    void* malloc (std::size_t size)
    {
        countAllocation();
        return __libc_malloc (size);
    }

    void* calloc (std::size_t count, std::size_t size)
    {
        countAllocation();
        return __libc_calloc (count, size);
    }

    void* realloc (void* memory, std::size_t size)
    {
        // Every call counts, even one that shrinks or grows the block in place.
        countAllocation();
        return __libc_realloc (memory, size);
    }

    void* memalign (std::size_t alignment, std::size_t size)
    {
        countAllocation();
        return __libc_memalign (alignment, size);
    }

    void* aligned_alloc (std::size_t alignment, std::size_t size)
    {
        countAllocation();
        return __libc_memalign (alignment, size);
    }

    int posix_memalign (void** memory, std::size_t alignment, std::size_t size)
    {
        countAllocation();

        // Accepts only powers of two no smaller than a pointer: 24 fails because 24 & 23 is 16.
        // Errors are returned, not put in errno, and the caller's pointer stays untouched on this
        // path.
        if (alignment < sizeof (void*) || (alignment & (alignment - 1)) != 0)
            return EINVAL;

        *memory = __libc_memalign (alignment, size);
        // A null result for zero bytes is still success; only a null for a real size reports
        // ENOMEM.
        return *memory != nullptr || size == 0 ? 0 : ENOMEM;
    }
}
#endif

// The tally is never reset, so counters can nest. If the outer starts at 5 and the inner at 7, two
// more allocations make the inner report 2 and the outer 4.
AllocationCounter::AllocationCounter() : startCount (allocationsSeen), wasCounting (countingAllocations)
{
    countingAllocations = true;
}

AllocationCounter::~AllocationCounter()
{
    // Restores the earlier state rather than false, so an outer counter keeps counting. Counters
    // must therefore end in reverse order, on the thread that created them.
    countingAllocations = wasCounting;
}

std::size_t AllocationCounter::count() const
{
    // Must be read on the constructing thread, since the tally is per thread.
    return allocationsSeen - startCount;
}

void* operator new (std::size_t size)
{
    return allocateCounted (size);
}
void* operator new[] (std::size_t size)
{
    return allocateCounted (size);
}
// An exception leaving a noexcept function would end the program, so failure becomes null here.
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    try
    {
        return allocateCounted (size);
    }
    catch (...)
    {
        return nullptr;
    }
}
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    try
    {
        return allocateCounted (size);
    }
    catch (...)
    {
        return nullptr;
    }
}
void* operator new (std::size_t size, std::align_val_t alignment)
{
    return allocateAlignedCounted (size, alignment);
}
void* operator new[] (std::size_t size, std::align_val_t alignment)
{
    return allocateAlignedCounted (size, alignment);
}

// All the operators above take their memory from the C allocator, aligned blocks included, so free
// suits every form of delete and the size and alignment arguments can be ignored.
void operator delete (void* memory) noexcept
{
    std::free (memory);
}
void operator delete[] (void* memory) noexcept
{
    std::free (memory);
}
void operator delete (void* memory, std::size_t) noexcept
{
    std::free (memory);
}
void operator delete[] (void* memory, std::size_t) noexcept
{
    std::free (memory);
}
void operator delete (void* memory, std::align_val_t) noexcept
{
    std::free (memory);
}
void operator delete[] (void* memory, std::align_val_t) noexcept
{
    std::free (memory);
}
void operator delete (void* memory, std::size_t, std::align_val_t) noexcept
{
    std::free (memory);
}
void operator delete[] (void* memory, std::size_t, std::align_val_t) noexcept
{
    std::free (memory);
}
