#include "dsp/pedals/PedalTestRig.h"
#include "support/AllocationCounter.h"
#include "support/ScopedDenormalsAllowed.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace pedaltest;

namespace
{
const double sampleRates[] = { 44100.0, 48000.0, 96000.0, 192000.0 };
const int blockSizes[] = { 1, 7, 64, 512 };

// Knob corners: all down, all up, and the two alternations.
Knobs corner (int index)
{
    Knobs knobs {};

    for (int k = 0; k < (int) knobs.size(); ++k)
    {
        switch (index)
        {
            case 0:
                knobs[(size_t) k] = 0.0f;
                break;
            case 1:
                knobs[(size_t) k] = 1.0f;
                break;
            case 2:
                knobs[(size_t) k] = (float) (k % 2 == 0);
                break;
            default:
                knobs[(size_t) k] = (float) (k % 2 == 1);
                break;
        }
    }

    return knobs;
}

// Loud material: a sweep 12 dB over full scale, then noise 6 dB over.
juce::AudioBuffer<float> loudMaterial (double sampleRate)
{
    const auto sweepLength = (int) (0.06 * sampleRate);
    const auto noiseLength = (int) (0.04 * sampleRate);
    juce::AudioBuffer<float> material (2, sweepLength + noiseLength);
    material.copyFrom (0, 0, logSweep (1, sweepLength, sampleRate, 4.0f), 0, 0, sweepLength);
    auto noise = whiteNoise (2, noiseLength, 2.0f, 77);
    material.copyFrom (0, sweepLength, noise, 0, 0, noiseLength);
    material.copyFrom (1, 0, material, 0, 0, sweepLength);
    material.copyFrom (1, sweepLength, noise, 1, 0, noiseLength);
    return material;
}

// Runs the material through the pedal in blocks, handing the knobs over before every block as
// the processor does, and counts the allocations of both calls.
std::size_t
run (TestPedal& pedal, int pedalIndex, juce::AudioBuffer<float>& audio, int blockSize, const Knobs& knobs, int voicing)
{
    AllocationCounter allocations;

    for (int start = 0; start < audio.getNumSamples(); start += blockSize)
    {
        auto block = slice (audio, start, std::min (blockSize, audio.getNumSamples() - start));
        configure (pedal.get(), pedalIndex, knobs, voicing);
        pedal.get().processBlock (block);
    }

    return allocations.count();
}

class PedalSafety : public ::testing::TestWithParam<int>
{
};
} // namespace

// Each voicing runs its four knob corners; corner c uses rate (v + c) mod 4 and block size
// (c + 2v) mod 4, so every voicing sees every rate and every block size, and the voicings
// between them cover every pairing of the two.
TEST_P (PedalSafety, LoudMaterialStaysFiniteBoundedAndAllocationFree)
{
    const auto variant = GetParam();
    const auto& voicing = allVoicings()[(size_t) variant];
    ScopedDenormalsAllowed denormals;

    for (int c = 0; c < 4; ++c)
    {
        const auto sampleRate = sampleRates[(variant + c) % 4];
        const auto blockSize = blockSizes[(c + 2 * variant) % 4];
        const auto knobs = corner (c);
        SCOPED_TRACE (voicing.name + " corner " + std::to_string (c) + " at " + std::to_string ((int) sampleRate)
                      + " Hz, block " + std::to_string (blockSize));

        TestPedal pedal (voicing.pedalIndex);
        pedal.prepare (sampleRate, blockSize);
        pedal.get().setEnabled (true);

        auto audio = loudMaterial (sampleRate);
        const auto peakIn = audio.getMagnitude (0, audio.getNumSamples());
        EXPECT_EQ (run (pedal, voicing.pedalIndex, audio, blockSize, knobs, voicing.voicing), 0u);

        // Past the fade-in the wet path is limited to 1 before the down-sampler; the dry share
        // is the input itself.
        const auto mixIndex = mixKnob (voicing.pedalIndex);
        const auto dryShare = mixIndex < 0 ? 0.0f : 1.0f - knobs[(size_t) mixIndex];
        const auto bound = 1.6f + 1.3f * dryShare * peakIn;
        const auto settled = (int) (0.03 * sampleRate);

        for (int channel = 0; channel < 2; ++channel)
        {
            const auto* samples = audio.getReadPointer (channel);

            for (int i = 0; i < audio.getNumSamples(); ++i)
            {
                ASSERT_TRUE (std::isfinite (samples[i])) << "sample " << i;

                if (i >= settled)
                {
                    ASSERT_LE (std::abs (samples[i]), bound) << "sample " << i;
                }
            }
        }
    }
}

// After loud material, a long silence, with flush-to-zero off, must settle to an exact zero:
// biased clippers leave no offset behind. The pedal's own states reach zero by about 1.6 s; in the block where that happens the framework's down-sampler, which
// clears its states only at block ends, decays once through the subnormal range. From 2.5 s on
// nothing may be subnormal: without their guards the slowest states, the 5 Hz DC blockers, would
// be subnormal from about 2.8 s.
TEST_P (PedalSafety, LongSilenceProducesNoSubnormals)
{
    const auto& voicing = allVoicings()[(size_t) GetParam()];
    const auto sampleRate = 44100.0;
    const auto blockSize = 512;
    ScopedDenormalsAllowed denormals;

    TestPedal pedal (voicing.pedalIndex);
    pedal.prepare (sampleRate, blockSize);
    pedal.get().setEnabled (true);
    const Knobs knobs { 0.7f, 0.5f, 0.6f, 0.8f, 0.9f };

    auto audio = loudMaterial (sampleRate);
    run (pedal, voicing.pedalIndex, audio, blockSize, knobs, voicing.voicing);

    juce::AudioBuffer<float> silence (2, (int) (3.5 * sampleRate));
    silence.clear();
    EXPECT_EQ (run (pedal, voicing.pedalIndex, silence, blockSize, knobs, voicing.voicing), 0u);

    int subnormals = 0;

    for (int channel = 0; channel < 2; ++channel)
        for (int i = (int) (2.5 * sampleRate); i < silence.getNumSamples(); ++i)
            subnormals += std::fpclassify (silence.getSample (channel, i)) == FP_SUBNORMAL;

    EXPECT_EQ (subnormals, 0) << voicing.name;
    EXPECT_EQ (silence.getMagnitude ((int) (2.5 * sampleRate), (int) sampleRate), 0.0f) << voicing.name;
}

// Both channels share one circuit, each in its own lane: each output channel must be exactly
// what the pedal makes of that channel alone, in a mono buffer.
TEST_P (PedalSafety, EachChannelIsProcessedAsIfAlone)
{
    const auto& voicing = allVoicings()[(size_t) GetParam()];
    const auto sampleRate = 48000.0;
    const auto blockSize = 96;
    const Knobs knobs { 0.8f, 0.3f, 0.6f, 0.7f, 0.9f };

    // Different material on each side: a loud sweep on the left, loud noise on the right.
    juce::AudioBuffer<float> stereo (2, (int) (0.1 * sampleRate));
    stereo.copyFrom (0, 0, logSweep (1, stereo.getNumSamples(), sampleRate, 3.0f), 0, 0, stereo.getNumSamples());
    stereo.copyFrom (1, 0, whiteNoise (1, stereo.getNumSamples(), 1.5f, 9), 0, 0, stereo.getNumSamples());

    juce::AudioBuffer<float> alone[2];

    for (int channel = 0; channel < 2; ++channel)
    {
        alone[channel].setSize (1, stereo.getNumSamples());
        alone[channel].copyFrom (0, 0, stereo, channel, 0, stereo.getNumSamples());
        TestPedal pedal (voicing.pedalIndex);
        pedal.prepare (sampleRate, blockSize);
        pedal.get().setEnabled (true);
        run (pedal, voicing.pedalIndex, alone[channel], blockSize, knobs, voicing.voicing);
    }

    TestPedal pedal (voicing.pedalIndex);
    pedal.prepare (sampleRate, blockSize);
    pedal.get().setEnabled (true);
    run (pedal, voicing.pedalIndex, stereo, blockSize, knobs, voicing.voicing);

    for (int channel = 0; channel < 2; ++channel)
        EXPECT_EQ (std::memcmp (stereo.getReadPointer (channel),
                                alone[channel].getReadPointer (0),
                                sizeof (float) * (size_t) stereo.getNumSamples()),
                   0)
            << voicing.name << " channel " << channel;
}

INSTANTIATE_TEST_SUITE_P (AllVoicings,
                          PedalSafety,
                          ::testing::Range (0, (int) allVoicings().size()),
                          [] (const ::testing::TestParamInfo<int>& paramInfo)
                          { return allVoicings()[(size_t) paramInfo.param].name; });
