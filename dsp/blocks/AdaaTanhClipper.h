#pragma once

#include "dsp/blocks/AdaaClipper.h"
#include "dsp/blocks/LogCoshTable.h"
#include "dsp/blocks/ProcessorFeatures.h"

#include <tuple>

namespace morvak::dsp
{
// Soft clipper y = tanh(k u) / k with a separate k for each polarity, anti-aliased with the
// first-order antiderivative method. Both channels.
class AdaaTanhClipper : public AdaaClipper<AdaaTanhClipper>
{
public:
    AdaaTanhClipper (double positiveK, double negativeK) noexcept { setShape (positiveK, negativeK); }

    // Runs stage (x, filters...) on each sample x of the run in order, in place, then clips the run
    // as processRun does. The filters are the stage's recurrent parts; they run on local copies,
    // which stay in registers (on the originals, every sample's state would make a round trip
    // through memory), and are written back at the end. Where the stage is a short recurrence,
    // the processor would mostly wait on it: the antiderivatives of each pair of its outputs are
    // taken meanwhile, rather than in a pass of their own. Same values, same bits.
    template <typename Stage, typename... Filters>
    void processRunAfter (const Stage& stage, StereoSample* samples, int numSamples, Filters&... filters) noexcept
    {
        jassert (numSamples <= maxRunLength);
        auto* results = antiderivativesOfRun();
        int i = 0;
#if MORVAK_WIDE_ADAA_KERNELS
        if (hasAvx2)
            i = stageWithAvx2 (stage, samples, results, numSamples, filters...);
#endif
        if (i < numSamples)
        {
            auto local = std::make_tuple (filters...);
            for (; i < numSamples; ++i)
            {
                samples[i] = std::apply ([&] (auto&... f) { return stage (samples[i], f...); }, local);
                results[i] = antiderivativeAt (samples[i]);
            }
            std::tie (filters...) = local;
        }

        clipWithAntiderivatives (samples, numSamples);
    }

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

#if MORVAK_WIDE_ADAA_KERNELS
    // The stage two samples at a time, the pair's four antiderivatives in one go. Returns how
    // many samples it did (an even count).
    template <typename Stage, typename... Filters>
    __attribute__ ((target ("avx2"))) int stageWithAvx2 (const Stage& stage,
                                                         StereoSample* samples,
                                                         StereoSample* results,
                                                         int numSamples,
                                                         Filters&... filters) const noexcept
    {
        const int done = numSamples / 2 * 2;
        auto* resultLanes = StereoSample::lanesOf (results);
        // Copies of everything the loop reads, so that no store to the samples makes it reload.
        const auto localStage = stage;
        const auto localShape = shape;
        auto local = std::make_tuple (filters...);
        const auto step = [&] (StereoSample x)
        { return std::apply ([&] (auto&... f) { return localStage (x, f...); }, local); };

        for (int i = 0; i < done; i += 2)
        {
            const auto first = step (samples[i]);
            const auto second = step (samples[i + 1]);
            samples[i] = first;
            samples[i + 1] = second;
            const auto pair = _mm256_set_m128d (second.asLanes(), first.asLanes());
            _mm256_storeu_pd (resultLanes + 2 * i, tanhAntiderivativesOfFour (pair, localShape));
        }

        std::tie (filters...) = local;
        return done;
    }
#endif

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
