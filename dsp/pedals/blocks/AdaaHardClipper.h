#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>

namespace morvak::dsp
{
// Hard clipper y = clamp(u, -1, 1), anti-aliased with the first-order antiderivative method;
// the difference of the antiderivatives is formed in double. One channel.
class AdaaHardClipper
{
public:
    // Forced inline: it sits in the inner loop of every pedal that uses it.
    forcedinline float process (float input) noexcept
    {
        const double u = input;
        const auto antiderivative = antiderivativeAt (u);
        const auto step = u - previousInput;
        const auto output = std::abs (step) >= minimumStep ? (antiderivative - previousAntiderivative) / step
                                                           : clamp (0.5 * (u + previousInput));
        previousInput = u;
        previousAntiderivative = antiderivative;
        return static_cast<float> (output);
    }

    void reset() noexcept
    {
        previousInput = 0.0;
        previousAntiderivative = 0.0;
    }

private:
    static constexpr double minimumStep = 1.0e-5;

    static double clamp (double u) noexcept { return u < -1.0 ? -1.0 : (u > 1.0 ? 1.0 : u); }

    // u^2 / 2 inside the clipping range, |u| - 1/2 beyond it.
    static double antiderivativeAt (double u) noexcept
    {
        const auto magnitude = std::abs (u);
        return magnitude <= 1.0 ? 0.5 * u * u : magnitude - 0.5;
    }

    double previousInput = 0.0;
    double previousAntiderivative = 0.0;
};
} // namespace morvak::dsp
