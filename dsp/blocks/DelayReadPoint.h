#pragma once

namespace morvak::dsp
{
// Where a read that trails a circular line's write index by distance samples falls: the index
// before that point and the fraction past it. distance may exceed the write index, so the point
// wraps by whole lengths; the index stays below length.
struct DelayReadPoint
{
    int index;
    float fraction;
};

inline DelayReadPoint delayReadPoint (int write, double distance, int length) noexcept
{
    double position = static_cast<double> (write) - distance;
    while (position < 0.0)
        position += length;

    int k = static_cast<int> (position);
    const auto fraction = static_cast<float> (position - k);
    if (k >= length)
        k -= length;
    return { k, fraction };
}
} // namespace morvak::dsp
