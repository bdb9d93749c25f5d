#pragma once

#include "dsp/blocks/StereoFloatBiquadChain.h"
#include "processor/DbGainCache.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <array>

// Level offset in dB of an amplifier profile (1..9, interpolated along the profile axis).
float ampLevelOffsetDb (float profile);

// Extra level trim in dB of an amplifier profile: -2 dB for profiles 1 and 2, else 0.
float ampLevelTrimDb (float profile);

// The "presence" control (-12..12) as the presence peak's gain in dB.
float presenceGainDb (float presence);

// Level compensation in dB of an amplifier profile: offset + 11 dB + trim.
float ampLevelCompensationDb (float profile);

// The equaliser after the amplifier model, with its loudness compensation and the level
// compensation of the amplifier profile. Per channel, in running order: a tight high-pass, a low
// shelf, a mid peak, a presence peak, a high shelf and a tame low-pass, designed by the framework
// and run for both channels at once by one chain of sections.
// Audio thread only, apart from construction and prepare.
class PostAmpEqualiser
{
public:
    PostAmpEqualiser();

    // Takes the rate for later updates, forces the next update to recompute everything and
    // clears the filters.
    void prepare (double sampleRate);

    // Recomputes the filters whose controls moved by 1e-4 or more since the last update (all of
    // them after prepare), and the two loudness compensation gains when a gain-bearing band
    // changed. Arguments: "eq_low", "eq_mid", "eq_high", "tight", "tame", "presence", "depth".
    void
    updateCoefficients (float eqLow, float eqMid, float eqHigh, float tight, float tame, float presence, float depth);

    // Runs the filters on the first numSamples samples of the first `channels` channels (1 while
    // the piece is mono; at most 2), then ramps the loudness compensation of the cabinet-on or
    // cabinet-off curve and the level compensation of the profile in use over the piece.
    void process (juce::AudioBuffer<float>& piece, int numSamples, int channels, bool cabinetCurve, float ampProfile);

    // Sets the level gain reached so far to that of the profile, so that no ramp follows (after
    // preparation and when a new amplifier window is adopted).
    void jumpToLevelOfProfile (float ampProfile);

    // Sets the applied loudness compensation to the target of the coefficients in force, so that
    // the first piece after a preparation does not ramp to it from wherever the last run left it.
    void jumpToCompensationGain (bool cabinetCurve);

    float getCompensationGain (bool cabinetCurve) const noexcept;

private:
    enum FilterIndex
    {
        tightFilter,
        lowShelfFilter,
        midPeakFilter,
        presencePeakFilter,
        highShelfFilter,
        tameFilter,
        filterCount
    };

    using Design = juce::dsp::IIR::Coefficients<float>;

    void setCoefficients (FilterIndex index, const std::array<float, 6>& coefficients);
    void updateCompensationGains();

    // The designs in force, kept for the loudness compensation's magnitudes; the chain runs them.
    std::array<Design, filterCount> designs;
    morvak::dsp::StereoFloatBiquadChain<filterCount> chain;
    double sampleRate = 0.0;
    double updatedSampleRate = 0.0;
    float lastLowDb = 1.0e9f;
    float lastMidDb = 1.0e9f;
    float lastHighDb = 1.0e9f;
    float lastTight = 1.0e9f;
    float lastTame = 1.0e9f;
    float lastPresenceDb = 1.0e9f;
    float lastDepth = 1.0e9f;
    float cabinetOnCompensationGain = 1.0f;
    float cabinetOffCompensationGain = 1.0f;
    float lastCompensationGain = 1.0f;
    DbGainCache levelGainCache;
    float lastLevelGain = 1.0f;
};
