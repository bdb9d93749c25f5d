#include "dsp/pedals/PedalScream.h"

#include <algorithm>
#include <cmath>

namespace morvak::dsp
{
namespace
{
constexpr double focusFrequency = 1150.0;

// The clipper's bias, and its output at the bias, so that silence stays at zero.
constexpr float clipperBias = 0.03f;
constexpr float clipperOffset = 0.029989893f;
} // namespace

PedalScream::PedalScream() : PedalScream (1.0f) {}

PedalScream::PedalScream (float boost) : outputBoost (boost) {}

PedalScream::~PedalScream() = default;

void PedalScream::CircuitState::flushTinyStates()
{
    inputSplit.flushTinyState();
    feedbackLowPass.flushTinyState();
    toneLowPass.flushTinyState();
    toneBright.flushTinyState();
    outputLowPass.flushTinyState();
    focusBandPass.flushTinyState();
    focusPeak.flushTinyState();
    dcBlocker.flushTinyState();
}

void PedalScream::CircuitState::reset()
{
    inputSplit.reset();
    feedbackLowPass.reset();
    toneLowPass.reset();
    toneBright.reset();
    outputLowPass.reset();
    focusBandPass.reset();
    focusPeak.reset();
    clipper.reset();
    dcBlocker.reset();
}

void PedalScream::prepare (double hostSampleRate, int maxBlockSize)
{
    PedalBase::prepare (hostSampleRate, maxBlockSize, 2);
    const auto rate = getOversampledRate();

    circuit.outputLowPass.setCutoff (6200.0, rate);
    circuit.focusBandPass.setCoefficients (BiquadCoefficients::bandPass (focusFrequency, 1.8, rate));
    circuit.focusPeak.setCoefficients (BiquadCoefficients::peaking (focusFrequency, 1.2, 0.0, rate));
    circuit.feedbackLowPass.setCutoff (3200.0, rate);
    circuit.dcBlocker.setPole (StereoDcBlocker::poleFor (rate));

    reset();
}

void PedalScream::reset()
{
    PedalBase::reset();
    circuit.reset();
}

void PedalScream::update (float drive, float newTone, float newLevel, float newMix, bool newFocus)
{
    if (updateCache.isUnchanged (getResetCount(), { drive, newTone, newLevel, newMix, newFocus ? 1.0f : 0.0f }))
        return;

    const auto rate = getOversampledRate();
    const auto d = clamp01 (drive);
    focus = newFocus;
    driveGain = 106.38298f * d + 11.851064f;
    focusAmount = focus ? 2.2f : 0.0f;
    toneAmount = clamp01 (newTone);

    // The feedback capacitor of 51 pF across 51 kOhm plus the 500 kOhm drive pot.
    const auto feedbackCutoff = std::clamp (1.9607843e10 / (3141592.8 * d + 320442.47), 2000.0, 20000.0);
    const auto focusPeak = BiquadCoefficients::peaking (focusFrequency, 1.2, focus ? 3.5 : 0.0, rate);

    circuit.inputSplit.setCutoff (focus ? 900.0 : 720.0, rate);
    circuit.focusPeak.setCoefficients (focusPeak);
    circuit.feedbackLowPass.setCutoff (feedbackCutoff, rate);
    circuit.toneLowPass.setCutoff (723.0, rate);
    circuit.toneBright.setCutoff (std::max (5.0, 700.0 + 2500.0 * toneAmount), rate);

    const auto voicingGain = focus ? 0.29188f : 0.31062f;
    setLevel (std::pow (10.0f, 0.8f * clamp01 (newLevel) - 0.6f) * voicingGain / (1.0f + 0.006f * driveGain)
              * outputBoost);
    setMix (clamp01 (newMix));
}

// The circuit runs as passes over the chunk, split at the clipper, so that each pass carries only
// short recurrences and its samples overlap in the processor.
void PedalScream::processOversampled (StereoSample* __restrict samples, int numSamples) noexcept
{
    auto& state = circuit;
    const StereoSample drive = driveGain;
    const StereoSample focusPush = focusAmount;
    const StereoSample tone = toneAmount;

    // The clipper takes its antiderivatives while these recurrences keep the processor waiting.
    const auto pushFocus = focusAmount > 0.0f;
    state.clipper.processRunAfter (
        [drive, focusPush, pushFocus] (
            StereoSample x, OnePoleLowPass& split, StereoBiquad& focusBandPass, OnePoleLowPass& feedbackLowPass)
        {
            auto highPassed = x - split.process (x);

            if (pushFocus)
                highPassed += focusPush * focusBandPass.process (x);

            return feedbackLowPass.process (x + drive * highPassed) + clipperBias;
        },
        samples,
        numSamples,
        state.inputSplit,
        state.focusBandPass,
        state.feedbackLowPass);

    // Each pass runs its filters on local copies, which stay in registers; on the members, every
    // sample's state would make a round trip through memory.
    auto blocker = state.dcBlocker;
    auto toneLowPass = state.toneLowPass;
    auto toneBright = state.toneBright;
    auto focusPeak = state.focusPeak;
    auto outputLowPass = state.outputLowPass;
    for (int i = 0; i < numSamples; ++i)
    {
        const auto v = blocker.process (samples[i] - clipperOffset);
        const auto dark = toneLowPass.process (v);
        auto shaped = ((v - toneBright.process (v)) * 0.9 + 0.35 * v - dark) * tone + dark;

        if (focus)
            shaped = focusPeak.process (shaped);

        samples[i] = outputLowPass.process (shaped);
    }
    state.dcBlocker = blocker;
    state.toneLowPass = toneLowPass;
    state.toneBright = toneBright;
    state.focusPeak = focusPeak;
    state.outputLowPass = outputLowPass;

    state.flushTinyStates();
}
} // namespace morvak::dsp
