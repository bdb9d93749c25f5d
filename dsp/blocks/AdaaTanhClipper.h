#pragma once

#include "dsp/blocks/AdaaClipper.h"
#include "dsp/blocks/LogCoshTable.h"

namespace morvak::dsp
{
// Soft clipper y = tanh(k u) / k with a separate k for each polarity, anti-aliased with the
// first-order antiderivative method. Both channels.
class AdaaTanhClipper : public AdaaClipper<AdaaTanhClipper>
{
public:
    AdaaTanhClipper (double positiveK, double negativeK) noexcept { setShape (positiveK, negativeK); }

    // Changes the curve; the stored antiderivative follows, so the next output stays a true mean.
    void setShape (double positiveK, double negativeK) noexcept
    {
        positive = { positiveK, 1.0 / positiveK, 1.0 / (positiveK * positiveK) };
        negative = { negativeK, 1.0 / negativeK, 1.0 / (negativeK * negativeK) };
        shape = { positiveK, negativeK, 1.0 / (positiveK * positiveK), 1.0 / (negativeK * negativeK) };
        followCurveChange();
    }

private:
    friend class AdaaClipper<AdaaTanhClipper>;

    struct Side
    {
        StereoSample k;
        StereoSample inverseK;
        StereoSample inverseKSquared;
    };

    // Each lane picks its polarity's side by a lane-wise choice rather than by branching.
    StereoSample antiderivativeAt (StereoSample u) const noexcept
    {
        const auto isNegative = lessThan (u, 0.0);
        const auto k = select (isNegative, negative.k, positive.k);
        return logCoshTable.logCosh (k * abs (u))
               * select (isNegative, negative.inverseKSquared, positive.inverseKSquared);
    }

    // Four at a time where the processor allows, the same bits either way.
    void computeAntiderivatives (const StereoSample* inputs, StereoSample* results, int numSamples) const noexcept
    {
        const auto done = computeTanhAntiderivativesWide (
                              StereoSample::lanesOf (inputs), StereoSample::lanesOf (results), 2 * numSamples, shape)
                          / 2;

        for (int i = done; i < numSamples; ++i)
            results[i] = antiderivativeAt (inputs[i]);
    }

    StereoSample curveAt (StereoSample u) const noexcept
    {
        const auto isNegative = lessThan (u, 0.0);
        const auto k = select (isNegative, negative.k, positive.k);
        const auto magnitude =
            logCoshTable.tanh (k * abs (u)) * select (isNegative, negative.inverseK, positive.inverseK);
        return select (isNegative, -magnitude, magnitude);
    }

    Side positive, negative;
    TanhAntiderivativeShape shape {};
};
} // namespace morvak::dsp
