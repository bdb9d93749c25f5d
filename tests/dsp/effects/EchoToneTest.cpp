#include "dsp/effects/EchoTone.h"

#include "dsp/blocks/Biquad.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <utility>

using morvak::dsp::BiquadCoefficients;
using morvak::dsp::EchoTone;
using morvak::dsp::MonoBiquad;

namespace
{
std::uint32_t bitsOf (float value)
{
    std::uint32_t bits = 0;
    std::memcpy (&bits, &value, sizeof (bits));
    return bits;
}
} // namespace

// Each channel must get exactly what a high-pass and a low-pass section of its own would give,
// also across left-only runs (which must leave the right channel's states alone, whatever the
// right input they are handed) and a change of the coefficients between runs.
TEST (EchoTone, GivesTheBitsOfOneHighPassAndLowPassPerChannel)
{
    constexpr double sampleRate = 96000.0;
    EchoTone tone;
    std::array<MonoBiquad, 2> referenceHigh {}, referenceLow {};
    const auto setTone = [&] (float highPassHz, float lowPassHz)
    {
        const auto highPass = BiquadCoefficients::highPass (highPassHz, 0.7071f, sampleRate);
        const auto lowPass = BiquadCoefficients::lowPass (lowPassHz, 0.7071f, sampleRate);
        tone.setCoefficients (highPass, lowPass);
        for (size_t c = 0; c < 2; ++c)
        {
            referenceHigh[c].setCoefficients (highPass);
            referenceLow[c].setCoefficients (lowPass);
        }
    };
    setTone (160.0f, 4800.0f);

    std::mt19937 random (23);
    std::uniform_real_distribution<float> noise (-0.8f, 0.8f);
    std::uniform_real_distribution<float> tinyExponent (-21.0f, -16.0f);

    // (channels, samples) per run; the tone changes before the fifth.
    const std::array<std::pair<int, int>, 8> runs {
        { { 2, 1 }, { 2, 37 }, { 1, 63 }, { 1, 3 }, { 2, 129 }, { 1, 17 }, { 2, 51 }, { 1, 1 } }
    };
    int played = 0;
    for (size_t r = 0; r < runs.size(); ++r)
    {
        if (r == 4)
            setTone (220.0f, 12000.0f);

        const auto [channels, count] = runs[r];
        EchoTone::Run run (tone, channels == 2);
        for (int i = 0; i < count; ++i)
        {
            // Stretches of tiny input of many sizes drive the states through the clearing
            // threshold, some of them while others stay above it.
            const bool tiny = (played + i) % 89 < 40;
            const float left = (tiny ? std::pow (10.0f, tinyExponent (random)) : 1.0f) * noise (random);
            const float right = (tiny ? std::pow (10.0f, tinyExponent (random)) : 1.0f) * noise (random);

            const auto toned = run.process (left, right);
            ASSERT_EQ (bitsOf (toned.left), bitsOf (referenceLow[0].process (referenceHigh[0].process (left))))
                << "run " << r << ", sample " << i;
            if (channels == 2)
            {
                ASSERT_EQ (bitsOf (toned.right), bitsOf (referenceLow[1].process (referenceHigh[1].process (right))))
                    << "run " << r << ", sample " << i;
            }
        }
        played += count;
    }
}
