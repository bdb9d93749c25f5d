/*
 * Runs the bands that are audibly away from 0 dB in series, scales the result by one compensation
 * gain and crossfades it with the dry signal. setBandGain and setCabinetCurve do the costly work
 * of designing filters and recomputing the compensation, and only when a value changes, so process
 * just reads the results. prepare has to come before the band gains, because it flattens the bands
 * and redesigns them for the new rate. The fade lets the equaliser switch on and off gradually,
 * and process keeps running after a switch-off until the fade has died away.
 */
#include "dsp/effects/ContourEq.h"

#include "dsp/blocks/GlideRun.h"
#include "dsp/effects/ContourWeighting.h"

#include <algorithm>
#include <cmath>
#include <complex>

#if defined(__x86_64__)
#include <emmintrin.h>
#endif

namespace morvak::dsp
{

namespace
{
// |H(e^jw)|^2 of one section, 1 where its denominator vanishes.
double powerResponse (const BiquadCoefficients& s, double w)
{
    // Evaluates the section on the unit circle, where z1 stands for a delay of one sample at w
    // radians per sample. std::norm is the squared magnitude, so the result is a power ratio and
    // needs no square root.
    const std::complex<double> z1 = std::polar (1.0, -w);
    const std::complex<double> z2 = z1 * z1;
    const auto numerator = s.b0 + s.b1 * z1 + s.b2 * z2;
    const auto denominator = 1.0 + s.a1 * z1 + s.a2 * z2;
    const double denominatorPower = std::norm (denominator);
    return denominatorPower > 1.0e-20 ? std::norm (numerator) / denominatorPower : 1.0;
}
} // namespace

// Gains set earlier are dropped: the bands go back to 0 dB and inactive, with a compensation of 1
// to match. The cabinet curve choice and the enabled switch are kept.
void ContourEq::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    for (int b = 0; b < bandCount; ++b)
        sections[static_cast<size_t> (b)].setCoefficients (
            BiquadCoefficients::peaking (bandFrequencies[static_cast<size_t> (b)], bandQ, 0.0, sampleRate));

    fade.setCoefficient (Smoother<float>::coefficientFor (0.008, sampleRate));
    bandGain.fill (0.0f);
    bandActive.fill (false);
    compensationGain = 1.0f;
    reset();
}

// Clears the filter memory but keeps gains and coefficients. With the fade at 0, an enabled
// equaliser starts from the dry signal and fades in.
void ContourEq::reset()
{
    for (auto& section : sections)
        section.reset();

    fade.setCurrent (0.0f);
}

// Must run after a change to the sections, the active flags or the curve, since it reads all
// three. With no active band each product stays 1, which makes the gain exactly 1.
void ContourEq::updateCompensation()
{
    std::array<double, ContourWeighting::pointCount> power {};
    const double rate = std::max (sampleRate, 1.0);

    for (int i = 0; i < ContourWeighting::pointCount; ++i)
    {
        const double w = 2.0 * 3.141592653589793 * ContourWeighting::frequency (i) / rate;
        double product = 1.0;
        // The bands run in series, so their power responses multiply. Inactive bands are skipped
        // here just as runSections skips them.
        for (int b = 0; b < bandCount; ++b)
            if (bandActive[static_cast<size_t> (b)])
                product *= powerResponse (sections[static_cast<size_t> (b)].getCoefficients(), w);
        power[static_cast<size_t> (i)] = product;
    }

    compensationGain = static_cast<float> (ContourWeighting::compensationGain (power, cabinetCurve));
}

void ContourEq::setCabinetCurve (bool throughCabinet)
{
    if (throughCabinet != cabinetCurve)
    {
        cabinetCurve = throughCabinet;
        updateCompensation();
    }
}

void ContourEq::setBandGain (int band, float gainDb)
{
    const auto index = static_cast<size_t> (band);
    const float gain = std::clamp (gainDb, -12.0f, 12.0f);
    // Compares with the last accepted gain, so small steps add up: from 0 dB, 0.004 and 0.008 are
    // ignored and 0.012 is taken.
    if (std::abs (gain - bandGain[index]) < 0.01f)
        return;

    bandGain[index] = gain;
    // A gain of 0.03 dB is stored and its filter designed, but the band stays inactive and is not
    // run.
    bandActive[index] = std::abs (gain) > 0.05f;
    const auto coefficients = BiquadCoefficients::peaking (bandFrequencies[index], bandQ, gain, sampleRate);
    sections[index].setCoefficients (coefficients);
    updateCompensation();
}

void ContourEq::process (juce::AudioBuffer<float>& buffer)
{
    const float fadeTarget = enabled ? 1.0f : 0.0f;
    if (!enabled && fade.getCurrent() <= 1.0e-5f)
        return;

    const int numChannels = std::min (buffer.getNumChannels(), 2);
    const int numSamples = buffer.getNumSamples();
    if (numChannels < 1)
        return;

    const bool anyActive = std::any_of (bandActive.begin(), bandActive.end(), [] (bool a) { return a; });

    // With every band flat the equaliser is the identity whatever the fade: keep the fade moving
    // and leave the samples bit for bit as they are.
    if (!anyActive)
    {
        for (int i = 0; i < numSamples; ++i)
            fade.step (fadeTarget);
        return;
    }

    if (numChannels == 2)
        runSections<true> (buffer.getWritePointer (0), buffer.getWritePointer (1), numSamples, fadeTarget);
    else
        runSections<false> (buffer.getWritePointer (0), nullptr, numSamples, fadeTarget);
}

// Expects at least one active band, as process handles the flat case itself.
template <bool stereo>
void ContourEq::runSections (float* left, float* right, int numSamples, float fadeTarget) noexcept
{
    // Packs the active band numbers in ascending order: with bands 2 and 5 active the list starts
    // 2, 5 and activeCount is 2, so the sample loops need no test per band.
    std::array<size_t, bandCount> active {};
    size_t activeCount = 0;
    for (size_t b = 0; b < bandActive.size(); ++b)
        if (bandActive[b])
            active[activeCount++] = b;

    GlideRun fadeGlide (fade, fadeTarget);

#if defined(__x86_64__)
    std::array<LaneBiquad::Registers, bandCount> lanes;
    for (size_t k = 0; k < activeCount; ++k)
        lanes[k] = LaneBiquad::Registers (sections[active[k]]);
    const __m128 compensation = _mm_set1_ps (compensationGain);

    for (int i = 0; i < numSamples; ++i)
    {
        const float fadeNow = fadeGlide.step();
        const __m128 dry =
            stereo ? _mm_unpacklo_ps (_mm_load_ss (left + i), _mm_load_ss (right + i)) : _mm_load_ss (left + i);
        __m128 x = dry;
        for (size_t k = 0; k < activeCount; ++k)
            x = lanes[k].process (x);

        const __m128 wet = _mm_mul_ps (x, compensation);
        // With a fade of 0.25, a dry sample of 0.8 and a wet one of 0.4 give 0.6 + 0.1 = 0.7. The
        // compensation is part of the wet side, so it fades together with the filters.
        const __m128 mixed =
            _mm_add_ps (_mm_mul_ps (_mm_set1_ps (1.0f - fadeNow), dry), _mm_mul_ps (_mm_set1_ps (fadeNow), wet));
        _mm_store_ss (left + i, mixed);
        if constexpr (stereo)
            _mm_store_ss (right + i, _mm_shuffle_ps (mixed, mixed, _MM_SHUFFLE (1, 1, 1, 1)));
    }

    // With the left channel alone only the first lane ran; the right keeps its states.
    for (size_t k = 0; k < activeCount; ++k)
        lanes[k].storeTo (sections[active[k]], !stereo);
#else
    for (int i = 0; i < numSamples; ++i)
    {
        // Stepped once per sample, outside the channel loop, so both channels share the same fade
        // value.
        const float fadeNow = fadeGlide.step();
        for (size_t c = 0; c < (stereo ? 2u : 1u); ++c)
        {
            float* samples = c == 0 ? left : right;
            const float x = samples[i];
            float y = x;
            for (size_t k = 0; k < activeCount; ++k)
                y = sections[active[k]].process (c, y);
            y *= compensationGain;
            samples[i] = (1.0f - fadeNow) * x + fadeNow * y;
        }
    }
#endif
}

} // namespace morvak::dsp
