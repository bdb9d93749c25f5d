/*
 * Sends the same noise through a chain of biquad sections and through JUCE's own filters, and
 * compares the results bit by bit. Each case is a list of runs that share filter state, so a run
 * continues where the last one stopped, perhaps with new designs or with the right channel left
 * out. Both sides must take new designs and snap their states at the same points, since either
 * step changes the samples that follow.
 */
#include "dsp/blocks/StereoFloatBiquadChain.h"
#include "support/ScopedDenormalsAllowed.h"

#include <juce_dsp/juce_dsp.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

using morvak::dsp::StereoFloatBiquadChain;

namespace
{
// The list of designs and the initialisers in FrameworkChain each hold this many entries and have
// to change with it.
constexpr size_t sectionCount = 6;
constexpr double rate = 96000.0;
using Designs = juce::dsp::IIR::ArrayCoefficients<float>;
using Design = std::array<float, 6>;

// Sections of the kinds an equaliser chains, with a high resonant peak among them so that tails
// ring on into the range where states are snapped to zero.
std::array<Design, sectionCount> equaliserDesigns (float boostDb)
{
    // 9 dB is a gain of about 2.82. The 5 kHz peak takes the reciprocal, about 0.35, so it cuts
    // while the others boost, and a negative boost swaps the roles.
    const auto gain = juce::Decibels::decibelsToGain (boostDb);
    return { Designs::makeHighPass (rate, 60.0f, 0.7f),
             Designs::makeLowShelf (rate, 190.0f, 0.65f, gain),
             Designs::makePeakFilter (rate, 630.0f, 8.0f, gain),
             Designs::makePeakFilter (rate, 5000.0f, 0.39f, 1.0f / gain),
             Designs::makeHighShelf (rate, 850.0f, 0.707f, gain),
             Designs::makeLowPass (rate, 9000.0f, 0.7f) };
}

// One run of samples: both channels, or the left one alone; optionally new designs before it.
struct Run
{
    int length;
    bool stereo;
    // As 0 is the marker for no change, a run cannot ask for designs with a boost of 0 dB.
    float newBoostDb = 0.0f; // 0: keep the designs in force
};

struct ChainCase
{
    std::string name;
    std::vector<Run> runs;
    bool silenceAfterFirstRun; // the input falls silent after the first run, so the tails decay
};

// The framework's filters, one per section and channel, run one sample at a time as the chain's
// owner used to run them, with their states snapped to zero after every run.
class FrameworkChain
{
public:
    void setDesigns (const std::array<Design, sectionCount>& designs)
    {
        for (size_t k = 0; k < sectionCount; ++k)
        {
            *coefficients[k] = designs[k];
            // Both channels share one coefficient object per section but keep separate states. A
            // new design replaces the numbers and leaves the states alone, so the sound carries on
            // across the change.
            for (auto& channel : filters)
                channel[k].coefficients = coefficients[k];
        }
    }

    void run (float* left, float* right, int length)
    {
        // A null right pointer means the left channel alone; the right filters then keep their
        // states until the next stereo run.
        for (int channel = 0; channel < (right != nullptr ? 2 : 1); ++channel)
        {
            float* samples = channel == 0 ? left : right;
            // Each sample passes through all the sections in order before the next one enters, and
            // the result replaces it in the buffer.
            for (int i = 0; i < length; ++i)
                for (auto& filter : filters[static_cast<size_t> (channel)])
                    samples[i] = filter.processSample (samples[i]);
        }
        for (auto& channel : filters)
            for (auto& filter : channel)
                filter.snapToZero();
    }

private:
    // Pass-through sections of second order, in place until setDesigns writes over them. It
    // dereferences each pointer, so a null entry here would crash it.
    std::array<juce::dsp::IIR::Coefficients<float>::Ptr, sectionCount> coefficients {
        new juce::dsp::IIR::Coefficients<float> (1, 0, 0, 1, 0, 0),
        new juce::dsp::IIR::Coefficients<float> (1, 0, 0, 1, 0, 0),
        new juce::dsp::IIR::Coefficients<float> (1, 0, 0, 1, 0, 0),
        new juce::dsp::IIR::Coefficients<float> (1, 0, 0, 1, 0, 0),
        new juce::dsp::IIR::Coefficients<float> (1, 0, 0, 1, 0, 0),
        new juce::dsp::IIR::Coefficients<float> (1, 0, 0, 1, 0, 0)
    };
    // Indexed by channel first, then by section.
    std::array<std::array<juce::dsp::IIR::Filter<float>, sectionCount>, 2> filters;
};

void setDesigns (StereoFloatBiquadChain<sectionCount>& chain, const std::array<Design, sectionCount>& designs)
{
    for (size_t k = 0; k < sectionCount; ++k)
    {
        // A design holds six numbers with a0 in fourth place. The framework's constructor divides
        // by a0 and drops it, leaving b0, b1, b2, a1, a2. Using it here gives the chain the same
        // rounded values as the reference, without which the bits could not match.
        const juce::dsp::IIR::Coefficients<float> normalised (designs[k]);
        const float* c = normalised.getRawCoefficients();
        chain.setSection (k, c[0], c[1], c[2], c[3], c[4]);
    }
}

std::uint32_t bitsOf (float value)
{
    std::uint32_t bits;
    // Copying the bytes is the defined way to read a float as an integer. As integers, 0.0f and
    // -0.0f differ, and the subnormal leftovers of a tail cannot pass for zero.
    std::memcpy (&bits, &value, sizeof bits);
    return bits;
}

class StereoFloatBiquadChainTest : public ::testing::TestWithParam<ChainCase>
{
};
} // namespace

TEST_P (StereoFloatBiquadChainTest, MatchesTheFrameworkFiltersBitForBit)
{
    // Without flush-to-zero, so that a tail left unsnapped would go on as subnormal numbers.
    const ScopedDenormalsAllowed denormalsAllowed;
    const auto& param = GetParam();

    int total = 0;
    for (const auto& run : param.runs)
        total += run.length;

    std::minstd_rand noise (11);
    std::uniform_real_distribution<float> sample (-0.5f, 0.5f);
    std::array<std::vector<float>, 2> input;
    for (auto& channel : input)
    {
        channel.resize (static_cast<size_t> (total));
        for (auto& value : channel)
            value = sample (noise);
    }
    // The noise stops where the first run ends: 256 samples in the decay case, followed by 110032
    // zeros.
    if (param.silenceAfterFirstRun)
        for (auto& channel : input)
            std::fill (channel.begin() + param.runs.front().length, channel.end(), 0.0f);

    auto expected = input;
    auto actual = input;
    FrameworkChain framework;
    StereoFloatBiquadChain<sectionCount> chain;
    framework.setDesigns (equaliserDesigns (9.0f));
    setDesigns (chain, equaliserDesigns (9.0f));

    int start = 0;
    for (const auto& run : param.runs)
    {
        if (run.newBoostDb != 0.0f)
        {
            framework.setDesigns (equaliserDesigns (run.newBoostDb));
            setDesigns (chain, equaliserDesigns (run.newBoostDb));
        }
        float* left = expected[0].data() + start;
        float* right = expected[1].data() + start;
        framework.run (left, run.stereo ? right : nullptr, run.length);
        if (run.stereo)
            chain.processStereo (actual[0].data() + start, actual[1].data() + start, run.length);
        else
            chain.processLeft (actual[0].data() + start, run.length);
        // Once per run, just as FrameworkChain::run does at its end. Snapping more or less often
        // would change the states and so the later bits.
        chain.snapStatesToZero();
        start += run.length;
    }

    // The whole right channel is compared, including stretches it sat out. There both sides still
    // hold the raw input, so a left-only run that wrote to the right would be caught.
    for (size_t channel = 0; channel < 2; ++channel)
        for (size_t i = 0; i < static_cast<size_t> (total); ++i)
            ASSERT_EQ (bitsOf (actual[channel][i]), bitsOf (expected[channel][i]))
                << "channel " << channel << ", sample " << i << ": " << actual[channel][i] << " against "
                << expected[channel][i];

    if (param.silenceAfterFirstRun)
    {
        // The tails have reached exact zeros, as the framework's did.
        EXPECT_EQ (actual[0].back(), 0.0f);
        // The right channel sits out the run of 20000, so its tail has 90032 samples to decay in.
        // The last run is stereo, which makes this final sample a processed one.
        EXPECT_EQ (actual[1].back(), 0.0f);
    }
}

// The left-only runs between stereo ones check that the right states are held meanwhile. In the
// design case the first run uses the 9 dB designs set at the start, and the others bring their
// own.
INSTANTIATE_TEST_SUITE_P (
    Blocks,
    StereoFloatBiquadChainTest,
    ::testing::Values (ChainCase { "StereoRunsOfVaryingLength",
                                   { { 1, true }, { 7, true }, { 64, true }, { 300, true }, { 2, true } },
                                   false },
                       ChainCase {
                           "LeftAloneThenBothAgain",
                           { { 50, true }, { 200, false }, { 3, false }, { 100, true }, { 40, false }, { 60, true } },
                           false },
                       ChainCase { "NewDesignsBetweenRuns",
                                   { { 100, true }, { 100, true, -6.0f }, { 50, false, 3.0f }, { 100, true, 12.0f } },
                                   false },
                       ChainCase { "TailsDecayToExactZeros",
                                   { { 256, true }, { 30000, true }, { 20000, false }, { 32, true }, { 60000, true } },
                                   true }),
    [] (const ::testing::TestParamInfo<ChainCase>& caseInfo) { return caseInfo.param.name; });
