#pragma once

#include <cstddef>

// Counts heap allocations made by the calling thread while a scope is alive. The test binary
// replaces the global operator new, so any allocation on a real-time path shows up here.
class AllocationCounter
{
public:
    AllocationCounter();
    ~AllocationCounter();

    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    std::size_t count() const;

private:
    std::size_t startCount;
    bool wasCounting;
};
