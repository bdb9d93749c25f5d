#pragma once

#include "dsp/blocks/StereoSample.h"

#include <cmath>

namespace morvak::dsp
{
// Recursive states are cleared well above the subnormal range, so a decaying filter reaches an
// exact zero instead of crawling through subnormals when the host leaves flush-to-zero off. The
// pedals clear them once per chunk of samples rather than on every sample: a check on the
// recurrence would lengthen each sample's chain of dependent operations, and in double precision
// no state of these filters falls from the threshold to the subnormal range within one chunk.
// The effects run in single precision, whose states can fall that far within a few samples:
// they clear each new state as it is formed.
inline constexpr double denormalGuardThreshold = 1.0e-20;

// When a recursive block clears its tiny states.
enum class TinyStateFlush
{
    byOwner,    // the owner calls flushTinyState() once per chunk
    everySample // each new state is cleared as it is formed
};

// A single-precision value below the threshold in magnitude, as 0.
inline float flushTiny (float value) noexcept
{
    return std::abs (value) < 1.0e-20f ? 0.0f : value;
}

inline void flushTinyToZero (StereoSample& state) noexcept
{
    state = select (lessThan (abs (state), denormalGuardThreshold), 0.0, state);
}

// The two states of a second-order section are cleared together: clearing one alone perturbs a
// resonant section enough to keep it ringing at the threshold.
inline void flushTinyPairToZero (StereoSample& first, StereoSample& second) noexcept
{
    const auto bothTiny = lessThan (max (abs (first), abs (second)), denormalGuardThreshold);
    first = select (bothTiny, 0.0, first);
    second = select (bothTiny, 0.0, second);
}
} // namespace morvak::dsp
