#pragma once

#include <algorithm>
#include <array>
#include <cmath>

namespace morvak::dsp
{
// A value per amplifier profile, given at eleven points spread evenly over profiles 1 to 9 (0.8
// apart): read at a profile (clamped to 1..9) by linear interpolation between its two points.
inline float readProfileTable (const std::array<float, 11>& table, float profile) noexcept
{
    const float position = (std::clamp (profile, 1.0f, 9.0f) - 1.0f) * 1.25f;
    const int lower = std::clamp (static_cast<int> (std::floor (position)), 0, 10);
    const int upper = std::min (lower + 1, 10);
    float fraction = position - static_cast<float> (lower);
    if (!(fraction >= 0.0f && fraction <= 1.0f))
        fraction = 0.0f;

    const float below = table[static_cast<size_t> (lower)];
    return below + (table[static_cast<size_t> (upper)] - below) * fraction;
}
} // namespace morvak::dsp
