#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include "dsp/pedals/blocks/LogCoshTable.h"

#include <array>
#include <cmath>

namespace morvak::dsp
{
// Soft clipper y = tanh(k u) / k with a separate k for each polarity, anti-aliased with the
// first-order antiderivative method: the output is the mean of the curve between the previous
// and the current input. At high drive the two antiderivative values are large and nearly equal,
// so their difference is formed in double; the interface stays float. One channel.
class AdaaTanhClipper
{
public:
    AdaaTanhClipper (double positiveK, double negativeK) noexcept { setShape (positiveK, negativeK); }

    // Changes the curve; the stored antiderivative follows, so the next output stays a true mean.
    void setShape (double positiveK, double negativeK) noexcept
    {
        sides[0] = { positiveK, 1.0 / (positiveK * positiveK) };
        sides[1] = { negativeK, 1.0 / (negativeK * negativeK) };
        previousAntiderivative = antiderivativeAt (previousInput);
    }

    // Forced inline: it sits in the inner loop of every pedal that uses it.
    forcedinline float process (float input) noexcept
    {
        const double u = input;
        const auto antiderivative = antiderivativeAt (u);
        const auto step = u - previousInput;
        const auto output = std::abs (step) >= minimumStep ? (antiderivative - previousAntiderivative) / step
                                                           : curveAt (0.5 * (u + previousInput));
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
    // Below this input step the difference quotient loses precision, and the curve is taken at
    // the midpoint instead.
    static constexpr double minimumStep = 1.0e-5;

    struct Side
    {
        double k;
        double inverseKSquared;
    };

    // The polarity picks its side by index rather than by branching: a signal crossing zero
    // would otherwise mispredict on almost every crossing.
    double antiderivativeAt (double u) const noexcept
    {
        const auto& side = sides[u < 0.0];
        return logCoshTable.logCosh (side.k * std::abs (u)) * side.inverseKSquared;
    }

    double curveAt (double u) const noexcept
    {
        const auto& side = sides[u < 0.0];
        return std::copysign (logCoshTable.tanh (side.k * std::abs (u)), u) / side.k;
    }

    std::array<Side, 2> sides {};
    double previousInput = 0.0;
    double previousAntiderivative = 0.0;
};
} // namespace morvak::dsp
