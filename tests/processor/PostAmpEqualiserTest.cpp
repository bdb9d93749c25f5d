/*
 * Sends sines through the equaliser and checks the gains that come out against figures worked out
 * here. sineGainDb reduces a run to one dB value, the sum of band response, loudness compensation
 * and profile level, so a test subtracts the parts it is not about. The biquads and
 * expectedCompensationDb rebuild the compensation from the controls alone. Ramp tests feed two
 * instances the same signal and divide the outputs, which cancels the filters and leaves the gain.
 * Each equaliser is prepared and given coefficients before it processes, and jumped to a profile
 * where the starting level matters.
 */
#include "processor/PostAmpEqualiser.h"

#include "dsp/effects/ContourWeighting.h"
#include "dsp/effects/EffectTestSignals.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>

using morvak::dsp::ContourWeighting;

namespace
{
// The equaliser's seven controls, at their defaults.
struct Controls
{
    // Tests fill this struct by position, so the field order is part of every case: { 0.0f, 12.0f
    // } sets eqMid, and whatever is left out keeps its default.
    float eqLow = 0.0f;
    float eqMid = 0.0f;
    float eqHigh = 0.0f;
    float tight = 0.0f;
    float tame = 0.0f;
    float presence = 0.0f;
    // One half is the neutral depth: with eqMid at zero the mid band gets 6 * (depth - 0.5) dB,
    // which is 0 dB here.
    float depth = 0.5f;
};

void apply (PostAmpEqualiser& eq, const Controls& c)
{
    eq.updateCoefficients (c.eqLow, c.eqMid, c.eqHigh, c.tight, c.tame, c.presence, c.depth);
}

// Output amplitude of a sine through the equaliser, in dB relative to its input, measured over one
// second after a quarter second of settling, in pieces of 512 samples (the gain ramps are over
// after the first piece).
double sineGainDb (PostAmpEqualiser& eq, double frequency, double sampleRate, float profile)
{
    // At 48 kHz this skips 12000 samples and measures 48000, so a whole-number frequency fits
    // whole cycles into the measured second.
    const int settle = static_cast<int> (sampleRate / 4.0);
    const int measure = static_cast<int> (sampleRate);
    juce::AudioBuffer<float> buffer (1, settle + measure);
    effect_test::fillSine (buffer, frequency, sampleRate, 0.1, 0);

    for (int start = 0; start < buffer.getNumSamples(); start += 512)
    {
        // The piece refers to the buffer's own memory, so the result lands in place and the
        // filters run on from piece to piece. The last one is shorter: 60000 samples at 48 kHz
        // leave 96 after 117 full pieces.
        juce::AudioBuffer<float> piece (
            buffer.getArrayOfWritePointers(), 1, start, std::min (512, buffer.getNumSamples() - start));
        eq.process (piece, piece.getNumSamples(), 1, true, profile);
    }
    return effect_test::toDb (
        effect_test::toneAmplitude (buffer.getReadPointer (0) + settle, measure, frequency, sampleRate) / 0.1);
}

// Cookbook biquads, evaluated independently of the framework's designs.
struct Biquad
{
    // The coefficients are not normalised; a0 stays in the denominator when the magnitude is
    // taken.
    double b0, b1, b2, a0, a1, a2;

    double magnitude (double f, double fs) const
    {
        // A delay of one sample at frequency f, as a point on the unit circle; the response is the
        // ratio of the two polynomials there.
        const std::complex<double> z1 = std::polar (1.0, -2.0 * effect_test::pi * f / fs);
        const std::complex<double> z2 = z1 * z1;
        return std::abs ((b0 + b1 * z1 + b2 * z2) / (a0 + a1 * z1 + a2 * z2));
    }
};

Biquad lowShelf (double f0, double q, double gainDb, double fs)
{
    // The square root of the linear gain. The shelf reaches a * a at 0 Hz and a at its corner, so
    // a 6 dB shelf measures 3 dB at f0.
    const double a = std::pow (10.0, gainDb / 40.0);
    const double w0 = 2.0 * effect_test::pi * f0 / fs;
    const double c = std::cos (w0);
    const double k = 2.0 * std::sqrt (a) * std::sin (w0) / (2.0 * q);
    return { a * ((a + 1) - (a - 1) * c + k), 2 * a * ((a - 1) - (a + 1) * c), a * ((a + 1) - (a - 1) * c - k),
             (a + 1) + (a - 1) * c + k,       -2 * ((a - 1) + (a + 1) * c),    (a + 1) + (a - 1) * c - k };
}

// Mirrors the low shelf by flipping the signs around the cosine: unity at 0 Hz, the full gain at
// half the sample rate.
Biquad highShelf (double f0, double q, double gainDb, double fs)
{
    const double a = std::pow (10.0, gainDb / 40.0);
    const double w0 = 2.0 * effect_test::pi * f0 / fs;
    const double c = std::cos (w0);
    const double k = 2.0 * std::sqrt (a) * std::sin (w0) / (2.0 * q);
    return { a * ((a + 1) + (a - 1) * c + k), -2 * a * ((a - 1) + (a + 1) * c), a * ((a + 1) + (a - 1) * c - k),
             (a + 1) - (a - 1) * c + k,       2 * ((a - 1) - (a + 1) * c),      (a + 1) - (a - 1) * c - k };
}

Biquad peak (double f0, double q, double gainDb, double fs)
{
    const double a = std::pow (10.0, gainDb / 40.0);
    const double w0 = 2.0 * effect_test::pi * f0 / fs;
    const double alpha = std::sin (w0) / (2.0 * q);
    // At f0 the ratio comes down to (alpha * a) / (alpha / a) = a * a, the full gain whatever q
    // is. With 0 dB both polynomials are equal and the band is flat.
    return { 1 + alpha * a, -2 * std::cos (w0), 1 - alpha * a, 1 + alpha / a, -2 * std::cos (w0), 1 - alpha / a };
}

// The loudness compensation of the four gain-bearing bands, from the weighting curves.
double expectedCompensationDb (const Controls& c, bool cabinetCurve, double fs)
{
    const double u = c.depth - 0.5;
    // Depth widens or narrows the mid band even when eqMid sets its gain: 0.5 gives 0.17, 1.0
    // gives 1.02, and 0.0 would give 0.028 but is held at 0.15.
    const double midQ = std::clamp (0.17 * std::pow (6.0, 2.0 * u), 0.15, 2.0);
    // Depth supplies the gain only while eqMid is practically zero, from -3 dB at depth 0 to +3 dB
    // at depth 1. Otherwise the band gets half of eqMid.
    const double midDb = std::abs (c.eqMid) >= 1.0e-4 ? c.eqMid / 2.0 : 6.0 * u;
    // Boost and cut are scaled differently: +12 becomes +10 dB, -12 becomes -6 dB.
    const double presenceDb = c.presence >= 0 ? c.presence * 0.8333333 : c.presence * 0.5;
    const Biquad bands[] { lowShelf (190.0, 0.65, c.eqLow / 2.0, fs),
                           peak (630.0, midQ, midDb, fs),
                           peak (5000.0, 0.39, presenceDb, fs),
                           highShelf (850.0, 0.707, c.eqHigh / 2.0, fs) };

    double weighted = 0.0;
    double total = 0.0;
    for (int i = 0; i < 96; ++i)
    {
        // 96 points spaced evenly in pitch, from 30 Hz at i = 0 to 16 kHz at i = 95. They must
        // match the weights index by index.
        const double f = 30.0 * std::pow (533.3333333333334, i / 95.0);
        double m = 1.0;
        for (const auto& band : bands)
            m *= band.magnitude (f, fs);
        const double w = ContourWeighting::weights (cabinetCurve)[static_cast<size_t> (i)];
        // m is an amplitude, so its square is power; dividing by the total weight later makes flat
        // bands come out at exactly 1.
        weighted += w * m * m;
        total += w;
    }
    // The factor 20 is applied to a power ratio, so each dB of weighted power is answered with
    // -0.53 dB: a boost of 6 dB overall gives about -3.2 dB.
    return -0.265 * 20.0 * std::log10 (weighted / total);
}

// Profiles count from 1 and the table from 0, so profile p is found at p - 1.
constexpr float levelCompensationDb[] { 9.83f, 8.14f, 9.75f, 10.23f, 10.07f, 9.7475f, 8.995f, 8.61f, 8.54f };
} // namespace

TEST (PostAmpLevelCompensation, ProfilesGetTheirLevelValues)
{
    for (int profile = 1; profile <= 9; ++profile)
        EXPECT_NEAR (ampLevelCompensationDb (static_cast<float> (profile)), levelCompensationDb[profile - 1], 1.0e-4)
            << "profile " << profile;

    EXPECT_FLOAT_EQ (ampLevelTrimDb (1.0f), -2.0f);
    EXPECT_FLOAT_EQ (ampLevelTrimDb (2.0f), -2.0f);
    EXPECT_FLOAT_EQ (ampLevelTrimDb (2.6f), 0.0f);
    EXPECT_FLOAT_EQ (ampLevelTrimDb (9.0f), 0.0f);
    // Profiles far outside 1 to 9 must still give these fixed offsets.
    EXPECT_FLOAT_EQ (ampLevelOffsetDb (-4.0f), 0.83f);
    EXPECT_FLOAT_EQ (ampLevelOffsetDb (40.0f), -2.46f);
}

TEST (PostAmpLevelCompensation, FlatEqualiserAppliesTheProfileLevel)
{
    for (const int profile : { 1, 2, 5, 9 })
    {
        PostAmpEqualiser eq;
        eq.prepare (48000.0);
        apply (eq, {});
        // Starts at the profile's level, without a ramp. The default controls add no compensation,
        // so the measured gain is the level alone.
        eq.jumpToLevelOfProfile (static_cast<float> (profile));
        EXPECT_NEAR (
            sineGainDb (eq, 1000.0, 48000.0, static_cast<float> (profile)), levelCompensationDb[profile - 1], 0.01);
    }
}

TEST (PostAmpLevelCompensation, ProfileChangeRampsOverOnePieceAndAJumpDoesNot)
{
    juce::AudioBuffer<float> steady (1, 256);
    juce::AudioBuffer<float> changed (1, 256);
    effect_test::fillSine (steady, 1000.0, 48000.0, 0.5, 0);
    effect_test::fillSine (changed, 1000.0, 48000.0, 0.5, 0);

    PostAmpEqualiser first;
    PostAmpEqualiser second;
    for (auto* eq : { &first, &second })
    {
        eq->prepare (48000.0);
        apply (*eq, {});
        eq->jumpToLevelOfProfile (1.0f);
    }
    first.process (steady, 256, 1, true, 1.0f);
    second.process (changed, 256, 1, true, 9.0f);

    // Levels of 9.83 and 8.54 dB are gains of about 3.10 and 2.67, so halfway through the piece
    // the expected ratio is about 0.93.
    const double from = std::pow (10.0, levelCompensationDb[0] / 20.0);
    const double to = std::pow (10.0, levelCompensationDb[8] / 20.0);
    for (int i = 0; i < 256; ++i)
    {
        // Near a zero crossing the quotient would magnify rounding errors, so those samples are
        // left out.
        if (std::abs (steady.getSample (0, i)) > 1.0e-2f)
        {
            ASSERT_NEAR (
                changed.getSample (0, i) / steady.getSample (0, i), (from + i * (to - from) / 256.0) / from, 1.0e-4)
                << "sample " << i;
        }
    }

    // After a jump the new level applies from the first sample.
    second.jumpToLevelOfProfile (1.0f);
    // The offset of 256 continues the sine where the first piece ended, so no jump in phase
    // disturbs the comparison.
    effect_test::fillSine (changed, 1000.0, 48000.0, 0.5, 256);
    effect_test::fillSine (steady, 1000.0, 48000.0, 0.5, 256);
    first.process (steady, 256, 1, true, 1.0f);
    second.process (changed, 256, 1, true, 1.0f);
    for (int i = 0; i < 256; ++i)
        ASSERT_NEAR (changed.getSample (0, i), steady.getSample (0, i), 1.0e-4f);
}

struct BandCase
{
    // Becomes part of the test's name, so it has to be unique and made of characters GoogleTest
    // accepts there.
    const char* name;
    Controls controls;
    double frequency;
    double sampleRate;
    // The band's response alone, without loudness compensation and profile level.
    double responseDb;
};

class PostAmpBandTest : public ::testing::TestWithParam<BandCase>
{
};

TEST_P (PostAmpBandTest, BandResponseAtItsFrequency)
{
    const auto& c = GetParam();
    PostAmpEqualiser eq;
    eq.prepare (c.sampleRate);
    apply (eq, c.controls);
    eq.jumpToLevelOfProfile (5.0f);

    const double measured = sineGainDb (eq, c.frequency, c.sampleRate, 5.0f);
    // Read for the cabinet-on curve because sineGainDb processes with that flag set; the other
    // curve could give another gain.
    const double compensationDb = effect_test::toDb (eq.getCompensationGain (true));
    EXPECT_NEAR (measured - compensationDb - levelCompensationDb[4], c.responseDb, 0.05);
}

// A second-order high-pass or low-pass has a gain equal to its Q at the corner, here 0.7 or about
// -3.1 dB.
const double qAtCorner = 20.0 * std::log10 (0.7);

// Each expected value follows from the control scaling: a low shelf control of 12 is halved to 6
// dB and shows 3 dB at its corner. The last case expects 10 - 3.1 = 6.9 dB, because the low-pass
// acts there even with tame at zero.
INSTANTIATE_TEST_SUITE_P (
    Bands,
    PostAmpBandTest,
    ::testing::Values (
        // Shelves reach half their gain at the corner; "eq_low" and "eq_high" are halved first.
        BandCase { "LowShelf", { 12.0f }, 190.0, 48000.0, 3.0 },
        BandCase { "MidPeak", { 0.0f, 12.0f }, 630.0, 48000.0, 6.0 },
        BandCase { "HighShelf", { 0.0f, 0.0f, 12.0f }, 850.0, 48000.0, 3.0 },
        BandCase { "PresenceBoost", { 0, 0, 0, 0, 0, 12.0f }, 5000.0, 48000.0, 10.0 },
        BandCase { "PresenceCut", { 0, 0, 0, 0, 0, -12.0f }, 5000.0, 48000.0, -6.0 },
        BandCase { "DepthSetsMidWhileMidIsZero", { 0, 0, 0, 0, 0, 0, 1.0f }, 630.0, 48000.0, 3.0 },
        BandCase { "TightHighPass", { 0, 0, 0, 1.0f }, 300.0, 48000.0, qAtCorner },
        BandCase { "TameLowPass", { 0, 0, 0, 0, 1.0f }, 2500.0, 48000.0, qAtCorner },
        // At 8 kHz the presence peak and the tame low-pass both sit at 0.49 fs.
        BandCase { "PresenceLimitedAt8k", { 0, 0, 0, 0, 0, 12.0f }, 3920.0, 8000.0, 10.0 + qAtCorner }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });

TEST (PostAmpLoudnessCompensation, DefaultsAreFlatAndUncompensated)
{
    PostAmpEqualiser eq;
    eq.prepare (48000.0);
    apply (eq, {});
    EXPECT_NEAR (eq.getCompensationGain (true), 1.0f, 1.0e-6f);
    EXPECT_NEAR (eq.getCompensationGain (false), 1.0f, 1.0e-6f);
}

TEST (PostAmpLoudnessCompensation, MatchesTheWeightedPowerOfTheGainBands)
{
    // The fifth case sets both eqMid and depth, so depth may change only the width (Q about 0.71).
    // The last one reaches the lower limit of that width.
    const Controls cases[] { { 12.0f },
                             { 0.0f, -8.0f },
                             { 0, 0, 0, 0, 0, 9.0f },
                             { -6.0f, 0.0f, 6.0f },
                             { 0, 4.0f, 0, 0, 0, -12.0f, 0.9f },
                             { 0, 0, 0, 0, 0, 0, 0.0f } };

    for (const auto& c : cases)
    {
        PostAmpEqualiser eq;
        eq.prepare (48000.0);
        apply (eq, c);
        for (const bool cabinet : { true, false })
            EXPECT_NEAR (effect_test::toDb (eq.getCompensationGain (cabinet)),
                         expectedCompensationDb (c, cabinet, 48000.0),
                         0.01)
                << "low " << c.eqLow << " mid " << c.eqMid << " high " << c.eqHigh << " presence " << c.presence
                << " depth " << c.depth << " cabinet " << cabinet;
    }
}

TEST (PostAmpLoudnessCompensation, TightAndTameLeaveItAlone)
{
    PostAmpEqualiser eq;
    eq.prepare (48000.0);
    Controls c;
    c.eqLow = 10.0f;
    apply (eq, c);
    const float before = eq.getCompensationGain (true);
    // Makes sure there is a compensation to preserve; at a gain of 1 the equality below would
    // prove little.
    ASSERT_LT (before, 0.99f);

    c.tight = 1.0f;
    c.tame = 0.8f;
    apply (eq, c);
    EXPECT_EQ (eq.getCompensationGain (true), before);
}

TEST (PostAmpLoudnessCompensation, CurveSwitchRampsToTheOtherGain)
{
    PostAmpEqualiser eq;
    eq.prepare (48000.0);
    Controls c;
    c.eqLow = 12.0f;
    apply (eq, c);
    eq.jumpToLevelOfProfile (5.0f);

    // Settle on the cabinet-on gain, then switch to the cabinet-off one for a piece of a
    // constant-gain reference run.
    juce::AudioBuffer<float> reference (1, 512);
    juce::AudioBuffer<float> switched (1, 512);
    // The twin stays on the cabinet-on curve throughout, so dividing by its output removes the
    // filters and the profile level.
    PostAmpEqualiser twin;
    twin.prepare (48000.0);
    apply (twin, c);
    twin.jumpToLevelOfProfile (5.0f);
    for (int piece = 0; piece < 2; ++piece)
    {
        effect_test::fillSine (reference, 1000.0, 48000.0, 0.5, piece * 512);
        effect_test::fillSine (switched, 1000.0, 48000.0, 0.5, piece * 512);
        twin.process (reference, 512, 1, true, 5.0f);
        eq.process (switched, 512, 1, piece == 0, 5.0f);
    }

    const double on = eq.getCompensationGain (true);
    const double off = eq.getCompensationGain (false);
    // With two equal gains the ramp could not be told from no change at all.
    ASSERT_GT (std::abs (on - off), 1.0e-3);
    for (int i = 0; i < 512; ++i)
    {
        if (std::abs (reference.getSample (0, i)) > 1.0e-2f)
        {
            ASSERT_NEAR (
                switched.getSample (0, i) / reference.getSample (0, i), (on + i * (off - on) / 512.0) / on, 1.0e-4);
        }
    }
}

TEST (PostAmpEqualiser, MonoPieceTouchesOnlyChannelZeroUpToItsLength)
{
    PostAmpEqualiser eq;
    eq.prepare (48000.0);
    apply (eq, { 6.0f, 3.0f, -4.0f, 0.5f, 0.5f, 5.0f, 0.3f });

    juce::AudioBuffer<float> piece (2, 256);
    effect_test::fillSine (piece, 440.0, 48000.0, 0.5, 0);
    // A copy with samples of its own, taken before processing overwrites the piece.
    juce::AudioBuffer<float> input (piece);
    eq.process (piece, 200, 1, true, 3.0f);

    for (int i = 0; i < 256; ++i)
        ASSERT_EQ (piece.getSample (1, i), input.getSample (1, i));
    for (int i = 200; i < 256; ++i)
        ASSERT_EQ (piece.getSample (0, i), input.getSample (0, i));
    // Without this check an equaliser that did nothing would pass.
    EXPECT_NE (piece.getSample (0, 100), input.getSample (0, 100));
}

TEST (PostAmpEqualiser, UpdateAndProcessDoNotAllocate)
{
    PostAmpEqualiser eq;
    eq.prepare (48000.0);
    juce::AudioBuffer<float> piece (2, 128);

    AllocationCounter allocations;
    for (int i = 0; i < 40; ++i)
    {
        // Steps through 0, 1/8 and so on to 1. At 1/2 the mid control is exactly zero, so the
        // depth-driven mid gain is covered as well.
        const float v = static_cast<float> (i % 9) / 8.0f;
        eq.updateCoefficients (24.0f * v - 12.0f, 12.0f - 24.0f * v, 6.0f * v, v, 1.0f - v, 24.0f * v - 12.0f, v);
        effect_test::fillSine (piece, 440.0, 48000.0, 0.5, i * 128);
        // Channel count, curve and profile change between pieces, so the ramps run inside the
        // counted stretch too.
        eq.process (piece, 128, i % 2 == 0 ? 1 : 2, i % 3 == 0, 1.0f + static_cast<float> (i % 9));
    }
    EXPECT_EQ (allocations.count(), 0u);
}
