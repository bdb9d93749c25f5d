#include "dsp/blocks/AdaaHardClipper.h"
#include "dsp/blocks/AdaaTanhClipper.h"
#include "dsp/blocks/OnePoleLowPass.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

using morvak::dsp::AdaaHardClipper;
using morvak::dsp::AdaaTanhClipper;

namespace
{
using Real = long double;

// The exact output of an antiderivative clipper: the mean of the curve between two inputs.
struct ReferenceTanh
{
    Real positiveK, negativeK;

    Real curve (Real u) const
    {
        const auto k = u >= 0 ? positiveK : negativeK;
        return std::tanh (k * u) / k;
    }

    Real antiderivative (Real u) const
    {
        const auto k = u >= 0 ? positiveK : negativeK;
        return std::log (std::cosh (k * u)) / (k * k);
    }
};

struct ReferenceHard
{
    Real curve (Real u) const { return std::clamp (u, Real (-1), Real (1)); }
    Real antiderivative (Real u) const { return std::abs (u) <= 1 ? u * u / 2 : std::abs (u) - Real (0.5); }
};

// One sample through a clipper, as a run of one.
template <typename Clipper>
morvak::dsp::StereoSample clipOne (Clipper& clipper, morvak::dsp::StereoSample u)
{
    clipper.processRun (&u, 1);
    return u;
}

template <typename Reference>
Real meanOfCurve (const Reference& reference, Real from, Real to)
{
    if (std::abs (to - from) < Real (1.0e-12))
        return reference.curve ((from + to) / 2);

    return (reference.antiderivative (to) - reference.antiderivative (from)) / (to - from);
}

// Inputs that exercise the clipper at one drive: a fast sine with noise (large steps), and slow
// drifts whose steps straddle the clipper's small-step threshold, around the knee and deep in
// saturation, where the antiderivative values are large and nearly equal.
std::vector<float> inputsAtDrive (float drive)
{
    std::vector<float> inputs;
    std::mt19937 random (1234);
    std::uniform_real_distribution<float> noise (-1.0f, 1.0f);

    for (int i = 0; i < 4000; ++i)
        inputs.push_back (drive * (0.7f * std::sin (0.04f * (float) i) + 0.3f * noise (random)));

    for (const auto centre : { 0.0f, 0.47f, 0.5f, 0.95f, 1.0f, 4.0f, 0.5f * drive, drive })
    {
        for (const auto step : { 3.0e-6f, 9.0e-6f, 1.1e-5f, 4.0e-5f, 3.0e-4f })
        {
            // Float inputs cannot step by less than their own spacing; the drift uses what it gets.
            for (int i = -60; i <= 60; ++i)
                inputs.push_back (centre + step * (float) i);

            for (int i = 60; i >= -60; --i)
                inputs.push_back (-centre + step * (float) i);
        }
    }

    return inputs;
}

// Runs the clipper over the inputs of one drive, the left lane on them and the right lane on
// their negatives in reverse order (so one lane may take the small-step form while the other
// does not), and returns its largest distance from the exact mean in either lane; every output
// must stay within bound.
template <typename Clipper, typename Reference>
double worstDeviationAtDrive (Clipper& clipper, const Reference& reference, float drive, double bound)
{
    const auto inputs = inputsAtDrive (drive);
    const auto count = inputs.size();
    Real previous[2] = { 0, 0 };
    double worst = 0.0;

    for (std::size_t i = 0; i < count; ++i)
    {
        const Real lanes[] = { inputs[i], -inputs[count - 1 - i] };
        const auto output = clipOne (clipper, { (double) lanes[0], (double) lanes[1] });
        const double outputs[] = { output.left(), output.right() };

        for (int lane = 0; lane < 2; ++lane)
        {
            worst = std::max (worst,
                              (double) std::abs (outputs[lane] - meanOfCurve (reference, previous[lane], lanes[lane])));
            EXPECT_LE (std::abs (outputs[lane]), bound);
            previous[lane] = lanes[lane];
        }
    }

    return worst;
}

struct TanhShape
{
    double positiveK;
    double negativeK;
};

const TanhShape tanhShapes[] = { { 1.0, 1.0 }, { 1.06, 0.967 }, { 0.608, 1.2156 }, { 1.12, 0.934 }, { 1.04, 0.978 } };
const float drives[] = { 0.3f, 3.0f, 10.0f, 30.0f, 100.0f };

constexpr double tolerance = 2.0e-6;
} // namespace

TEST (AdaaClipper, TanhMatchesTheExactMeanAtEveryDrive)
{
    for (const auto& shape : tanhShapes)
    {
        const ReferenceTanh reference { shape.positiveK, shape.negativeK };
        const auto limit = 1.0 / std::min (shape.positiveK, shape.negativeK);

        for (const auto drive : drives)
        {
            AdaaTanhClipper clipper (shape.positiveK, shape.negativeK);
            const auto worst = worstDeviationAtDrive (clipper, reference, drive, limit * (1.0 + 1.0e-7));

            EXPECT_LT (worst, tolerance) << "k+ " << shape.positiveK << " k- " << shape.negativeK << " drive " << drive;
        }
    }
}

TEST (AdaaClipper, HardClipperMatchesTheExactMeanAndNeverExceedsOne)
{
    const ReferenceHard reference;

    for (const auto drive : drives)
    {
        AdaaHardClipper clipper;
        const auto worst = worstDeviationAtDrive (clipper, reference, drive, 1.0);

        EXPECT_LT (worst, tolerance) << "drive " << drive;
    }
}

TEST (AdaaClipper, LogCoshTableFollowsLogCoshAndTanh)
{
    for (double x = 0.0; x < 60.0; x += 0.001234)
    {
        // Each lane reads its own interval of the table.
        const auto other = 60.0 - x;
        const auto logCosh = morvak::dsp::logCoshTable.logCosh ({ x, other });
        const auto tanh = morvak::dsp::logCoshTable.tanh ({ x, other });

        ASSERT_NEAR (logCosh.left(), (double) std::log (std::cosh ((Real) x)), 5.0e-9 + 4.0e-16 * x) << "x " << x;
        ASSERT_NEAR (logCosh.right(), (double) std::log (std::cosh ((Real) other)), 5.0e-9 + 4.0e-16 * other)
            << "x " << other;
        ASSERT_NEAR (tanh.left(), std::tanh (x), 6.0e-7) << "x " << x;
        ASSERT_NEAR (tanh.right(), std::tanh (other), 6.0e-7) << "x " << other;
    }
}

TEST (AdaaClipper, ChangingTheShapeKeepsTheNextOutputAMean)
{
    // A clipper whose curve changes mid-stream must not mix antiderivatives of two curves.
    AdaaTanhClipper clipper (1.08, 0.956);
    clipOne (clipper, 0.8f);
    clipper.setShape (1.06, 0.967);
    const ReferenceTanh reference { 1.06, 0.967 };

    EXPECT_NEAR (clipOne (clipper, 0.9f).left(), (double) meanOfCurve (reference, (Real) 0.8f, (Real) 0.9f), tolerance);
}

// A run of samples may be computed four lanes at a time: it must give the same bits as runs of
// one sample each, whatever the run lengths, with steps on either side
// of the small-step threshold in either lane.
template <typename Clipper>
void expectRunsMatchSingleSteps (Clipper runClipper, Clipper stepClipper)
{
    std::mt19937 random (99);
    std::uniform_real_distribution<double> noise (-1.0, 1.0);
    std::uniform_int_distribution<int> runLength (1, Clipper::maxRunLength);
    std::vector<morvak::dsp::StereoSample> inputs;

    for (int i = 0; i < 20000; ++i)
    {
        // Loud noise, then stretches that hold still in one lane or both.
        const auto phase = (i / 500) % 4;
        const auto left = phase == 1 || phase == 3 ? 0.7 + 2.0e-6 * (i % 7) : 30.0 * noise (random);
        const auto right = phase == 2 || phase == 3 ? -1.3 : 8.0 * noise (random);
        inputs.push_back ({ left, right });
    }

    std::vector<morvak::dsp::StereoSample> outputs (inputs);

    for (std::size_t start = 0; start < outputs.size();)
    {
        const auto length = std::min ((std::size_t) runLength (random), outputs.size() - start);
        runClipper.processRun (outputs.data() + start, (int) length);
        start += length;
    }

    for (std::size_t i = 0; i < inputs.size(); ++i)
    {
        const auto expected = clipOne (stepClipper, inputs[i]);
        ASSERT_EQ (outputs[i].left(), expected.left()) << "sample " << i;
        ASSERT_EQ (outputs[i].right(), expected.right()) << "sample " << i;
    }
}

TEST (AdaaClipper, RunsGiveTheSameBitsAsSingleSteps)
{
    for (const auto& shape : tanhShapes)
    {
        SCOPED_TRACE (shape.positiveK);
        expectRunsMatchSingleSteps (AdaaTanhClipper (shape.positiveK, shape.negativeK),
                                    AdaaTanhClipper (shape.positiveK, shape.negativeK));
    }

    expectRunsMatchSingleSteps (AdaaHardClipper(), AdaaHardClipper());
}

namespace
{
// The soft clipper's curve as it computes it, so a small step's output can be checked bit by bit.
double tanhCurveAt (double positiveK, double negativeK, double u)
{
    const auto k = u < 0.0 ? negativeK : positiveK;
    const auto magnitude = morvak::dsp::logCoshTable.tanh (k * std::abs (u)).left() * (1.0 / k);
    return u < 0.0 ? 0.0 - magnitude : magnitude;
}

// The output of a step from one input to the next in one lane: the curve at the midpoint where
// the step is too small for the quotient, else (near) the exact mean.
void expectStepOutput (double output, double positiveK, double negativeK, double from, double to)
{
    if (std::abs (to - from) < 1.0e-5)
        EXPECT_EQ (output, tanhCurveAt (positiveK, negativeK, 0.5 * (from + to))) << from << " -> " << to;
    else
        EXPECT_NEAR (
            output, (double) meanOfCurve (ReferenceTanh { positiveK, negativeK }, (Real) from, (Real) to), tolerance)
            << from << " -> " << to;
}
} // namespace

TEST (AdaaClipper, SmallStepsTakeTheCurveAtTheMidpointInEitherLane)
{
    struct Case
    {
        double firstLeft, firstRight, secondLeft, secondRight;
    };

    // Inputs that hold exactly still (as in digital silence), creep by less than the threshold,
    // or jump, in one lane or both.
    const Case cases[] = {
        { 0.0, 0.0, 0.0, 0.0 },          { 0.3, -2.0, 0.3, -2.0 },         { -0.0, 0.0, 0.0, -0.0 },
        { 5.0, 5.0, 5.0 + 3.0e-6, 5.0 }, { 0.7, -0.7, 0.7 - 9.0e-6, 0.9 }, { -1.5, 0.2, 1.5, 0.2 },
        { 40.0, -40.0, 40.0, -40.0 },    { 0.1, 0.4, 0.1 + 2.0e-5, 0.4 },
    };

    for (const auto& c : cases)
    {
        AdaaTanhClipper clipper (1.04, 0.978);
        clipOne (clipper, { c.firstLeft, c.firstRight });

        // The step itself, the same input once more, and once more after the curve changed.
        const auto step = clipOne (clipper, { c.secondLeft, c.secondRight });
        expectStepOutput (step.left(), 1.04, 0.978, c.firstLeft, c.secondLeft);
        expectStepOutput (step.right(), 1.04, 0.978, c.firstRight, c.secondRight);

        const auto held = clipOne (clipper, { c.secondLeft, c.secondRight });
        EXPECT_EQ (held.left(), tanhCurveAt (1.04, 0.978, c.secondLeft));
        EXPECT_EQ (held.right(), tanhCurveAt (1.04, 0.978, c.secondRight));

        clipper.setShape (1.12, 0.934);
        const auto changed = clipOne (clipper, { c.secondLeft, c.secondRight });
        EXPECT_EQ (changed.left(), tanhCurveAt (1.12, 0.934, c.secondLeft));
        EXPECT_EQ (changed.right(), tanhCurveAt (1.12, 0.934, c.secondRight));
    }
}

namespace
{
bool sameBits (double a, double b)
{
    return std::memcmp (&a, &b, sizeof (a)) == 0;
}
} // namespace

// A stage run inside the clipper, its outputs' antiderivatives formed two samples at a time,
// must give the bits of the stage run sample by sample and then clipped, and leave its filter in
// the same state, whatever the run lengths (odd ones end with a single sample), through steps on
// either side of the small-step threshold and values from tiny to beyond the table, inf and NaN.
TEST (AdaaClipper, AStageRunInsideTheClipperGivesTheBitsOfTheStageThenTheClipper)
{
    using morvak::dsp::OnePoleLowPass;
    using morvak::dsp::StereoSample;

    std::mt19937 random (7);
    std::uniform_real_distribution<double> noise (-1.0, 1.0);
    std::uniform_int_distribution<int> runLength (1, AdaaTanhClipper::maxRunLength);
    std::vector<StereoSample> inputs;

    for (int i = 0; i < 12000; ++i)
    {
        const auto phase = (i / 400) % 4;
        const auto left = phase == 1 || phase == 3 ? 0.7 : 30.0 * noise (random);
        const auto right = phase == 2 || phase == 3 ? -1.3 : 8.0 * noise (random);
        inputs.push_back ({ left, right });
    }

    for (const auto value : { 1.0e-300, -1.0e-300, 2.0e77, -2.0e77, 1.0e300, 0.0 })
        for (int i = 0; i < 5; ++i)
            inputs.push_back ({ value, -value });

    for (const auto value : { std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN() })
        for (int i = 0; i < 5; ++i)
            inputs.push_back ({ value, 0.25 });

    const StereoSample gain = 3.0;
    const auto stage = [gain] (StereoSample x, OnePoleLowPass& coupling) { return gain * (x - coupling.process (x)); };

    OnePoleLowPass runFilter, stepFilter;
    runFilter.setCutoff (35.0, 192000.0);
    stepFilter.setCutoff (35.0, 192000.0);
    AdaaTanhClipper runClipper (1.04, 0.978), stepClipper (1.04, 0.978);
    std::vector<StereoSample> outputs (inputs);

    for (std::size_t start = 0; start < outputs.size();)
    {
        const auto length = std::min ((std::size_t) runLength (random), outputs.size() - start);
        runClipper.processRunAfter (stage, outputs.data() + start, (int) length, runFilter);
        start += length;
    }

    for (std::size_t i = 0; i < inputs.size(); ++i)
    {
        const auto expected = clipOne (stepClipper, stage (inputs[i], stepFilter));
        ASSERT_TRUE (sameBits (outputs[i].left(), expected.left())) << "sample " << i;
        ASSERT_TRUE (sameBits (outputs[i].right(), expected.right())) << "sample " << i;
    }

    // The filters' states, seen through their next output.
    const auto runNext = runFilter.process (0.5);
    const auto stepNext = stepFilter.process (0.5);
    EXPECT_TRUE (sameBits (runNext.left(), stepNext.left()));
    EXPECT_TRUE (sameBits (runNext.right(), stepNext.right()));
}
