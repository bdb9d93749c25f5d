/*
 * Holds an interpolator to the exact output of juce::LagrangeInterpolator, which serves as the
 * reference. Both get the same input in the same pieces, and each test compares the number of
 * inputs used as well as the samples. The first test runs many short calls so that the state kept
 * between them matters, and the second sends special float values through one long call. Each runs
 * once for every ratio listed at the end.
 */
#include "processor/FiveTapLagrangeInterpolator.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
// The ratio counts input samples per output sample: at 2.0, a call for 8 outputs uses about 16
// inputs.
struct RatioCase
{
    double speedRatio;
    std::vector<int> pieceLengths; // output samples per call, taken in turn
};

class FiveTapLagrangeInterpolatorTest : public testing::TestWithParam<RatioCase>
{
};

// Both interpolators over the same stream in the same pieces: every output and every count of
// inputs used must be the same, bit for bit, including after a reset in the middle.
TEST_P (FiveTapLagrangeInterpolatorTest, MatchesTheFrameworkInterpolatorBitForBit)
{
    const auto& testCase = GetParam();
    // The last ratio needs the most input: its 400 calls produce 8912 samples, which use about
    // 17826 inputs. More calls, longer pieces or a higher ratio need a longer buffer.
    std::vector<float> input (20000);
    for (std::size_t i = 0; i < input.size(); ++i)
        input[i] = 0.7f * std::sin (0.031f * static_cast<float> (i)) + 0.2f * std::sin (1.9f * static_cast<float> (i));

    juce::LagrangeInterpolator framework;
    FiveTapLagrangeInterpolator own;
    std::size_t frameworkRead = 0, ownRead = 0;
    // 64 is the longest piece among the cases; a longer one would write past these buffers.
    std::vector<float> frameworkOut (64), ownOut (64);

    for (int call = 0; call < 400; ++call)
    {
        // The reset clears the history and the fractional position, while the read positions carry
        // on, so both must restart alike in the middle of the stream.
        if (call == 200)
        {
            framework.reset();
            own.reset();
        }
        const int n = testCase.pieceLengths[static_cast<std::size_t> (call) % testCase.pieceLengths.size()];
        const int frameworkUsed =
            framework.process (testCase.speedRatio, input.data() + frameworkRead, frameworkOut.data(), n);
        const int ownUsed = own.process (testCase.speedRatio, input.data() + ownRead, ownOut.data(), n);
        // Checked before the samples, because a different count would shift the input of all later
        // calls.
        ASSERT_EQ (ownUsed, frameworkUsed) << "call " << call;
        frameworkRead += static_cast<std::size_t> (frameworkUsed);
        ownRead += static_cast<std::size_t> (ownUsed);
        for (int i = 0; i < n; ++i)
            ASSERT_EQ (ownOut[static_cast<std::size_t> (i)], frameworkOut[static_cast<std::size_t> (i)])
                << "call " << call << ", sample " << i;
    }
}

// Comparing floats with == would fail for two equal NaNs and would accept -0.0 for 0.0, so the
// second test compares bits. The memcpy reads them without breaking the aliasing rules.
std::uint32_t bitsOf (float value)
{
    std::uint32_t bits = 0;
    std::memcpy (&bits, &value, sizeof bits);
    return bits;
}

// Signed zeros, the smallest numbers and values that are not finite reach the interpolators when
// a host or a section feeds them: the outputs must keep the framework's bits there too, NaNs
// included.
TEST_P (FiveTapLagrangeInterpolatorTest, KeepsTheFrameworkBitsForZerosTinyAndNonFiniteInputs)
{
    const auto& testCase = GetParam();
    const float specials[] = { -0.0f,
                               0.0f,
                               std::numeric_limits<float>::denorm_min(),
                               -1.0e-40f,
                               std::numeric_limits<float>::infinity(),
                               -std::numeric_limits<float>::infinity(),
                               std::numeric_limits<float>::quiet_NaN(),
                               0.25f };
    std::vector<float> input (4000);
    juce::Random random (11);
    // About one sample in six is a special value, the rest lie between -0.5 and 0.5. The fixed
    // seed repeats the same input in each run, and nextInt (8) must match the number of entries in
    // specials.
    for (auto& x : input)
        x = random.nextInt (6) == 0 ? specials[random.nextInt (8)] : random.nextFloat() - 0.5f;

    juce::LagrangeInterpolator framework;
    FiveTapLagrangeInterpolator own;
    std::vector<float> frameworkOut (1000), ownOut (1000);
    const int frameworkUsed = framework.process (testCase.speedRatio, input.data(), frameworkOut.data(), 1000);
    const int ownUsed = own.process (testCase.speedRatio, input.data(), ownOut.data(), 1000);
    ASSERT_EQ (ownUsed, frameworkUsed);
    for (std::size_t i = 0; i < ownOut.size(); ++i)
        ASSERT_EQ (bitsOf (ownOut[i]), bitsOf (frameworkOut[i])) << "sample " << i;
}

// Whole and fractional ratios are mixed with uneven pieces, down to a single sample. The last
// ratio is 2.0002, so its fractional position drifts slowly instead of staying put as it does at
// 2.0.
INSTANTIATE_TEST_SUITE_P (Ratios,
                          FiveTapLagrangeInterpolatorTest,
                          testing::Values (RatioCase { 2.0, { 8, 8, 7, 9 } },
                                           RatioCase { 0.5, { 16, 1, 31 } },
                                           RatioCase { 48000.0 / 44100.0, { 16, 17, 3 } },
                                           RatioCase { 44100.0 / 48000.0, { 15, 1, 40 } },
                                           RatioCase { 96000.0 / 48000.0 * 1.0001, { 1, 2, 64 } }));
} // namespace
