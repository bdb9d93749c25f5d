#pragma once

#include "dsp/blocks/AdaaWideKernels.h"
#include "dsp/blocks/StereoSample.h"

#include <juce_core/juce_core.h>

#include <array>
#include <cstring>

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
    static constexpr int maxRunLength = 256;

    // Clips a run of at most maxRunLength samples in place: first every antiderivative (a clipper
    // may compute many at once), then the means.
    void processRun (StereoSample* samples, int numSamples) noexcept
    {
        jassert (numSamples <= maxRunLength);
        clipper().computeAntiderivatives (samples, antiderivatives.data(), numSamples);
        clipWithAntiderivatives (samples, numSamples);
    }

    void reset() noexcept
    {
        previousInput = 0.0;
        previousAntiderivative = 0.0;
        midpointCurveKnown = false;
    }

protected:
    // Where a clipper computes the run's antiderivatives some other way before it clips.
    StereoSample* antiderivativesOfRun() noexcept { return antiderivatives.data(); }

    // The means of a run whose antiderivatives are in place.
    void clipWithAntiderivatives (StereoSample* samples, int numSamples) noexcept
    {
        for (int i = 0; i < numSamples;)
        {
            // As many steps as possible four lanes at a time, then one at a time for as long as a
            // lane's step is too small for the quotient: in silence that is every step, and
            // asking the four-lane form again for each one would cost more than the step itself.
            i += computeAntiderivativeMeansWide (StereoSample::lanesOf (samples + i),
                                                 StereoSample::lanesOf (antiderivatives.data() + i),
                                                 2 * (numSamples - i),
                                                 StereoSample::lanesOf (&previousInput),
                                                 StereoSample::lanesOf (&previousAntiderivative),
                                                 minimumStep)
                 / 2;

            for (bool smallStep = true; smallStep && i < numSamples; ++i)
            {
                const auto u = samples[i];
                const auto step = u - previousInput;
                smallStep = !greaterOrEqual (abs (step), minimumStep).allLanes();
                samples[i] = meanSince (u, step, antiderivatives[(size_t) i]);
                previousInput = u;
                previousAntiderivative = antiderivatives[(size_t) i];
            }
        }
    }

    // One value after the other; a clipper may do better.
    void computeAntiderivatives (const StereoSample* inputs, StereoSample* results, int numSamples) const noexcept
    {
        for (int i = 0; i < numSamples; ++i)
            results[i] = clipper().antiderivativeAt (inputs[i]);
    }

    // After the curve changed: the stored antiderivative follows, so the next output stays a true
    // mean of the new curve.
    void followCurveChange() noexcept
    {
        previousAntiderivative = clipper().antiderivativeAt (previousInput);
        midpointCurveKnown = false;
    }

private:
    // Below this input step the difference quotient loses precision, and the curve is taken at
    // the midpoint instead.
    static constexpr double minimumStep = 1.0e-5;

    const Clipper& clipper() const noexcept { return static_cast<const Clipper&> (*this); }

    // The mean of the curve from the previous input to u, given the step to u and the
    // antiderivative at u.
    forcedinline StereoSample meanSince (StereoSample u, StereoSample step, StereoSample antiderivative) noexcept
    {
        const auto quotientHolds = greaterOrEqual (abs (step), minimumStep);

        if (quotientHolds.allLanes())
            return (antiderivative - previousAntiderivative) / step;

        // The lanes whose step is too small for the quotient (it may even be 0 / 0 there) take
        // the curve at the midpoint; where both do, the quotient is not needed at all.
        const auto atMidpoint = curveAtMidpoint (0.5 * (u + previousInput));

        if (lessThan (abs (step), minimumStep).allLanes())
            return atMidpoint;

        return select (quotientHolds, (antiderivative - previousAntiderivative) / step, atMidpoint);
    }

    // The curve at a midpoint. In digital silence the input mostly holds exactly still, so the
    // midpoint is the same bits as the last one and so is the curve there: it is taken again
    // rather than computed again.
    forcedinline StereoSample curveAtMidpoint (StereoSample midpoint) noexcept
    {
        if (!midpointCurveKnown || std::memcmp (&midpoint, &lastMidpoint, sizeof (midpoint)) != 0)
        {
            lastMidpoint = midpoint;
            curveAtLastMidpoint = clipper().curveAt (midpoint);
            midpointCurveKnown = true;
        }

        return curveAtLastMidpoint;
    }

    StereoSample previousInput;
    StereoSample previousAntiderivative;
    StereoSample lastMidpoint;
    StereoSample curveAtLastMidpoint;
    bool midpointCurveKnown = false;
    std::array<StereoSample, maxRunLength> antiderivatives;
};
} // namespace morvak::dsp
