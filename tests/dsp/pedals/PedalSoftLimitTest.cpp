#include "dsp/pedals/PedalSoftLimit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

using morvak::dsp::blockLevelAndLimit;
using morvak::dsp::softLimit;
using morvak::dsp::StereoSample;

namespace
{
using Blocker = morvak::dsp::DcBlocker<StereoSample, morvak::dsp::TinyStateFlush::byOwner>;
using Level = morvak::dsp::Smoother<double>;

bool sameBits (double a, double b)
{
    return std::memcmp (&a, &b, sizeof (double)) == 0;
}

bool sameBits (StereoSample a, StereoSample b)
{
    return sameBits (a.left(), b.left()) && sameBits (a.right(), b.right());
}
} // namespace

// The run must give every sample the bits of the stage written sample by sample, whatever the
// run's length (the wide path takes pairs, the rest is left to the two-lane form), with the level
// gliding or settled, and whatever the values: the limiter's knee, values whose fourth power
// vanishes next to 1 or overflows, infinities and NaN. The blocker and the glide must be left
// where the sample-by-sample stage leaves them.
TEST (PedalSoftLimit, RunGivesTheBitsOfTheSampleBySampleStage)
{
    const double values[] = { 0.0,
                              -0.0,
                              1.0e-5,
                              -3.0e-3,
                              0.25,
                              -0.7071,
                              1.0,
                              -1.3,
                              4.75,
                              -12.0,
                              1.0e3,
                              -2.0e77,
                              1.0e-300,
                              std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity(),
                              std::numeric_limits<double>::quiet_NaN() };
    constexpr int valueCount = static_cast<int> (std::size (values));

    for (const bool settled : { false, true })
        for (int count = 0; count <= 2 * valueCount + 1; ++count)
        {
            SCOPED_TRACE (testing::Message() << "settled " << settled << " count " << count);
            // A NaN or infinity would leave the blocker's state NaN for good, so the table's
            // finite values go first and the rest only into the last samples of the run.
            std::vector<StereoSample> run;
            for (int i = 0; i < count; ++i)
            {
                const int index = count - i <= 4 ? (valueCount - 4 + (count - i) % 4) : i % (valueCount - 4);
                run.emplace_back (values[index], values[(3 * i + 5) % (valueCount - 4)]);
            }

            Blocker blocker;
            blocker.setPole (0.9995);
            blocker.process (StereoSample (0.3, -0.2));
            Level level;
            level.setCoefficient (0.999);
            level.setCurrent (0.5f);
            auto expectedBlocker = blocker;
            auto expectedLevel = level;
            auto expected = run;
            const float levelTarget = settled ? 0.5f : 1.7f;

            for (auto& sample : expected)
            {
                const auto gain = settled ? levelTarget : expectedLevel.step (levelTarget);
                sample = softLimit (expectedBlocker.process (sample) * gain);
            }

            blockLevelAndLimit (blocker, level, levelTarget, settled, run.data(), count);

            for (int i = 0; i < count; ++i)
                EXPECT_TRUE (sameBits (run[static_cast<size_t> (i)], expected[static_cast<size_t> (i)])) << i;

            EXPECT_EQ (level.getCurrent(), expectedLevel.getCurrent());
            EXPECT_TRUE (sameBits (blocker.process (StereoSample (0.1)), expectedBlocker.process (StereoSample (0.1))));
        }
}
