/*
 * Maps five knob and switch values to gains and filter coefficients, then distorts oversampled
 * chunks in place through one of two chains. prepare has to come first, because update builds its
 * coefficients on the oversampled rate. update stores the voicing, the drive and the tone blend
 * that the processing reads. Both chains clip, block DC, equalise and low-pass, and they share
 * inputSplit, clipperDcBlocker and outputLowPass. Filter memory carries over from chunk to chunk
 * until reset clears it.
 */
#include "dsp/pedals/PedalSnarl.h"

#include "dsp/pedals/PedalDriveStage.h"

#include <algorithm>
#include <cmath>

namespace morvak::dsp
{
PedalSnarl::PedalSnarl() = default;

PedalSnarl::~PedalSnarl() = default;

// Runs once at the end of each chunk rather than inside the sample loops. Decaying filter states
// would otherwise sink into denormal numbers, which many processors handle slowly. A filter added
// to the circuit needs a line here and in reset.
void PedalSnarl::CircuitState::flushTinyStates()
{
    inputSplit.flushTinyState();
    feedbackLowPass.flushTinyState();
    toneLowPass.flushTinyState();
    toneBright.flushTinyState();
    clipperDcBlocker.flushTinyState();
    orangeDcBlocker.flushTinyState();
    midScoop.flushTinyState();
    tiltLow.flushTinyState();
    tiltHigh.flushTinyState();
    outputLowPass.flushTinyState();
}

void PedalSnarl::CircuitState::reset()
{
    inputSplit.reset();
    feedbackLowPass.reset();
    toneLowPass.reset();
    toneBright.reset();
    hardClipper.reset();
    softClipper.reset();
    clipperDcBlocker.reset();
    orangeDcBlocker.reset();
    midScoop.reset();
    tiltLow.reset();
    tiltHigh.reset();
    outputLowPass.reset();
}

void PedalSnarl::prepare (double hostSampleRate, int maxBlockSize)
{
    // The base takes the new host rate first, so that the rate read next, and the coefficients
    // built on it, belong to this call.
    PedalBase::prepare (hostSampleRate, maxBlockSize, 3);
    const auto rate = getOversampledRate();
    const auto dcPole = StereoDcBlocker::poleFor (rate);

    // Only a starting value: update replaces it with 6500 or 8000 Hz. The DC poles are set nowhere
    // else.
    circuit.outputLowPass.setCoefficients (BiquadCoefficients::lowPass (12000.0, 0.707, rate));
    circuit.clipperDcBlocker.setPole (dcPole);
    circuit.orangeDcBlocker.setPole (dcPole);

    reset();
}

void PedalSnarl::reset()
{
    PedalBase::reset();

    circuit.reset();
}

void PedalSnarl::update (float dist, float tone, float newLevel, float newMix, bool newOrange)
{
    // The reset count is part of the key because the coefficients depend on the rate: equal knob
    // values alone would keep those of an earlier rate.
    if (updateCache.isUnchanged (getResetCount(), { dist, tone, newLevel, newMix, newOrange ? 1.0f : 0.0f }))
        return;

    const auto rate = getOversampledRate();
    const auto d = clamp01 (dist);
    // Centred on zero, so a tone of 0.5 leaves both Orange shelves at 0 dB. The ends of the knob
    // give a toneBlend of 0.075 and 0.925.
    const auto a = clamp01 (tone) - 0.5f;
    orange = newOrange;
    toneBlend = 0.85f * a + 0.5f;
    float levelFactor;

    if (orange)
    {
        // Runs from 25 to 225; processOrange scales it by 0.3, so the clipper sees a gain of 7.5
        // to 67.5.
        driveGain = 200.0f * std::pow (d, 1.6f) + 25.0f;

        // A fixed scoop at 700 Hz, then a tilt around 1.2 kHz: -11.9 a dB below, +22.1 a dB above.
        const auto scoop = BiquadCoefficients::peaking (700.0, 0.9, -7.5, rate);
        const auto tiltLow = BiquadCoefficients::lowShelf (1200.0, 0.7, -11.9 * a, rate);
        const auto tiltHigh = BiquadCoefficients::highShelf (1200.0, 0.7, 22.1 * a, rate);
        const auto outputLowPass = BiquadCoefficients::lowPass (6500.0, 0.707, rate);

        circuit.inputSplit.setCutoff (110.0, rate);
        circuit.midScoop.setCoefficients (scoop);
        circuit.tiltLow.setCoefficients (tiltLow);
        circuit.tiltHigh.setCoefficients (tiltHigh);
        circuit.outputLowPass.setCoefficients (outputLowPass);

        levelFactor = 0.1466f;
    }
    else
    {
        const auto p = std::pow (d, 1.7f);
        driveGain = 106.38298f * p + 3.1276596f;

        // 51 pF across 10 kOhm plus the 500 kOhm drive pot.
        const auto feedbackCutoff = std::clamp (1.0 / (p * 0.00016022123 + 3.2044245e-6), 2000.0, 20000.0);
        const auto outputLowPass = BiquadCoefficients::lowPass (8000.0, 0.707, rate);

        circuit.inputSplit.setCutoff (720.0, rate);
        // Up to a dist of about 0.48 the formula lies above 20 kHz and the clamp holds it there;
        // at full dist it falls to about 6.1 kHz.
        circuit.feedbackLowPass.setCutoff (feedbackCutoff, rate);
        circuit.toneLowPass.setCutoff (723.0, rate);
        circuit.toneBright.setCutoff (std::max (5.0, 2295.0 * a + 2050.0), rate);
        circuit.outputLowPass.setCoefficients (outputLowPass);

        // Louder drive is paid back here: the factor falls from about 0.357 at no dist to 0.124 at
        // full dist.
        levelFactor = 0.37767f / (1.0f + 0.0187f * driveGain);
    }

    // The level knob spans -14 dB to +2 dB around the voicing's factor, with 0 dB at 0.875.
    setLevel (levelFactor * std::pow (10.0f, 0.8f * clamp01 (newLevel) - 0.7f));
    setMix (clamp01 (newMix));
}

void PedalSnarl::processOversampled (StereoSample* __restrict samples, int numSamples) noexcept
{
    if (orange)
        processOrange (samples, numSamples);
    else
        processNormal (samples, numSamples);

    circuit.flushTinyStates();
}

// Both voicings run as passes over the chunk, split at the clipper, so that each pass carries
// only short recurrences and its samples overlap in the processor. Each pass runs its filters on
// local copies, which stay in registers; on the members, every sample's state would make a round
// trip through memory.
void PedalSnarl::processOrange (StereoSample* __restrict samples, int numSamples) noexcept
{
    auto& state = circuit;
    const StereoSample gain = driveGain * 0.3f;

    {
        // Subtracting the low-passed signal leaves a first-order high-pass at 110 Hz, which keeps
        // deep bass from dominating the clipper.
        auto split = state.inputSplit;
        for (int i = 0; i < numSamples; ++i)
            samples[i] = (samples[i] - split.process (samples[i])) * gain;
        state.inputSplit = split;
    }

    state.hardClipper.processRun (samples, numSamples);

    auto clipperBlocker = state.clipperDcBlocker;
    auto midScoop = state.midScoop;
    auto tiltLow = state.tiltLow;
    auto tiltHigh = state.tiltHigh;
    auto orangeBlocker = state.orangeDcBlocker;
    auto outputLowPass = state.outputLowPass;
    for (int i = 0; i < numSamples; ++i)
    {
        const auto scooped = midScoop.process (clipperBlocker.process (samples[i]));
        const auto tilted = tiltHigh.process (tiltLow.process (scooped));
        samples[i] = outputLowPass.process (orangeBlocker.process (tilted));
    }
    // The copies hold the advanced states; without this write-back the next chunk would start from
    // stale ones and click.
    state.clipperDcBlocker = clipperBlocker;
    state.midScoop = midScoop;
    state.tiltLow = tiltLow;
    state.tiltHigh = tiltHigh;
    state.orangeDcBlocker = orangeBlocker;
    state.outputLowPass = outputLowPass;
}

void PedalSnarl::processNormal (StereoSample* __restrict samples, int numSamples) noexcept
{
    auto& state = circuit;
    const StereoSample drive = driveGain;
    const StereoSample blend = toneBlend;

    runDriveStageAndClip (samples, numSamples, state.inputSplit, state.feedbackLowPass, drive, state.softClipper);

    auto clipperBlocker = state.clipperDcBlocker;
    auto toneLowPass = state.toneLowPass;
    auto toneBright = state.toneBright;
    auto outputLowPass = state.outputLowPass;
    for (int i = 0; i < numSamples; ++i)
    {
        // The two polarities clip differently, which leaves an offset that follows the signal; it
        // is removed before the tone filters.
        const auto v = clipperBlocker.process (samples[i]);
        const auto dark = toneLowPass.process (v);
        // A crossfade from dark to 0.9 x high-pass + 0.35 x v. At a blend of 0.925 high
        // frequencies pass at about 1.25 x 0.925 = 1.16 and the lowest at 0.35 x 0.925 + 0.075 =
        // 0.40.
        const auto shaped = ((v - toneBright.process (v)) * 0.9 + 0.35 * v - dark) * blend + dark;
        samples[i] = outputLowPass.process (shaped);
    }
    state.clipperDcBlocker = clipperBlocker;
    state.toneLowPass = toneLowPass;
    state.toneBright = toneBright;
    state.outputLowPass = outputLowPass;
}
} // namespace morvak::dsp
