/*
 * Each write goes to both halves of the storage, so a read starting anywhere in the first half
 * continues past its end without wrapping.
 */
#include "processor/MirroredRing.h"

#include <algorithm>

void MirroredRing::setCapacity (std::uint64_t newCapacity)
{
    storage.assign (static_cast<size_t> (2 * newCapacity), 0.0f);
    ringCapacity = newCapacity;
    clear();
}

void MirroredRing::clear() noexcept
{
    readPosition = 0;
    count = 0;
}

bool MirroredRing::write (const float* source, std::uint64_t n) noexcept
{
    if (n == 0)
        return true;
    // Also returns before the modulo when the capacity is 0.
    if (ringCapacity - count < n)
        return false;

    // With capacity 8, readPosition 6 and count 1, three samples go to 7, 0, 1 and 15, 8, 9;
    // reading runs 6 to 9.
    const auto writePosition = (readPosition + count) % ringCapacity;
    const auto firstRun = std::min (ringCapacity - writePosition, n);
    float* data = storage.data();
    std::copy (source, source + firstRun, data + writePosition);
    std::copy (source, source + firstRun, data + writePosition + ringCapacity);
    std::copy (source + firstRun, source + n, data);
    std::copy (source + firstRun, source + n, data + ringCapacity);
    count += n;
    return true;
}

void MirroredRing::consume (std::uint64_t n) noexcept
{
    n = std::min (n, count);
    if (n == 0)
        return;
    count -= n;
    readPosition = (readPosition + n) % ringCapacity;
}
