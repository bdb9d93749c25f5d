/*
 * Drives each recursive block with a signal and then with silence, and demands that its output
 * fall to exact zero without a subnormal value on the way. The blocks have different types, so
 * each is wrapped in a pair of functions that share one instance, and the test calls the second
 * after every chunk of the first. Two further tests check that a smoother lands on its target and
 * that a linear ramp takes equal steps and then holds.
 */
#include "dsp/blocks/Biquad.h"
#include "dsp/blocks/DcBlocker.h"
#include "dsp/blocks/EnvelopeFollower.h"
#include "dsp/blocks/LinearRamp.h"
#include "dsp/blocks/OnePoleLowPass.h"
#include "dsp/blocks/Smoother.h"
#include "dsp/pedals/PedalBase.h"
#include "support/ScopedDenormalsAllowed.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

using namespace morvak::dsp;

namespace
{
// A recursive block on both channels: samples in and out, and the clearing of its tiny states
// that the pedals run once per chunk.
struct RecursiveBlock
{
    std::string name;
    std::function<StereoSample (StereoSample)> process;
    std::function<void()> flushTinyState;
};

template <typename Block>
RecursiveBlock recursive (std::string name, std::shared_ptr<Block> block)
{
    // Both lambdas hold the same shared pointer, so the flush clears the state that process has
    // built up, and the block lives as long as either function.
    return { std::move (name),
             [block] (StereoSample x) { return block->process (x); },
             [block] { block->flushTinyState(); } };
}

std::vector<RecursiveBlock> recursiveBlocks()
{
    // 1.536 MHz. The higher the rate against a fixed corner frequency, the less a state decays per
    // sample and the longer it lingers among tiny values.
    constexpr double slowRate = 8 * 192000.0;
    std::vector<RecursiveBlock> blocks;

    auto onePole = std::make_shared<OnePoleLowPass>();
    onePole->setCutoff (30.0, slowRate);
    blocks.push_back (recursive ("OnePoleLowPass", onePole));

    auto dc = std::make_shared<StereoDcBlocker>();
    dc->setPole (StereoDcBlocker::poleFor (slowRate));
    blocks.push_back (recursive ("DcBlocker", dc));

    const std::pair<std::string, BiquadCoefficients> designs[] = {
        { "LowPass", BiquadCoefficients::lowPass (9000.0, 0.707, 192000.0) },
        { "PeakingBoost", BiquadCoefficients::peaking (100.0, 0.9, 24.0, 192000.0) },
        { "LowShelfCut", BiquadCoefficients::lowShelf (280.0, 0.6, -10.0, 384000.0) },
        { "HighPass", BiquadCoefficients::highPass (15.0, 0.707, 44100.0) },
    };

    for (const auto& [name, design] : designs)
    {
        auto biquad = std::make_shared<StereoBiquad>();
        biquad->setCoefficients (design);
        blocks.push_back (recursive ("Biquad" + name, biquad));
    }

    auto envelope = std::make_shared<EnvelopeFollower>();
    envelope->setCoefficients (std::exp (-500.0 / 192000.0), std::exp (-22.2 / 192000.0));
    // Wrapped by hand because the follower takes the magnitude of the sample. A decay of exp (-r /
    // rate) per sample has a time constant of 1 / r seconds: 2 ms and about 45 ms here.
    blocks.push_back ({ "EnvelopeFollower",
                        [envelope] (StereoSample x) { return envelope->process (abs (x)); },
                        [envelope] { envelope->flushTinyState(); } });

    return blocks;
}

bool isSubnormal (double value)
{
    // Judged in double, where 1e-40 is still a normal number although it would be subnormal as a
    // float.
    return std::fpclassify (value) == FP_SUBNORMAL;
}
} // namespace

TEST (RecursiveBlocks, DecayToExactZeroWithoutPassingThroughSubnormals)
{
    const ScopedDenormalsAllowed denormalsAllowed;

    for (auto& block : recursiveBlocks())
    {
        SCOPED_TRACE (block.name);

        // The channels differ, so each lane must settle on its own.
        for (int i = 0; i < 1000; ++i)
            block.process ({ std::sin (0.01 * i), 0.3 * std::cos (0.023 * i) });

        bool sawSubnormal = false;
        // Starts away from zero so that the loop below is entered. It ends early once both
        // channels are zero; a block that never settles runs to the limit and fails the
        // equalities.
        StereoSample last = 1.0;

        // Four seconds of silence at the slowest oversampled rate, in chunks as the pedals run.
        for (int i = 0; i < 6000000 && (last.left() != 0.0 || last.right() != 0.0); ++i)
        {
            last = block.process (0.0);
            sawSubnormal = sawSubnormal || isSubnormal (last.left()) || isSubnormal (last.right());

            // Counting from i + 1 puts the first flush after a whole chunk rather than after the
            // first sample.
            if ((i + 1) % PedalBase::chunkLength == 0)
                block.flushTinyState();
        }

        EXPECT_FALSE (sawSubnormal);
        EXPECT_EQ (last.left(), 0.0);
        EXPECT_EQ (last.right(), 0.0);
    }
}

TEST (RecursiveBlocks, SmootherReachesItsTargetExactly)
{
    // An 8 ms glide at 48 kHz toward 1: in float its steps round to nothing just short of 1.
    for (const auto rate : { 44100.0, 48000.0, 96000.0, 192000.0, 8 * 192000.0 })
    {
        Smoother<double> smoother;
        smoother.setCoefficient (std::exp (-124.99999 / rate));
        smoother.setCurrent (0.0f);
        int steps = 0;

        // The cap keeps a smoother that stalls short of its target from looping for ever; the
        // count then breaks the bound below, which is 0.2 seconds, or 25 time constants of 8 ms.
        while (smoother.step (1.0f) != 1.0f && steps < 10000000)
            ++steps;

        EXPECT_LT (steps, (int) (0.2 * rate)) << rate;
    }
}

TEST (RecursiveBlocks, LinearRampTakesItsLengthInEqualSteps)
{
    LinearRamp ramp;
    ramp.setLength (4);
    ramp.jumpTo (0.0f);
    ramp.setTarget (1.0f);

    // Four steps of a quarter, then a fifth value to show that the ramp holds its target instead
    // of running past it.
    const float expected[] = { 0.25f, 0.5f, 0.75f, 1.0f, 1.0f };

    for (const auto value : expected)
        EXPECT_FLOAT_EQ (ramp.next(), value);

    ramp.setTarget (1.0f); // the same target starts no ramp
    EXPECT_EQ (ramp.next(), 1.0f);
}
