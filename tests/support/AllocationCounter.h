#pragma once

#include <cstddef>

// Counts heap allocations made by the calling thread while a scope is alive. The test binary
// replaces the global operator new and, with glibc outside the sanitizers, the C allocation
// functions (malloc, calloc, realloc, memalign, aligned_alloc, posix_memalign), so any
// allocation on a real-time path shows up here, also one made inside a C library.
class AllocationCounter
{
public:
    AllocationCounter();
    ~AllocationCounter();

    AllocationCounter (const AllocationCounter&) = delete;
    AllocationCounter& operator= (const AllocationCounter&) = delete;

    std::size_t count() const;

private:
    std::size_t startCount;
    bool wasCounting;
};
