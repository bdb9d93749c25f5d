/*
 * Distorts a stereo chunk in one of two voicings, each a filtered boost into two clippers in
 * series, with tone filters after them. update turns the knob values into drive gain, filter
 * coefficients, clipper shapes, level and mix, and processOversampled then runs the voicing that
 * crush selects. Both voicings share one circuit state. prepare has to come before update, because
 * the coefficients are computed from the oversampled rate it sets.
 */
#include "dsp/pedals/PedalChaos.h"

#include <algorithm>
#include <cmath>

namespace morvak::dsp
{
namespace
{
// Each first clipper's bias and its output at the bias, so that silence stays at zero.
constexpr float crushBias = 0.045f;
// Belongs to crushBias and to the shape update gives the first clipper: if either changes, this
// has to be worked out anew, or silence would send a constant into the first DC blocker.
constexpr float crushOffset = 0.044965904f;
constexpr float normalBias = 0.015f;
constexpr float normalOffset = 0.014998687f;
} // namespace

PedalChaos::PedalChaos() = default;

PedalChaos::~PedalChaos() = default;

// Runs after each chunk in both voicings. A decaying recursion can linger at tiny values, where
// denormal arithmetic is slow on many processors.
void PedalChaos::CircuitState::flushTinyStates()
{
    preHighPass.flushTinyState();
    preMid.flushTinyState();
    preLowPass.flushTinyState();
    toneBand1.flushTinyState();
    toneBand2.flushTinyState();
    toneBand3.flushTinyState();
    crushLowPeak.flushTinyState();
    crushPresence.flushTinyState();
    crushHighShelf.flushTinyState();
    outputLowPass.flushTinyState();
    firstDcBlocker.flushTinyState();
    secondDcBlocker.flushTinyState();
    envelope.flushTinyState();
}

void PedalChaos::CircuitState::reset()
{
    preHighPass.reset();
    preMid.reset();
    preLowPass.reset();
    toneBand1.reset();
    toneBand2.reset();
    toneBand3.reset();
    crushLowPeak.reset();
    crushPresence.reset();
    crushHighShelf.reset();
    outputLowPass.reset();
    firstClipper.reset();
    secondClipper.reset();
    firstDcBlocker.reset();
    secondDcBlocker.reset();
    envelope.reset();
}

void PedalChaos::prepare (double hostSampleRate, int maxBlockSize)
{
    // Has to come first, since getOversampledRate depends on what it stores. Order 2 means four
    // times at 48 kHz and twice at 96 kHz, so the circuit runs at 192 kHz in both cases.
    PedalBase::prepare (hostSampleRate, maxBlockSize, 2);
    const auto rate = getOversampledRate();
    const auto dcPole = StereoDcBlocker::poleFor (rate);

    circuit.outputLowPass.setCoefficients (BiquadCoefficients::lowPass (11000.0, 0.707, rate));
    circuit.firstDcBlocker.setPole (dcPole);
    circuit.secondDcBlocker.setPole (dcPole);
    // 2 ms attack, 45 ms release.
    circuit.envelope.setCoefficients (std::exp (-499.99997 / rate), std::exp (-22.222221 / rate));

    // This raises the reset count, which makes the next update recompute the knob-dependent
    // filters at the new rate.
    reset();
}

void PedalChaos::reset()
{
    // The base also puts the on/off fade at 0, so an enabled pedal fades in from the dry signal
    // after a reset.
    PedalBase::reset();

    circuit.reset();
}

void PedalChaos::update (float dist, float low, float high, float newLevel, float newMix, bool newCrush)
{
    // The key holds all six inputs and the reset count, so everything computed below, the rate
    // included, is covered by it.
    if (updateCache.isUnchanged (getResetCount(), { dist, low, high, newLevel, newMix, newCrush ? 1.0f : 0.0f }))
        return;

    const auto rate = getOversampledRate();
    const auto d = clamp01 (dist);
    const double l = clamp01 (low);
    const double h = clamp01 (high);
    crush = newCrush;

    // lowPeak, presence and highShelf are filled in only for crush; otherwise they go to their
    // filters as default-constructed, and processNormal does not run those filters.
    BiquadCoefficients preHighPass, preMid, preLowPass, band1, band2, band3, lowPeak, presence, highShelf,
        outputLowPass;
    float levelFactor;

    if (crush)
    {
        // Runs from 10 to 250. The exponent spreads out the low end: a dist of 0.5 gives about 84,
        // where a straight line would give 130.
        driveGain = 240.0f * std::pow (d, 1.7f) + 10.0f;
        preHighPass = BiquadCoefficients::highPass (106.0, 0.707, rate);
        preMid = BiquadCoefficients::peaking (1000.0, 1.1, 20.0, rate);
        preLowPass = BiquadCoefficients::lowPass (8500.0, 0.707, rate);
        lowPeak = BiquadCoefficients::peaking (105.0, 1.8, 6.5, rate);

        // +4.5 dB of presence up to High 0.45, easing to +1.5 dB at High 1.
        const auto e = std::clamp ((h - 0.45) * 1.8181818, 0.0, 1.0);
        // The subtracted cubic is 0.075 (3 e^2 - 2 e^3), flat at both ends, so the gain bends
        // without a corner. At High 0.725, e is 0.5 and the gain 3 dB.
        presence = BiquadCoefficients::peaking (4898.0, 1.1, 40.0 * (0.1125 - (0.225 - 0.15 * e) * e * e), rate);

        // Low moves two bands at the same centre, a narrow one from -16 to +16 dB and a wide one
        // from -5 to +11 dB; at 0.5 they stand at 0 and +3 dB.
        band1 = BiquadCoefficients::peaking (300.0, 3.1, 32.0 * l - 16.0, rate);
        band2 = BiquadCoefficients::peaking (300.0, 0.7, 16.0 * l - 5.0, rate);
        band3 = BiquadCoefficients::peaking (1600.0, 0.7, 12.0 * h - 3.0, rate);
        highShelf = BiquadCoefficients::highShelf (5200.0, 0.55, 13.2 * h - 6.6, rate);
        outputLowPass = BiquadCoefficients::lowPass (std::max (10.0, 7500.0 + 3000.0 * h), 0.707, rate);
        levelFactor = 0.33648f;
    }
    else
    {
        // Runs from 6 to 186, with about 48 at a dist of 0.5.
        driveGain = 180.0f * std::pow (d, 2.1f) + 6.0f;
        preHighPass = BiquadCoefficients::highPass (40.0, 0.707, rate);
        preMid = BiquadCoefficients::peaking (1000.0, 0.8, 6.0, rate);
        preLowPass = BiquadCoefficients::lowPass (9000.0, 0.707, rate);
        band1 = BiquadCoefficients::peaking (86.8, 1.1, 30.0 * l - 15.0, rate);
        // High moves this band and the next by the same amount, and their centres are close enough
        // that the gains overlap and add up. At 0.5 both are flat.
        band2 = BiquadCoefficients::peaking (958.5, 2.2, 30.0 * h - 15.0, rate);
        band3 = BiquadCoefficients::peaking (1278.6, 2.2, 30.0 * h - 15.0, rate);
        outputLowPass = BiquadCoefficients::lowPass (11000.0, 0.707, rate);
        levelFactor = 0.13572f;
    }

    circuit.preHighPass.setCoefficients (preHighPass);
    circuit.preMid.setCoefficients (preMid);
    circuit.preLowPass.setCoefficients (preLowPass);
    circuit.toneBand1.setCoefficients (band1);
    circuit.toneBand2.setCoefficients (band2);
    circuit.toneBand3.setCoefficients (band3);
    circuit.crushLowPeak.setCoefficients (lowPeak);
    circuit.crushPresence.setCoefficients (presence);
    circuit.crushHighShelf.setCoefficients (highShelf);
    circuit.outputLowPass.setCoefficients (outputLowPass);

    if (crush)
    {
        circuit.firstClipper.setShape (1.06, 0.967);
        circuit.secondClipper.setShape (1.12, 0.934);
    }
    else
    {
        circuit.firstClipper.setShape (1.08, 0.956);
        circuit.secondClipper.setShape (1.04, 0.978);
    }

    // The knob is even in decibels: its factor goes from 10^-0.685, about 0.21, to 10^0.115, about
    // 1.30, a span of 16 dB, and levelFactor then scales it for the voicing. The base class glides
    // to this target and to the mix.
    setLevel (levelFactor * std::pow (10.0f, 0.8f * clamp01 (newLevel) - 0.685f));
    setMix (clamp01 (newMix));
}

void PedalChaos::processOversampled (StereoSample* __restrict samples, int numSamples) noexcept
{
    if (crush)
        processCrush (samples, numSamples);
    else
        processNormal (samples, numSamples);

    circuit.flushTinyStates();
}

// Both voicings run as passes over the chunk, split at the clippers, so that each pass carries
// only short recurrences and its samples overlap in the processor.
void PedalChaos::processCrush (StereoSample* __restrict samples, int numSamples) noexcept
{
    auto& state = circuit;
    preClip (samples, numSamples, 0.45, crushBias);

    state.firstClipper.processRun (samples, numSamples);

    // Taking the offset off first means silence enters the blocker at 0. The blocker then removes
    // the shifting DC that a biased clipper makes from a loud signal, before the gain of 2.4 into
    // the second clipper.
    for (int i = 0; i < numSamples; ++i)
        samples[i] = 2.4 * state.firstDcBlocker.process (samples[i] - crushOffset);

    state.secondClipper.processRun (samples, numSamples);

    for (int i = 0; i < numSamples; ++i)
    {
        // Louder passages are pressed down after the second clipper.
        const auto second = samples[i];
        const auto envelope = state.envelope.process (abs (second));
        // The divisor is 1 at silence, which leaves quiet passages alone; an envelope of 1 gives a
        // gain of 1 / 1.55, about 0.65.
        auto q = state.secondDcBlocker.process (second / (1.0 + 0.55 * envelope));
        q = state.crushPresence.process (state.crushLowPeak.process (q));
        q = state.toneBand3.process (state.toneBand2.process (state.toneBand1.process (q)));
        samples[i] = state.outputLowPass.process (state.crushHighShelf.process (q));
    }
}

void PedalChaos::processNormal (StereoSample* __restrict samples, int numSamples) noexcept
{
    auto& state = circuit;
    preClip (samples, numSamples, 0.5, normalBias);

    state.firstClipper.processRun (samples, numSamples);

    // Each pass runs its filters on local copies, which stay in registers; on the members, every
    // sample's state would make a round trip through memory.
    {
        auto blocker = state.firstDcBlocker;
        for (int i = 0; i < numSamples; ++i)
        {
            const auto first = blocker.process (samples[i] - normalOffset);
            // A smooth dead zone of 0.055 that keeps the sign and passes 0 at 0.
            auto m = abs (first) - 0.055;
            // Half of sqrt (m * m + c) + m is a rounded form of max (m, 0), so the edge of the
            // dead zone has no corner.
            m = (sqrt (m * m + 0.0009150625) + m) * 0.5;
            // At first = 0, m starts as -0.055, the root is about 0.06277 and the line above gives
            // 0.00388496. Subtracting that makes both signs meet at 0, so this constant has to
            // follow any change to the other two.
            m = select (lessThan (0.0, first), m - 0.00388496, 0.00388496 - m);
            // The direct share keeps quiet signals from vanishing in the dead zone: the slope is
            // about 0.37 around 0 and nears 2.47 for large samples.
            samples[i] = 2.242 * m + 0.228 * first;
        }
        // The copy has to be written back, or the next chunk would start from an old state and the
        // signal would jump at the boundary.
        state.firstDcBlocker = blocker;
    }

    state.secondClipper.processRun (samples, numSamples);

    auto blocker = state.secondDcBlocker;
    auto toneBand1 = state.toneBand1;
    auto toneBand2 = state.toneBand2;
    auto toneBand3 = state.toneBand3;
    auto outputLowPass = state.outputLowPass;
    for (int i = 0; i < numSamples; ++i)
    {
        const auto q = blocker.process (samples[i]);
        samples[i] = outputLowPass.process (toneBand3.process (toneBand2.process (toneBand1.process (q))));
    }
    state.secondDcBlocker = blocker;
    state.toneBand1 = toneBand1;
    state.toneBand2 = toneBand2;
    state.toneBand3 = toneBand3;
    state.outputLowPass = outputLowPass;
}

void PedalChaos::preClip (StereoSample* __restrict samples, int numSamples, double scale, double bias) noexcept
{
    auto& state = circuit;
    const StereoSample drive = driveGain;
    const StereoSample scaled = scale;
    const StereoSample biased = bias;

    for (int i = 0; i < numSamples; ++i)
    {
        const auto e = drive * state.preLowPass.process (state.preMid.process (state.preHighPass.process (samples[i])));
        // The bias is added after the drive, so dist does not change it and a silent input reaches
        // the clipper as exactly the bias. With the scales passed in, the total gain is 4.5 to
        // 112.5 for crush and 3 to 93 for normal.
        samples[i] = scaled * e + biased;
    }
}
} // namespace morvak::dsp
