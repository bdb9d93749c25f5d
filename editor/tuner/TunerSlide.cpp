/*
 * Maps elapsed time to a clamped progress and an eased, whole-number design y.
 */
#include "editor/tuner/TunerSlide.h"

#include <algorithm>
#include <cmath>

namespace TunerSlide
{
double progressAfter (double elapsedMs) noexcept
{
    return std::clamp (elapsedMs / durationMs, 0.0, 1.0);
}

int designYAfter (double elapsedMs) noexcept
{
    const double rest = 1.0 - progressAfter (elapsedMs);
    const double eased = rest * rest * rest * rest;
    // At 140 ms eased is 0.0625, so y is 476.25, rounded to 476.
    return static_cast<int> (std::nearbyint ((1.0 - eased) * 700.0 - 180.0));
}
} // namespace TunerSlide
