#pragma once

#include <cmath>

namespace morvak::dsp
{
// The gain of a level in decibels; at or below -100 dB the gain is 0.
inline float decibelsToGain (float decibels) noexcept
{
    return decibels > -100.0f ? std::pow (10.0f, decibels / 20.0f) : 0.0f;
}
} // namespace morvak::dsp
