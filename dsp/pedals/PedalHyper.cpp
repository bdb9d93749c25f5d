#include "dsp/pedals/PedalHyper.h"

#include <algorithm>
#include <cmath>

namespace morvak::dsp
{
namespace
{
// Burn values below this leave the signal before the gain untouched.
constexpr float minimumBurn = 1.0e-4f;
} // namespace

PedalHyper::PedalHyper() = default;

PedalHyper::~PedalHyper() = default;

void PedalHyper::CircuitState::flushTinyStates()
{
    burnBandPass.flushTinyState();
    lowCut.flushTinyState();
    lowShelf.flushTinyState();
    highShelf.flushTinyState();
    burnDcBlocker.flushTinyState();
    inputDcBlocker.flushTinyState();
    outputDcBlocker.flushTinyState();
    toneLowPass.flushTinyState();
}

void PedalHyper::CircuitState::reset()
{
    burnBandPass.reset();
    lowCut.reset();
    lowShelf.reset();
    highShelf.reset();
    burnDcBlocker.reset();
    inputDcBlocker.reset();
    outputDcBlocker.reset();
    clipper.reset();
    toneLowPass.reset();
}

void PedalHyper::prepare (double hostSampleRate, int maxBlockSize)
{
    PedalBase::prepare (hostSampleRate, maxBlockSize, 3);
    const auto rate = getOversampledRate();
    const auto dcPole = StereoDcBlocker::poleFor (rate);

    circuit.burnBandPass.setCoefficients (BiquadCoefficients::bandPass (1700.0, 0.55, rate));
    circuit.toneLowPass.setCutoff (7000.0, rate);
    circuit.burnDcBlocker.setPole (dcPole);
    circuit.inputDcBlocker.setPole (dcPole);
    circuit.outputDcBlocker.setPole (dcPole);

    reset();
}

void PedalHyper::reset()
{
    PedalBase::reset();

    circuit.reset();
}

void PedalHyper::update (float fuzz, float tone, float newBurn, float newMix, bool newSquare)
{
    if (updateCache.isUnchanged (getResetCount(), { fuzz, tone, newBurn, newMix, newSquare ? 1.0f : 0.0f }))
        return;

    const auto rate = getOversampledRate();
    const auto f = clamp01 (fuzz);
    const auto t = clamp01 (tone);
    square = newSquare;
    burn = 0.75f * clamp01 (newBurn);
    gainNormal = 396.0f * std::pow (f, 2.2f) + 4.0f;
    gainSquare = 220.0f * std::pow (f, 1.9f) + 8.0f;

    // The Square bias falls from 0.16 at no fuzz to 0.01 from fuzz 0.85 on.
    const auto m = clamp01 (1.1764705f * f);
    bias = 0.16f - (0.45f - 0.3f * m) * m * m;

    const auto highShelf = BiquadCoefficients::highShelf (1600.0, 0.7, square ? 24.0 * t - 16.0 : 0.0, rate);
    const auto lowShelf = BiquadCoefficients::lowShelf (300.0, 0.7, square ? 3.0 - 6.0 * t : 0.0, rate);
    const auto lowCut = BiquadCoefficients::lowShelf (280.0, 0.6, square ? 0.0 : -10.0, rate);
    const auto toneCutoff = square ? 8500.0 : std::max (5.0, 2366.0 * std::pow (2.0, 7.72 * (t - 0.5)));

    circuit.highShelf.setCoefficients (highShelf);
    circuit.lowShelf.setCoefficients (lowShelf);
    circuit.lowCut.setCoefficients (lowCut);
    circuit.toneLowPass.setCutoff (toneCutoff, rate);

    setLevel (square ? 0.16484371f : 0.15333712f);
    setMix (clamp01 (newMix));
}

StereoSample PedalHyper::applyBurn (CircuitState& state, StereoSample v) const noexcept
{
    // A smooth full-wave rectifier: 0 at v = 0, about 2|v| above.
    const auto rectified = state.burnDcBlocker.process (2.0 * sqrt (v * v + 0.015 * 0.015) - 0.03);
    return (1.0 - 0.4 * burn) * v + 1.7 * burn * state.burnBandPass.process (rectified);
}

// The circuit runs as passes over the chunk, split at the clipper, so that each pass carries only
// short recurrences and its samples overlap in the processor.
void PedalHyper::processOversampled (StereoSample* __restrict samples, int numSamples) noexcept
{
    auto& state = circuit;
    const auto burning = burn > minimumBurn;

    if (square)
    {
        const StereoSample gain = gainSquare;
        const StereoSample clipperBias = bias;

        for (int i = 0; i < numSamples; ++i)
            samples[i] = gain * (burning ? applyBurn (state, samples[i]) : samples[i]) + clipperBias;
    }
    else
    {
        const StereoSample gain = gainNormal;

        // The input filters on local copies, which stay in registers (as the output's below).
        auto lowCut = state.lowCut;
        auto inputBlocker = state.inputDcBlocker;
        for (int i = 0; i < numSamples; ++i)
        {
            const auto v = inputBlocker.process (lowCut.process (samples[i]));
            samples[i] = gain * (burning ? applyBurn (state, v) : v);
        }
        state.lowCut = lowCut;
        state.inputDcBlocker = inputBlocker;
    }

    state.clipper.processRun (samples, numSamples);

    // The output filters on local copies, which stay in registers; on the members, every
    // sample's state would make a round trip through memory.
    auto blocker = state.outputDcBlocker;
    auto lowShelf = state.lowShelf;
    auto highShelf = state.highShelf;
    auto toneLowPass = state.toneLowPass;
    for (int i = 0; i < numSamples; ++i)
    {
        const auto clipped = blocker.process (samples[i]);
        samples[i] = toneLowPass.process (highShelf.process (lowShelf.process (clipped)));
    }
    state.outputDcBlocker = blocker;
    state.lowShelf = lowShelf;
    state.highShelf = highShelf;
    state.toneLowPass = toneLowPass;

    state.flushTinyStates();
}
} // namespace morvak::dsp
