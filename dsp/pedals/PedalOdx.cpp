/*
 * Amplifies the part of the input above a 720 Hz split, clips it together with the input, then
 * runs the result through tone filters and a fading presence peak. prepare() sets the fixed
 * filters, update() turns the knobs into gains and the remaining coefficients, and
 * processOversampled() applies both to the chunk in place. Filter histories carry over between
 * chunks in CircuitState. Call update() after prepare() and before audio, since four filters get
 * their coefficients only there.
 */
#include "dsp/pedals/PedalOdx.h"

#include "dsp/pedals/PedalDriveStage.h"

#include <algorithm>
#include <cmath>

namespace morvak::dsp
{
PedalOdx::PedalOdx() = default;

PedalOdx::~PedalOdx() = default;

void PedalOdx::CircuitState::flushTinyStates()
{
    inputSplit.flushTinyState();
    feedbackLowPass.flushTinyState();
    clipperLowPass.flushTinyState();
    dcBlocker.flushTinyState();
    bassPeak.flushTinyState();
    trebleShelf.flushTinyState();
    pushShelf.flushTinyState();
    pushPeak.flushTinyState();
    outputLowPass.flushTinyState();
}

void PedalOdx::CircuitState::reset()
{
    inputSplit.reset();
    feedbackLowPass.reset();
    clipperLowPass.reset();
    clipper.reset();
    dcBlocker.reset();
    bassPeak.reset();
    trebleShelf.reset();
    pushShelf.reset();
    pushPeak.reset();
    outputLowPass.reset();
    pushRamp.jumpTo (0.0f);
}

// The numerator is 1 / 51 pF and the divisor 2 pi R, with R from 10 kOhm to 1.01 MOhm. Full drive
// gives about 3.09 kHz, zero drive about 312 kHz, hence the limit in update().
double PedalOdx::feedbackCutoff (float drive) noexcept
{
    const auto p = std::pow ((double) clamp01 (drive), 1.7);
    return 1.9607843e10 / (6283185.5 * p + 62831.855);
}

void PedalOdx::prepare (double hostSampleRate, int maxBlockSize)
{
    PedalBase::prepare (hostSampleRate, maxBlockSize, 2);
    const auto rate = getOversampledRate();

    circuit.inputSplit.setCutoff (720.0, rate);
    circuit.clipperLowPass.setCutoff (5500.0, rate);
    circuit.pushPeak.setCoefficients (BiquadCoefficients::peaking (850.0, 0.7, 3.0, rate));
    circuit.outputLowPass.setCoefficients (BiquadCoefficients::lowPass (9000.0, 0.707, rate));
    circuit.dcBlocker.setPole (StereoDcBlocker::poleFor (rate));
    // The ramp advances once per oversampled sample, so a 48 kHz host at 4x gives 960 steps.
    circuit.pushRamp.setLength ((int) std::floor (0.005 * rate));

    reset();
}

void PedalOdx::reset()
{
    PedalBase::reset();

    circuit.reset();

    pushRampInitialised = false;
}

void PedalOdx::update (float drive, float tone, float newLevel, float bass, bool push)
{
    // The reset count matters because reset() puts the ramp at 0: with Push on and the knobs
    // unmoved, returning here would leave the presence peak out.
    if (updateCache.isUnchanged (getResetCount(), { drive, tone, newLevel, bass, push ? 1.0f : 0.0f }))
        return;

    const auto rate = getOversampledRate();
    const auto p = std::pow (clamp01 (drive), 1.7f);
    driveGain = 212.76596f * p + 3.1276596f;

    const auto feedback = std::clamp (feedbackCutoff (drive), 2000.0, 20000.0);
    const auto treble = BiquadCoefficients::highShelf (2700.0, 0.7, 16.0 * clamp01 (tone) - 8.0, rate);
    const auto bassPeak = BiquadCoefficients::peaking (100.0, 0.9, 48.0 * clamp01 (bass) - 24.0, rate);
    const auto pushShelf = BiquadCoefficients::lowShelf (540.0, 0.8, push ? 6.0 : 0.0, rate);
    const auto pushTarget = push ? 1.0f : 0.0f;

    circuit.feedbackLowPass.setCutoff (feedback, rate);
    circuit.trebleShelf.setCoefficients (treble);
    circuit.bassPeak.setCoefficients (bassPeak);
    circuit.pushShelf.setCoefficients (pushShelf);

    // The first update after a reset sets the presence peak without a ramp.
    if (pushRampInitialised)
        circuit.pushRamp.setTarget (pushTarget);
    else
        circuit.pushRamp.jumpTo (pushTarget);

    pushRampInitialised = true;

    // The level knob spans 10^-0.6 to 10^0.2, about -12 to +4 dB with unity at 0.75, so zero does
    // not mute. The divisor grows from about 1.03 to 3.01 with drive, holding back the added gain.
    setLevel (std::pow (10.0f, 0.8f * clamp01 (newLevel) - 0.6f) * (push ? 0.2039563f : 0.17358f)
              / (1.0f + 0.0093f * driveGain));
    setMix (1.0f);
}

// The circuit runs as passes over the chunk, split at the clipper, so that each pass carries only
// short recurrences and its samples overlap in the processor.
void PedalOdx::processOversampled (StereoSample* __restrict samples, int numSamples) noexcept
{
    auto& state = circuit;
    const StereoSample drive = driveGain;

    runDriveStageAndClip (samples, numSamples, state.inputSplit, state.feedbackLowPass, drive, state.clipper);

    // Local copies again: on the members, every sample's state would make a round trip through
    // memory.
    auto blocker = state.dcBlocker;
    auto clipperLowPass = state.clipperLowPass;
    auto bassPeak = state.bassPeak;
    auto trebleShelf = state.trebleShelf;
    auto pushShelf = state.pushShelf;
    auto pushPeak = state.pushPeak;
    auto pushRamp = state.pushRamp;
    auto outputLowPass = state.outputLowPass;
    for (int i = 0; i < numSamples; ++i)
    {
        const auto v = clipperLowPass.process (blocker.process (samples[i]));
        const auto shaped = pushShelf.process (trebleShelf.process (bassPeak.process (v)));
        // Runs even with Push off, so the filter's history is current when a fade begins.
        const auto presence = pushPeak.process (shaped);
        samples[i] = outputLowPass.process (shaped + (presence - shaped) * pushRamp.next());
    }
    state.dcBlocker = blocker;
    state.clipperLowPass = clipperLowPass;
    state.bassPeak = bassPeak;
    state.trebleShelf = trebleShelf;
    state.pushShelf = pushShelf;
    state.pushPeak = pushPeak;
    // Without this a fade would start again from the same point in every chunk.
    state.pushRamp = pushRamp;
    state.outputLowPass = outputLowPass;

    // Has to follow the write-back, which would otherwise overwrite the flushed members.
    state.flushTinyStates();
}
} // namespace morvak::dsp
