/*
 * Runs a fuzz chain in place over oversampled chunks and maps its knobs to gains. prepare sets the
 * fixed cutoffs and DC poles for the rate, while the tone stack gets its coefficients only from
 * updateFilter, which therefore has to be called after each prepare. sustainGain and crunch are
 * plain members read per chunk, so a change takes effect at a chunk boundary, with no glide in
 * this code. The filter and clipper states in circuit link one chunk to the next until reset
 * clears them.
 */
#include "dsp/pedals/PedalSwole.h"

#include <algorithm>
#include <cmath>

namespace morvak::dsp
{
namespace
{
// Output gain per voicing, indexed by 2 x crunch + scoop.
constexpr float loudnessTable[] = { 0.13735f, 0.31953f, 0.11224f, 0.2278f };
} // namespace

PedalSwole::PedalSwole() = default;

PedalSwole::~PedalSwole() = default;

// Called at the end of each chunk, to keep fading filter states out of the slow denormal range.
// The three clippers are not flushed, only reset.
void PedalSwole::CircuitState::flushTinyStates()
{
    inputCoupling.flushTinyState();
    firstCoupling.flushTinyState();
    secondCoupling.flushTinyState();
    firstLowPass.flushTinyState();
    secondLowPass.flushTinyState();
    outputLowPass.flushTinyState();
    firstDcBlocker.flushTinyState();
    secondDcBlocker.flushTinyState();
    outputDcBlocker.flushTinyState();
    toneStack.flushTinyState();
}

void PedalSwole::CircuitState::reset()
{
    inputCoupling.reset();
    firstCoupling.reset();
    secondCoupling.reset();
    firstLowPass.reset();
    secondLowPass.reset();
    outputLowPass.reset();
    preClipper.reset();
    firstClipper.reset();
    secondClipper.reset();
    firstDcBlocker.reset();
    secondDcBlocker.reset();
    outputDcBlocker.reset();
    toneStack.reset();
}

// Maps the knob to -44 dB to 0 dB, so it attenuates at most settings and never boosts: 0 gives
// about 0.0063, 0.5 about 0.079 and 1 exactly 1. The boost comes from the fixed stage gains.
float PedalSwole::sustainGainFor (float sustain) noexcept
{
    return std::pow (10.0f, 2.2f * clamp01 (sustain) - 2.2f);
}

// The knob spans -12 dB to +4 dB, with 0 dB at 0.75, on top of a gain for the voicing. Crunch
// without scoop picks entry 2, so a loudness of 0.75 returns 0.11224. As both switches enter the
// result, the level has to be worked out again when either one changes.
float PedalSwole::levelFor (float loudness, bool withCrunch, bool withScoop) noexcept
{
    return std::pow (10.0f, 0.8f * clamp01 (loudness) - 0.6f)
           * loudnessTable[(withCrunch ? 2 : 0) + (withScoop ? 1 : 0)];
}

void PedalSwole::prepare (double hostSampleRate, int maxBlockSize)
{
    PedalBase::prepare (hostSampleRate, maxBlockSize, 3);
    const auto rate = getOversampledRate();
    const auto dcPole = StereoDcBlocker::poleFor (rate);

    circuit.inputCoupling.setCutoff (30.0, rate);
    circuit.firstCoupling.setCutoff (35.0, rate);
    circuit.secondCoupling.setCutoff (35.0, rate);
    circuit.firstLowPass.setCutoff (5200.0, rate);
    circuit.secondLowPass.setCutoff (5200.0, rate);
    circuit.outputLowPass.setCutoff (9000.0, rate);
    circuit.firstDcBlocker.setPole (dcPole);
    circuit.secondDcBlocker.setPole (dcPole);
    circuit.outputDcBlocker.setPole (dcPole);

    // clamp01 cannot yield -1, so the next updateFilter finds a difference and rebuilds the tone
    // stack for the new rate. reset leaves these two alone, so after a plain reset an unchanged
    // filter value still returns early.
    lastFilter = -1.0f;
    lastScoop = -1.0f;
    reset();
}

void PedalSwole::reset()
{
    PedalBase::reset();
    circuit.reset();
}

void PedalSwole::updateFilter (float filter, bool scoop)
{
    const auto x = clamp01 (filter);
    const auto scoopValue = scoop ? 1.0f : 0.0f;

    // Exact comparison is enough, as the stored values are earlier results of the same clamp.
    // Inputs of 1.0 and 1.2 count as equal.
    if (x == lastFilter && scoopValue == lastScoop)
        return;

    lastFilter = x;
    lastScoop = scoopValue;

    // The passive tone stack as an analogue second-order transfer function of its parts; the
    // Scoop switch removes the 56 kOhm path (b = 0). The 100 kOhm filter pot is split in two
    // legs that never fall below 100 Ohm.
    const double b = scoop ? 0.0 : 1.0 / 56000.0;
    // The legs move in opposite directions: x = 0.5 gives 50 kOhm each, while x = 0 gives 100 Ohm
    // and 100 kOhm.
    const double c = std::max (100000.0 * x, 100.0);
    const double d = std::max (100000.0 * (1.0 - x), 100.0);
    const double g = b * 0.001833 + b * 7.26e-5;
    const double h = b * 2.8314;
    const double f = b * 0.001833 * 22000.0;

    // n0 to n2 and d0 to d2 multiply the rising powers of s in the numerator and denominator. At
    // DC the gain is n0 / d0: with Scoop on and x = 0.5 that is 7.2e9 / 22.508e9, about 0.32.
    const double n0 = (((c + 39000.0) * b + 1.0) * d + c * b * 22000.0) * 100000.0 + b * 8.58e13 + 2.2e9;
    const double n1 = ((g * c + h) * d + f * c) * 100000.0 + 7.26 * (c + d) + 283140.0;
    const double n2 = (d * b + 1.0) * c * 0.01330758;
    const double d0 =
        (100000.0 * b * c + 3.9e9 * b + 139000.0) * d + 8.58e13 * b + (2.2e9 * b + 122000.0) * c + d * c + 6.958e9;
    const double d1 = ((100000.0 * g + 0.001833 + 7.26e-5) * c + 193.3914 + 100000.0 * h) * d
                      + (100000.0 * f + 230.886) * c + 4315740.0;
    const double d2 = (0.01330758 * b * c + 0.01330758) * d + 0.01330758 * c + 1.330758e-7 * d * c;

    // Bilinear transform without prewarping.
    const double k = 2.0 * getOversampledRate();
    const double kk = k * k;
    // Each term is positive, because both legs are at least 100 Ohm, so the divisions below cannot
    // meet zero. Dividing by u scales the leading denominator coefficient to 1, which the biquad
    // takes for granted.
    const double u = d2 * kk + d1 * k + d0;

    BiquadCoefficients coefficients;
    coefficients.b0 = (n2 * kk + n1 * k + n0) / u;
    coefficients.b1 = (2.0 * n0 - 2.0 * n2 * kk) / u;
    coefficients.b2 = (n2 * kk - n1 * k + n0) / u;
    coefficients.a1 = (2.0 * d0 - 2.0 * d2 * kk) / u;
    coefficients.a2 = (d2 * kk - d1 * k + d0) / u;

    circuit.toneStack.setCoefficients (coefficients);
}

// The circuit runs as passes over the chunk, split at the clippers: each pass then carries only
// short recurrences, and the processor overlaps its samples instead of waiting on one long chain.
// Each clipper takes its antiderivatives within the pass before it, while that pass's recurrences
// keep the processor waiting.
void PedalSwole::processOversampled (StereoSample* __restrict samples, int numSamples) noexcept
{
    auto& state = circuit;
    const StereoSample stageGain = crunch ? 25.0 : 8.0;
    const StereoSample sustain = sustainGain;

    // Input minus its low-pass is a first-order high-pass, here at 30 Hz; the later stages use the
    // same form at 35 Hz.
    const auto coupleInput = [] (StereoSample x, OnePoleLowPass& coupling) { return 6.0 * (x - coupling.process (x)); };
    const auto firstStage = [stageGain, sustain] (StereoSample x, OnePoleLowPass& coupling)
    {
        const auto w = x * sustain;
        return stageGain * (w - coupling.process (w));
    };

    if (crunch)
    {
        // The pre-clipper sees a gain of 3 x 6 = 18 whatever the sustain, which only acts after
        // it. This pass must finish first, as the next one reads the clipped samples it leaves
        // behind.
        state.preClipper.processRunAfter ([coupleInput] (StereoSample x, OnePoleLowPass& coupling)
                                          { return 3.0 * coupleInput (x, coupling); },
                                          samples,
                                          numSamples,
                                          state.inputCoupling);
        state.firstClipper.processRunAfter (firstStage, samples, numSamples, state.firstCoupling);
    }
    else
    {
        // With no clipper between them, both couplings fit in one pass. At full sustain the gain
        // into the clipper is 6 x 8 = 48.
        state.firstClipper.processRunAfter (
            [coupleInput, firstStage] (StereoSample x, OnePoleLowPass& inputCoupling, OnePoleLowPass& firstCoupling)
            { return firstStage (coupleInput (x, inputCoupling), firstCoupling); },
            samples,
            numSamples,
            state.inputCoupling,
            state.firstCoupling);
    }

    state.secondClipper.processRunAfter (
        [stageGain] (StereoSample x, OnePoleLowPass& lowPass, StereoDcBlocker& blocker, OnePoleLowPass& coupling)
        {
            // The low-pass softens the harmonics of the first clipper, and the blocker takes out
            // its offset before the signal is amplified again.
            const auto e = blocker.process (lowPass.process (x));
            return stageGain * (e - coupling.process (e));
        },
        samples,
        numSamples,
        state.firstLowPass,
        state.firstDcBlocker,
        state.secondCoupling);

    // The last pass runs its filters on local copies, which stay in registers; on the members,
    // every sample's state would make a round trip through memory.
    {
        auto lowPass = state.secondLowPass;
        auto blocker = state.secondDcBlocker;
        auto toneStack = state.toneStack;
        auto outputBlocker = state.outputDcBlocker;
        auto outputLowPass = state.outputLowPass;
        for (int i = 0; i < numSamples; ++i)
        {
            const auto t = blocker.process (lowPass.process (samples[i]));
            // The factor of 3 makes up for the loss in the passive stack: the DC gain of 0.32 in
            // the example above becomes about 0.96.
            samples[i] = outputLowPass.process (outputBlocker.process (3.0 * toneStack.process (t)));
        }
        state.secondLowPass = lowPass;
        state.secondDcBlocker = blocker;
        state.toneStack = toneStack;
        state.outputDcBlocker = outputBlocker;
        state.outputLowPass = outputLowPass;
    }

    state.flushTinyStates();
}
} // namespace morvak::dsp
