#include "dsp/pedals/blocks/AdaaTanhClipper.h"

#include <cmath>

namespace morvak::dsp
{
namespace
{
constexpr double ln2 = 0.693147180559945309417;

// Below this input step the difference quotient loses precision and the clipper evaluates the
// curve at the midpoint instead.
constexpr double minimumStep = 1.0e-5;
} // namespace

AdaaTanhClipper::AdaaTanhClipper (double kPositive, double kNegative) noexcept
    : positiveK (kPositive),
      negativeK (kNegative),
      positiveInverseKSquared (1.0 / (kPositive * kPositive)),
      negativeInverseKSquared (1.0 / (kNegative * kNegative))
{
}

double AdaaTanhClipper::tanhAntiderivative (double x) noexcept
{
    // log cosh x = x - ln 2 + log1p(exp(-2x)). Past x = 19 the last term lies below the
    // resolution of the result; past 4.6 (exp(-2x) < 1e-4) four terms of its series are exact.
    if (x > 19.0)
        return x - ln2;

    const auto z = std::exp (-2.0 * x);
    const auto tail = x > 4.6 ? z * (1.0 - z * (0.5 - z * (1.0 / 3.0 - 0.25 * z)))
                              : std::log1p (z);
    return x - ln2 + tail;
}

double AdaaTanhClipper::antiderivativeAt (double u) const noexcept
{
    return u >= 0.0 ? tanhAntiderivative (positiveK * u) * positiveInverseKSquared
                    : tanhAntiderivative (-negativeK * u) * negativeInverseKSquared;
}

float AdaaTanhClipper::process (float input) noexcept
{
    const double u = input;
    const auto antiderivative = antiderivativeAt (u);
    const auto step = u - previousInput;
    double output;

    if (std::abs (step) >= minimumStep)
    {
        output = (antiderivative - previousAntiderivative) / step;
    }
    else
    {
        const auto midpoint = 0.5 * (u + previousInput);
        const auto k = midpoint >= 0.0 ? positiveK : negativeK;
        output = std::tanh (k * midpoint) / k;
    }

    previousInput = u;
    previousAntiderivative = antiderivative;
    return static_cast<float> (output);
}

void AdaaTanhClipper::reset() noexcept
{
    previousInput = 0.0;
    previousAntiderivative = 0.0;
}
} // namespace morvak::dsp
