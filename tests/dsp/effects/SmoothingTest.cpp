#include "dsp/effects/Smoothing.h"

#include <gtest/gtest.h>

using morvak::dsp::advanceSmoothed;
using morvak::dsp::smoothingCoefficient;

namespace
{
// Samples a smoother needs to land exactly on its target (-1 when it has not within limit).
int samplesToReach (float from, float target, float coefficient, int limit)
{
    float v = from;
    for (int i = 1; i <= limit; ++i)
    {
        v = advanceSmoothed (v, target, coefficient);
        if (v == target)
            return i;
    }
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
        const float coefficient = smoothingCoefficient (c.tauSeconds, 48000.0);
        const int limit = static_cast<int> (40.0 * c.tauSeconds * 48000.0);
        EXPECT_GT (samplesToReach (c.from, c.target, coefficient, limit), 0) << c.from << " to " << c.target;
    }
}

TEST (Smoothing, FollowsTheOnePoleCurveUntilItSnaps)
{
    const float c = smoothingCoefficient (0.008, 48000.0);
    float v = 0.0f;
    for (int i = 0; i < 384; ++i)
        v = advanceSmoothed (v, 1.0f, c);
    EXPECT_NEAR (v, 1.0 - std::exp (-1.0), 1.0e-4);
}
