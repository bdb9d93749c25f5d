#pragma once

#include "dsp/pedals/blocks/StereoSample.h"

#include <juce_core/juce_core.h>

namespace morvak::dsp
{
// A static clipping curve anti-aliased with the first-order antiderivative method: the output is
// the mean of the curve between the previous and the current input. At high drive the two
// antiderivative values are large and nearly equal, so their difference is formed in double.
// Both channels.
//
// The clipper derives from AdaaClipper<itself> and supplies curveAt (u) and antiderivativeAt (u),
// so the calls to the curve are resolved at compile time and inlined in the inner loop.
template <typename Clipper>
class AdaaClipper
{
public:
    // Forced inline: it sits in the inner loop of every pedal that uses it.
    forcedinline StereoSample process (StereoSample u) noexcept
    {
        const auto antiderivative = clipper().antiderivativeAt (u);
        const auto step = u - previousInput;
        auto output = (antiderivative - previousAntiderivative) / step;
        const auto quotientHolds = greaterOrEqual (abs (step), minimumStep);

        // The lanes whose step is too small for the quotient (it may even be 0 / 0 there) take
        // the curve at the midpoint; that is rare, so it is only computed when a lane needs it.
        if (! quotientHolds.allLanes())
            output = select (quotientHolds, output, clipper().curveAt (0.5 * (u + previousInput)));

        previousInput = u;
        previousAntiderivative = antiderivative;
        return output;
    }

    void reset() noexcept
    {
        previousInput = 0.0;
        previousAntiderivative = 0.0;
    }

protected:
    // After the curve changed: the stored antiderivative follows, so the next output stays a true
    // mean of the new curve.
    void followCurveChange() noexcept { previousAntiderivative = clipper().antiderivativeAt (previousInput); }

private:
    // Below this input step the difference quotient loses precision, and the curve is taken at
    // the midpoint instead.
    static constexpr double minimumStep = 1.0e-5;

    const Clipper& clipper() const noexcept { return static_cast<const Clipper&> (*this); }

    StereoSample previousInput;
    StereoSample previousAntiderivative;
};
} // namespace morvak::dsp
