/*
 * Runs two pitch shifters over twelve seconds of random material and checks that the output stays
 * finite and free of subnormals, that processing allocates nothing, and that silence finally
 * drains both to zero. Each round fills a block, perhaps changes a setting, processes in place
 * under an allocation counter and then inspects the samples. The right channel passes through both
 * shifters in turn. One seeded generator supplies the material and the test's own choices, so an
 * added or removed draw changes everything after it.
 */
#include "dsp/pitch/PitchShifter.h"
#include "dsp/pitch/ShimmerPitchShifter.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace morvak::dsp
{
namespace
{

// Fills a block with one of: silence, noise bursts, a decaying low note, or a chord, so that the
// onset detectors, the tracker and every jump path get exercised.
class RandomMaterial
{
public:
    explicit RandomMaterial (double rate) : sampleRate (rate) {}

    void fill (std::vector<float>& left, std::vector<float>& right, int numSamples)
    {
        // A new segment starts only at a block boundary, so the previous one can overrun its
        // length by part of a block. The clock is not reset, so a new tone enters at an arbitrary
        // phase, often with a step.
        if (remaining <= 0)
        {
            kind = std::uniform_int_distribution<int> (0, 3) (random);
            remaining = std::uniform_int_distribution<int> (2000, 30000) (random);
            frequency = std::uniform_real_distribution<double> (60.0, 900.0) (random);
            level = std::uniform_real_distribution<float> (0.05f, 1.0f) (random);
            envelope = 1.0;
        }
        for (int i = 0; i < numSamples; ++i, ++time, --remaining)
        {
            const double t = static_cast<double> (time) / sampleRate;
            float l = 0.0f, r = 0.0f;
            switch (kind)
            {
                case 1:
                    l = level * noise (random);
                    r = level * noise (random);
                    break;
                case 2:
                    // Carries on across blocks until the next segment resets it; after 20000
                    // samples it has fallen to about 0.37.
                    envelope *= 0.99995;
                    l = static_cast<float> (level * envelope * std::sin (twoPi * frequency * t));
                    r = 0.5f * l;
                    break;
                case 3:
                    // The factor 0.5 keeps the sum of two sines within level. The right side is
                    // the exact inverse, so the two channels cancel when added.
                    l = static_cast<float> (
                        0.5 * level * (std::sin (twoPi * frequency * t) + std::sin (twoPi * 1.26 * frequency * t)));
                    r = -l;
                    break;
                default:
                    break;
            }
            left[static_cast<std::size_t> (i)] = l;
            right[static_cast<std::size_t> (i)] = r;
        }
    }

    // Public because the test draws its block lengths and setting changes from it as well.
    std::mt19937 random { 2024 };

private:
    static constexpr double twoPi = 6.283185307179586;
    double sampleRate;
    std::uniform_real_distribution<float> noise { -1.0f, 1.0f };
    int kind = 0;
    int remaining = 0;
    double frequency = 100.0;
    float level = 0.5f;
    double envelope = 1.0;
    long long time = 0;
};

// Rejects subnormals, infinities and NaN; negative zero counts as zero.
bool isNormalOrZero (float value)
{
    const int kind = std::fpclassify (value);
    return kind == FP_NORMAL || kind == FP_ZERO;
}

class PitchShifterLongRun : public ::testing::TestWithParam<double>
{
};

TEST_P (PitchShifterLongRun, StaysFiniteWithoutAllocationOrSubnormals)
{
    const double rate = GetParam();
    constexpr int maximumBlock = 512;
    PitchShifter transposition;
    ShimmerPitchShifter shimmer;
    transposition.prepare (rate, maximumBlock, 2);
    shimmer.prepare (rate, maximumBlock, 1);

    RandomMaterial material (rate);
    std::vector<float> left (maximumBlock), right (maximumBlock);
    std::uniform_int_distribution<int> blockLength (1, maximumBlock);
    std::uniform_int_distribution<int> semitones (-12, 12);
    std::uniform_int_distribution<int> percent (0, 99);

    const auto total = static_cast<long long> (12.0 * rate);
    long long done = 0;
    std::size_t allocations = 0;
    while (done < total)
    {
        // Never above maximumBlock, the size both shifters were prepared for and the length of the
        // vectors.
        const int n = blockLength (material.random);
        material.fill (left, right, n);
        if (percent (material.random) < 3)
            transposition.setSemitones (semitones (material.random));
        if (percent (material.random) < 2)
            transposition.setEnabled (!transposition.isEnabled());
        if (percent (material.random) < 2)
            shimmer.setSemitones (semitones (material.random));

        {
            // The counter lives only around the two process calls, so allocations by the test
            // itself, such as those for assertion messages, stay out of the total.
            AllocationCounter counter;
            float* channels[2] = { left.data(), right.data() };
            transposition.process (channels, 2, n);
            shimmer.processSingleChannel (right.data(), n);
            allocations += counter.count();
        }

        // Only the first n samples belong to this block; the rest of the vectors is left over from
        // earlier ones.
        for (int i = 0; i < n; ++i)
        {
            const auto k = static_cast<std::size_t> (i);
            ASSERT_TRUE (std::isfinite (left[k]) && std::isfinite (right[k])) << "sample " << done + i;
            ASSERT_TRUE (isNormalOrZero (left[k]) && isNormalOrZero (right[k])) << "sample " << done + i;
        }
        done += n;
    }
    EXPECT_EQ (allocations, 0u);

    // Long silence afterwards drains both shifters to exact zeros.
    transposition.setEnabled (true);
    // Slightly more than a second: 87 blocks of 512, or 44544 samples, at 44100 Hz.
    for (int b = 0; b < static_cast<int> (rate / maximumBlock) + 1; ++b)
    {
        // Processing is in place, so without clearing each time the shifters would be fed their
        // own output.
        std::fill (left.begin(), left.end(), 0.0f);
        std::fill (right.begin(), right.end(), 0.0f);
        float* channels[2] = { left.data(), right.data() };
        transposition.process (channels, 2, maximumBlock);
        shimmer.processSingleChannel (right.data(), maximumBlock);
    }
    // Checks the last block only, with no tolerance, so a tail that merely became very quiet would
    // fail.
    EXPECT_EQ (left, std::vector<float> (maximumBlock, 0.0f));
    EXPECT_EQ (right, std::vector<float> (maximumBlock, 0.0f));
}

INSTANTIATE_TEST_SUITE_P (Rates,
                          PitchShifterLongRun,
                          ::testing::Values (44100.0, 96000.0),
                          [] (const ::testing::TestParamInfo<double>& rateCase)
                          { return "At" + std::to_string (std::lround (rateCase.param)); });

} // namespace
} // namespace morvak::dsp
