/*
 * Shapes the amplifier's output with six filters, then evens out loudness and profile level with
 * two gain ramps. updateCoefficients redesigns the filters whose controls moved, and the stored
 * designs yield the loudness gains. process runs the chain and glides towards those gains over
 * each piece. prepare has to come first, since updates return at once while the rate is 0. The
 * gains reached are kept between pieces, and the two jump methods overwrite them where no glide is
 * wanted.
 */
#include "processor/PostAmpEqualiser.h"

#include "dsp/blocks/Decibels.h"
#include "dsp/blocks/ProfileTable.h"
#include "dsp/effects/ContourWeighting.h"
#include "processor/PieceRamp.h"

#include <algorithm>
#include <cmath>

namespace
{
using morvak::dsp::decibelsToGain;
using morvak::dsp::readProfileTable;

// Level of each profile along the profile axis (1 to 9 in eleven steps of 0.8), in dB.
constexpr std::array<float, 11> profileLevelDb { 0.83f,  -0.52f, -1.88f, -0.62f, -0.82f, -0.93f,
                                                 -0.98f, -2.07f, -1.94f, -2.54f, -2.46f };

// Trim of profiles 1 to 9, in dB.
constexpr std::array<float, 9> profileTrimDb { -2.0f, -2.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f };

// The last values start at 1e9, far from a normal control value, so a first comparison reports a
// move.
bool moved (float value, float last)
{
    return std::abs (value - last) >= 1.0e-4f;
}

using Designs = juce::dsp::IIR::ArrayCoefficients<float>;
} // namespace

float ampLevelOffsetDb (float profile)
{
    return readProfileTable (profileLevelDb, profile);
}

float ampLevelTrimDb (float profile)
{
    const float x = std::clamp (profile, 1.0f, 9.0f);
    // The trim goes to the nearest profile instead of being interpolated: 2.4 rounds to profile 2
    // and gets -2 dB, while 2.5 rounds to profile 3 and gets 0 dB.
    const int k = std::clamp (static_cast<int> (std::floor (x + 0.5f)), 1, 9);
    return profileTrimDb[static_cast<size_t> (k - 1)];
}

float presenceGainDb (float presence)
{
    // The two halves have different slopes: 12 gives about +10 dB, -12 gives -6 dB. They meet at
    // 0, so the gain does not jump there.
    return presence >= 0.0f ? 0.8333333f * presence : 0.5f * presence;
}

float ampLevelCompensationDb (float profile)
{
    // At profile 1 this is 0.83 + 11 - 2 = 9.83 dB, at profile 9 it is -2.46 + 11 + 0 = 8.54 dB.
    return ampLevelOffsetDb (profile) + 11.0f + ampLevelTrimDb (profile);
}

PostAmpEqualiser::PostAmpEqualiser()
{
    // Second-order unity designs from the start, so that no design has to grow its storage when the
    // first real one arrives on the audio thread.
    designs.fill (Design (1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f));
}

void PostAmpEqualiser::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    // No usable rate equals 0, so the next update redesigns all filters even when the new rate is
    // the same as the old one.
    updatedSampleRate = 0.0;
    chain.reset();
}

// Stores the design and loads it into the chain in one step, so that the magnitudes read for the
// compensation belong to the filters that are running.
void PostAmpEqualiser::setCoefficients (FilterIndex index, const std::array<float, 6>& coefficients)
{
    auto& design = designs[static_cast<size_t> (index)];
    design = coefficients;
    const float* k = design.getRawCoefficients(); // b0 b1 b2 a1 a2, divided by a0
    chain.setSection (static_cast<size_t> (index), k[0], k[1], k[2], k[3], k[4]);
}

void PostAmpEqualiser::updateCoefficients (
    float eqLow, float eqMid, float eqHigh, float tight, float tame, float presence, float depth)
{
    const double fs = sampleRate;
    // Written as a negation so that a rate that is not a number returns here too.
    if (!(fs > 0.0))
        return;

    // The three tone controls count half a decibel per unit: a setting of 10 gives 5 dB.
    const float lowDb = eqLow * 0.5f;
    const float midDb = eqMid * 0.5f;
    const float highDb = eqHigh * 0.5f;
    const float presenceDb = presenceGainDb (presence);

    const bool all = fs != updatedSampleRate;
    const bool updateLow = all || moved (lowDb, lastLowDb);
    const bool updateMid = all || moved (midDb, lastMidDb) || moved (depth, lastDepth);
    const bool updateHigh = all || moved (highDb, lastHighDb);
    const bool updateTight = all || moved (tight, lastTight);
    const bool updateTame = all || moved (tame, lastTame);
    const bool updatePresence = all || moved (presenceDb, lastPresenceDb);

    if (!(updateLow || updateMid || updateHigh || updateTight || updateTame || updatePresence))
        return;

    updatedSampleRate = fs;
    // Keeps every corner frequency below half the sample rate, where the designs stop being valid.
    // At 48 kHz the limit is 23520 Hz; at 8 kHz it is 3920 Hz and pulls the 5000 Hz presence peak
    // down.
    const auto limit = static_cast<float> (0.49 * fs);

    if (updateLow)
    {
        setCoefficients (lowShelfFilter,
                         Designs::makeLowShelf (fs, std::min (190.0f, limit), 0.65f, decibelsToGain (lowDb)));
        // Recorded only on a redesign, so small steps add up instead of getting lost: three moves
        // of 0.00004 reach 0.00012, and the third one triggers the update.
        lastLowDb = lowDb;
    }

    if (updateMid)
    {
        // "depth" widens or narrows the mid band always, and sets its gain while "eq_mid" is 0.
        const float u = depth - 0.5f;
        // A depth of 0.5 gives a Q of 0.17 and no gain of its own. Depth 1 gives 0.17 * 6 = 1.02
        // and +3 dB; depth 0 gives 0.028, raised to 0.15, and -3 dB.
        const float q = std::clamp (0.17f * std::pow (6.0f, 2.0f * u), 0.15f, 2.0f);
        const float gainDb = std::abs (midDb) >= 1.0e-4f ? midDb : 6.0f * u;
        setCoefficients (midPeakFilter,
                         Designs::makePeakFilter (fs, std::min (630.0f, limit), q, decibelsToGain (gainDb)));
        lastMidDb = midDb;
        lastDepth = depth;
    }

    if (updateHigh)
    {
        setCoefficients (highShelfFilter,
                         Designs::makeHighShelf (fs, std::min (850.0f, limit), 0.707f, decibelsToGain (highDb)));
        lastHighDb = highDb;
    }

    if (updatePresence)
    {
        setCoefficients (presencePeakFilter,
                         Designs::makePeakFilter (fs, std::min (5000.0f, limit), 0.39f, decibelsToGain (presenceDb)));
        lastPresenceDb = presenceDb;
    }

    if (updateTight)
    {
        // The corner runs from 30 Hz at tight 0 to 300 Hz at tight 1.
        setCoefficients (tightFilter,
                         Designs::makeHighPass (fs, std::clamp (270.0f * tight + 30.0f, 20.0f, limit), 0.7f));
        lastTight = tight;
    }

    if (updateTame)
    {
        const auto half = static_cast<float> (fs * 0.5);
        // Falls in a straight line from half the sample rate at tame 0 to 2500 Hz at tame 1. At 48
        // kHz, tame 0.5 gives 24000 - 21500 * 0.5 = 13250 Hz.
        float frequency = half - (half - 2500.0f) * tame;
        // The clamp below would let a value that is not a number through into the design, so it is
        // replaced first.
        if (!std::isfinite (frequency))
            frequency = std::min (2500.0f, limit);
        setCoefficients (tameFilter, Designs::makeLowPass (fs, std::clamp (frequency, 250.0f, limit), 0.7f));
        lastTame = tame;
    }

    // The tight and tame filters are not part of the loudness estimate, so moving only those
    // leaves both gains as they are.
    if (updateLow || updateMid || updateHigh || updatePresence)
        updateCompensationGains();
}

void PostAmpEqualiser::updateCompensationGains()
{
    std::array<double, morvak::dsp::ContourWeighting::pointCount> power {};
    const auto& low = designs[lowShelfFilter];
    const auto& mid = designs[midPeakFilter];
    const auto& presencePeak = designs[presencePeakFilter];
    const auto& high = designs[highShelfFilter];

    for (int i = 0; i < morvak::dsp::ContourWeighting::pointCount; ++i)
    {
        const double f = morvak::dsp::ContourWeighting::frequency (i);
        // The filters run in series, so their magnitudes multiply: a boost of 2 and a cut to 0.5
        // at the same frequency cancel out.
        const double m = low.getMagnitudeForFrequency (f, sampleRate) * mid.getMagnitudeForFrequency (f, sampleRate)
                         * presencePeak.getMagnitudeForFrequency (f, sampleRate)
                         * high.getMagnitudeForFrequency (f, sampleRate);
        power[static_cast<size_t> (i)] = m * m;
    }

    // Both gains are worked out together, so switching the cabinet curve later only selects the
    // other one.
    cabinetOnCompensationGain = static_cast<float> (morvak::dsp::ContourWeighting::compensationGain (power, true));
    cabinetOffCompensationGain = static_cast<float> (morvak::dsp::ContourWeighting::compensationGain (power, false));
}

void PostAmpEqualiser::process (
    juce::AudioBuffer<float>& piece, int numSamples, int channels, bool cabinetCurve, float ampProfile)
{
    // With no channels the filters are skipped, yet both gains below still move on to their
    // targets.
    const int numChannels = std::clamp (std::min (channels, piece.getNumChannels()), 0, 2);
    const int n = std::clamp (numSamples, 0, piece.getNumSamples());

    if (numChannels == 2)
        chain.processStereo (piece.getWritePointer (0), piece.getWritePointer (1), n);
    else if (numChannels == 1)
        chain.processLeft (piece.getWritePointer (0), n);
    chain.snapStatesToZero();

    const float compensationTarget = getCompensationGain (cabinetCurve);
    // Each ramp starts where the previous piece ended. From 1.0 to 0.5 over four samples the
    // factors are 1, 0.875, 0.75 and 0.625, and the next piece starts at 0.5.
    lastCompensationGain = applyPieceRamp (piece, numChannels, n, lastCompensationGain, compensationTarget);

    const float levelTarget = dbToGainCached (levelGainCache, ampLevelCompensationDb (ampProfile));
    lastLevelGain = applyPieceRamp (piece, numChannels, n, lastLevelGain, levelTarget);
}

void PostAmpEqualiser::jumpToLevelOfProfile (float ampProfile)
{
    lastLevelGain = dbToGainCached (levelGainCache, ampLevelCompensationDb (ampProfile));
}

// Has to follow updateCoefficients; called earlier, it would take the gain of the previous
// designs.
void PostAmpEqualiser::jumpToCompensationGain (bool cabinetCurve)
{
    lastCompensationGain = getCompensationGain (cabinetCurve);
}

float PostAmpEqualiser::getCompensationGain (bool cabinetCurve) const noexcept
{
    return cabinetCurve ? cabinetOnCompensationGain : cabinetOffCompensationGain;
}
