/*
 * Hard-clips one channel by averaging the clamp curve between the previous and current input, so
 * each result depends on the pair of values the last call stored.
 */
#include "dsp/pedals/blocks/AdaaHardClipper.h"

#include <algorithm>
#include <cmath>

namespace morvak::dsp
{
namespace
{
constexpr double minimumStep = 1.0e-5;

double antiderivativeAt (double u) noexcept
{
    const auto magnitude = std::abs (u);
    return magnitude <= 1.0 ? 0.5 * u * u : magnitude - 0.5;
}
} // namespace

float AdaaHardClipper::process (float input) noexcept
{
    const double u = input;
    const auto antiderivative = antiderivativeAt (u);
    const auto step = u - previousInput;
    // A step from 0 to 2 gives (1.5 - 0) / 2 = 0.75, where plain clamping would give 1.
    const auto output = std::abs (step) >= minimumStep
                            ? (antiderivative - previousAntiderivative) / step
                            : std::clamp (0.5 * (u + previousInput), -1.0, 1.0);

    previousInput = u;
    previousAntiderivative = antiderivative;
    return static_cast<float> (output);
}

void AdaaHardClipper::reset() noexcept
{
    previousInput = 0.0;
    previousAntiderivative = 0.0;
}
} // namespace morvak::dsp
