#include "processor/ProcessorRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

// The effects as a host hears them through their parameters: what a contour band does to the
// sound, and that every chamber type sounds its own.
namespace
{
constexpr double rate = 48000.0;

// Gain in dB of the road at one frequency, measured on a steady tone after the fades have ended.
double roadGainDb (ProcessorRig& rig, double frequency)
{
    const int length = 24000;
    const auto input = rig::sine (2, length, rate, frequency, 0.05f);
    const auto output = rig.run (input);
    const int start = length / 2;
    return 20.0 * std::log10 (rig::rms (output, 0, start, length - start) / rig::rms (input, 0, start, length - start));
}

struct BandCase
{
    const char* identifier;
    double frequency;
    double elsewhere; // a frequency far from the band
};
} // namespace

TEST (EffectResponse, ContourBandLiftsOrCutsItsOwnFrequencyByItsGain)
{
    const BandCase bands[] { { "fx3b62", 62.5, 2000.0 }, { "fx3b500", 500.0, 8000.0 }, { "fx3b4k", 4000.0, 250.0 } };

    for (const auto& band : bands)
    {
        for (const float gainDb : { 6.0f, -6.0f })
        {
            ProcessorRig rig;
            ASSERT_TRUE (rig.isUsable());
            rig::makeRoadLinear (rig);
            rig.set ("fx3On", 1.0f);
            rig.set (band.identifier, gainDb);
            rig.prepare (rate, 512);

            const double atBand = roadGainDb (rig, band.frequency);
            const double away = roadGainDb (rig, band.elsewhere);
            EXPECT_NEAR (atBand - away, gainDb, 0.6) << band.identifier << " at " << gainDb << " dB";
        }
    }
}

TEST (EffectResponse, EveryChamberTypeSoundsItsOwn)
{
    std::vector<juce::AudioBuffer<float>> tails;
    for (int type = 0; type < 4; ++type)
    {
        ProcessorRig rig;
        ASSERT_TRUE (rig.isUsable());
        rig::makeRoadLinear (rig);
        rig.set ("fx2On", 1.0f);
        rig.set ("fx2Blend", 1.0f);
        rig.set ("fx2Type", static_cast<float> (type));
        rig.prepare (rate, 512);

        auto input = rig::pluckedNotes (2, 48000, rate, 0.3f, 0.1);
        for (int channel = 0; channel < 2; ++channel)
            input.clear (channel, 4800, 48000 - 4800);
        tails.push_back (rig.run (input));
    }

    for (int a = 0; a < 4; ++a)
    {
        for (int b = a + 1; b < 4; ++b)
        {
            juce::AudioBuffer<float> difference (tails[static_cast<size_t> (a)]);
            difference.addFrom (0, 0, tails[static_cast<size_t> (b)], 0, 0, 48000, -1.0f);
            EXPECT_GT (rig::rms (difference, 0, 4800, 48000 - 4800),
                       0.2f * rig::rms (tails[static_cast<size_t> (a)], 0, 4800, 48000 - 4800))
                << "types " << a << " and " << b;
        }
    }
}
