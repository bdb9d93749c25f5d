#pragma once

#include <cstdint>
#include <vector>

// A first-in first-out store of float samples whose contents can always be read as one contiguous
// run: every sample is stored twice, at its position and one capacity further on.
class MirroredRing
{
public:
    // Allocates room for this many samples (twice over) and empties the ring.
    void setCapacity (std::uint64_t newCapacity);

    void clear() noexcept;

    // Appends n samples; false, changing nothing, when they do not fit.
    bool write (const float* source, std::uint64_t n) noexcept;

    // The stored samples, oldest first, contiguous for size() samples.
    const float* readPointer() const noexcept { return storage.data() + readPosition; }
    std::uint64_t size() const noexcept { return count; }
    std::uint64_t capacity() const noexcept { return ringCapacity; }

    // Drops the n oldest samples (at most all of them).
    void consume (std::uint64_t n) noexcept;

private:
    std::vector<float> storage;
    std::uint64_t ringCapacity = 0;
    std::uint64_t readPosition = 0;
    std::uint64_t count = 0;
};
