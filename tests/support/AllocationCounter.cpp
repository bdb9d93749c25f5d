#include "support/AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace
{
thread_local bool countingAllocations = false;
thread_local std::size_t allocationsSeen = 0;

void* allocateCounted(std::size_t size)
{
    if (countingAllocations)
        ++allocationsSeen;

    if (void* memory = std::malloc(size == 0 ? 1 : size))
        return memory;

    throw std::bad_alloc();
}

void* allocateAlignedCounted(std::size_t size, std::align_val_t alignment)
{
    if (countingAllocations)
        ++allocationsSeen;

    const auto align = static_cast<std::size_t>(alignment);
    const auto rounded = ((size == 0 ? 1 : size) + align - 1) / align * align;

    if (void* memory = std::aligned_alloc(align, rounded))
        return memory;

    throw std::bad_alloc();
}
} // namespace

AllocationCounter::AllocationCounter()
    : startCount(allocationsSeen), wasCounting(countingAllocations)
{
    countingAllocations = true;
}

AllocationCounter::~AllocationCounter()
{
    countingAllocations = wasCounting;
}

std::size_t AllocationCounter::count() const
{
    return allocationsSeen - startCount;
}

void* operator new(std::size_t size) { return allocateCounted(size); }
void* operator new[](std::size_t size) { return allocateCounted(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try { return allocateCounted(size); } catch (...) { return nullptr; }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    try { return allocateCounted(size); } catch (...) { return nullptr; }
}
void* operator new(std::size_t size, std::align_val_t alignment) { return allocateAlignedCounted(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return allocateAlignedCounted(size, alignment); }

void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
