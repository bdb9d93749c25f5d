#include "dsp/blocks/Smoother.h"

#include <gtest/gtest.h>

using morvak::dsp::Smoother;

namespace
{
// Samples a smoother needs to land exactly on its target (-1 when it has not within limit).
int samplesToReach (float from, float target, double coefficient, int limit)
{
    Smoother<float> smoother;
    smoother.setCoefficient (coefficient);
    smoother.setCurrent (from);
    for (int i = 1; i <= limit; ++i)
        if (smoother.step (target) == target)
            return i;
    return -1;
}
} // namespace

TEST (Smoothing, LandsExactlyOnItsTarget)
{
    struct Case
    {
        float from;
        float target;
        double tauSeconds;
    };
    // Fades in and out at 8 ms, a 90 ms delay glide to the longest echo delay and back.
    const Case cases[] { { 0.0f, 1.0f, 0.008 },
                         { 1.0f, 0.0f, 0.008 },
                         { 12000.0f, 288004.0f, 0.090 },
                         { 288004.0f, 2.0f, 0.090 },
                         { 0.0f, 0.99f, 0.025 } };

    for (const auto& c : cases)
    {
        const double coefficient = Smoother<float>::coefficientFor (c.tauSeconds, 48000.0);
        const int limit = static_cast<int> (40.0 * c.tauSeconds * 48000.0);
        EXPECT_GT (samplesToReach (c.from, c.target, coefficient, limit), 0) << c.from << " to " << c.target;
    }
}

TEST (Smoothing, FollowsTheOnePoleCurveUntilItSnaps)
{
    Smoother<float> smoother;
    smoother.setCoefficient (Smoother<float>::coefficientFor (0.008, 48000.0));
    float v = 0.0f;
    for (int i = 0; i < 384; ++i)
        v = smoother.step (1.0f);
    EXPECT_NEAR (v, 1.0 - std::exp (-1.0), 1.0e-4);
}
