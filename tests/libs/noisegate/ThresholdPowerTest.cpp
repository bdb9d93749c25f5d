#include "noisegate/ThresholdPower.h"
#include "noisegate/Trigger.h"

#include <gtest/gtest.h>

#include <cmath>

// The gate compares the detector's power with the least power that reaches its threshold instead
// of taking the level's logarithm on every sample. Each comparison must decide as the level in dB
// would: next to the boundary, where rounding could part them, and across the whole range.
namespace
{
using dsp::noise_gate::leastPowerReaching;
using dsp::noise_gate::levelDbOfPower;
using dsp::noise_gate::MINIMUM_LOUDNESS_POWER;

constexpr double ceiling = 1000.0;

bool decidesAsTheLevel (double power, double thresholdPower, double thresholdDb)
{
    return (power >= thresholdPower) == (levelDbOfPower (power) >= thresholdDb);
}

class ThresholdPower : public ::testing::TestWithParam<double>
{
};

TEST_P (ThresholdPower, DecidesAsTheLevelInDecibelsWould)
{
    const double thresholdDb = GetParam();
    const double least = leastPowerReaching (thresholdDb, MINIMUM_LOUDNESS_POWER, ceiling);

    if (std::isfinite (least))
    {
        double below = least, above = least;
        for (int step = 0; step < 500; ++step)
        {
            EXPECT_TRUE (decidesAsTheLevel (above, least, thresholdDb)) << above;
            if (below > MINIMUM_LOUDNESS_POWER)
            {
                EXPECT_TRUE (decidesAsTheLevel (below, least, thresholdDb)) << below;
            }
            below = std::nextafter (below, 0.0);
            above = std::nextafter (above, ceiling);
        }
    }

    for (int i = 0; i <= 20000; ++i)
    {
        const double power = MINIMUM_LOUDNESS_POWER * std::pow (ceiling / MINIMUM_LOUDNESS_POWER, i / 20000.0);
        EXPECT_TRUE (decidesAsTheLevel (std::min (power, ceiling), least, thresholdDb)) << power;
    }
}

// The factory threshold, odd ones, the floor and ceiling of the detector and beyond them.
INSTANTIATE_TEST_SUITE_P (
    Thresholds,
    ThresholdPower,
    ::testing::Values (-200.0, -120.0, -119.99, -90.0, -73.3, -60.0, -35.2, -0.01, 0.0, 12.345, 29.99, 30.0, 31.0));

TEST (ThresholdPower, IsTheFloorBelowTheRangeAndNeverReachedAboveIt)
{
    EXPECT_EQ (leastPowerReaching (-200.0, MINIMUM_LOUDNESS_POWER, ceiling), MINIMUM_LOUDNESS_POWER);
    EXPECT_TRUE (std::isinf (leastPowerReaching (31.0, MINIMUM_LOUDNESS_POWER, ceiling)));
}
} // namespace
