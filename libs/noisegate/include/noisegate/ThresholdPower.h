#pragma once

#include <cmath>
#include <limits>

namespace dsp::noise_gate
{
// The detector's level in dB for a power.
inline double levelDbOfPower (double power) noexcept
{
    return 10.0 * std::log10 (power);
}

// The least power in [floor, ceiling] whose level reaches `thresholdDb`: a power compared with it
// decides as its level compared with the threshold would, without a logarithm. Infinity when no
// power in the range reaches the threshold.
inline double leastPowerReaching (double thresholdDb, double floor, double ceiling) noexcept
{
    if (!(levelDbOfPower (ceiling) >= thresholdDb))
        return std::numeric_limits<double>::infinity();

    double power = std::pow (10.0, thresholdDb / 10.0);
    power = power < floor ? floor : (power > ceiling ? ceiling : power);
    // The power is within a few steps of the answer; walk to its exact place.
    while (power > floor && levelDbOfPower (std::nextafter (power, 0.0)) >= thresholdDb)
        power = std::nextafter (power, 0.0);
    while (levelDbOfPower (power) < thresholdDb)
        power = std::nextafter (power, ceiling);
    return power;
}
} // namespace dsp::noise_gate
