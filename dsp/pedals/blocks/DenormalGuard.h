#pragma once

#include <cmath>

namespace morvak::dsp
{
// Recursive states are cleared well above the subnormal range, so a decaying filter reaches an
// exact zero instead of crawling through subnormals when the host leaves flush-to-zero off.
inline constexpr double denormalGuardThreshold = 1.0e-20;

template <typename Sample>
inline void flushTinyToZero (Sample& state) noexcept
{
    if (std::abs (state) < static_cast<Sample> (denormalGuardThreshold))
        state = Sample (0);
}
// The two states of a second-order section are cleared together: clearing one alone perturbs a
// resonant section enough to keep it ringing at the threshold.
template <typename Sample>
inline void flushTinyPairToZero (Sample& first, Sample& second) noexcept
{
    constexpr auto threshold = static_cast<Sample> (denormalGuardThreshold);

    if (std::abs (first) < threshold && std::abs (second) < threshold)
    {
        first = Sample (0);
        second = Sample (0);
    }
}
} // namespace morvak::dsp
