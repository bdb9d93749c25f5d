#include "dsp/effects/BiquadDesign.h"

#include <algorithm>
#include <cmath>

namespace morvak::dsp
{

namespace
{
constexpr double twoPi = 6.283185307179586;

struct Angle
{
    double cosW0;
    double alpha;
};

Angle angleFor(double sampleRate, double frequency, double q)
{
    const double w0 = twoPi * frequency / sampleRate;
    return { std::cos(w0), std::sin(w0) * 0.5 / std::max(q, 0.05) };
}

BiquadCoeffs normalised(double b0, double b1, double b2, double a0, double a1, double a2)
{
    return { static_cast<float>(b0 / a0), static_cast<float>(b1 / a0), static_cast<float>(b2 / a0),
             static_cast<float>(a1 / a0), static_cast<float>(a2 / a0) };
}
} // namespace

BiquadCoeffs computeHighPassCoeffs(float sampleRate, float frequency, float q)
{
    const double fs = sampleRate;
    const double f = std::clamp(static_cast<double>(frequency), 5.0, 0.49 * fs);
    const auto [c, alpha] = angleFor(fs, f, q);
    return normalised((1.0 + c) * 0.5, -(1.0 + c), (1.0 + c) * 0.5, 1.0 + alpha, -2.0 * c, 1.0 - alpha);
}

BiquadCoeffs computeLowPassCoeffs(float sampleRate, float frequency, float q)
{
    const double fs = sampleRate;
    const double f = std::clamp(static_cast<double>(frequency), 10.0, 0.49 * fs);
    const auto [c, alpha] = angleFor(fs, f, q);
    return normalised((1.0 - c) * 0.5, 1.0 - c, (1.0 - c) * 0.5, 1.0 + alpha, -2.0 * c, 1.0 - alpha);
}

BiquadCoeffs computePeakingCoeffs(float sampleRate, float frequency, float q, float gainDb)
{
    const double fs = sampleRate;
    const double a = std::pow(10.0, static_cast<double>(gainDb) / 40.0);
    const double f = std::clamp(static_cast<double>(frequency), 10.0, 0.49 * fs);
    const auto [c, alpha] = angleFor(fs, f, q);
    return normalised(1.0 + alpha * a, -2.0 * c, 1.0 - alpha * a, 1.0 + alpha / a, -2.0 * c, 1.0 - alpha / a);
}

} // namespace morvak::dsp
