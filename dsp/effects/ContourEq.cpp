#include "dsp/effects/ContourEq.h"

#include "dsp/effects/ContourWeighting.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace morvak::dsp
{

namespace
{
// |H(e^jw)|^2 of one section, 1 where its denominator vanishes.
double powerResponse (const BiquadCoefficients& s, double w)
{
    const std::complex<double> z1 = std::polar (1.0, -w);
    const std::complex<double> z2 = z1 * z1;
    const auto numerator = s.b0 + s.b1 * z1 + s.b2 * z2;
    const auto denominator = 1.0 + s.a1 * z1 + s.a2 * z2;
    const double denominatorPower = std::norm (denominator);
    return denominatorPower > 1.0e-20 ? std::norm (numerator) / denominatorPower : 1.0;
}
} // namespace

void ContourEq::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    for (auto& channel : sections)
        for (int b = 0; b < bandCount; ++b)
        {
            auto& section = channel[static_cast<size_t> (b)];
            section.setCoefficients (
                BiquadCoefficients::peaking (bandFrequencies[static_cast<size_t> (b)], bandQ, 0.0, sampleRate));
            section.reset();
        }

    fade.setCoefficient (Smoother<float>::coefficientFor (0.008, sampleRate));
    bandGain.fill (0.0f);
    bandActive.fill (false);
    compensationGain = 1.0f;
    reset();
}

void ContourEq::reset()
{
    for (auto& channel : sections)
        for (auto& section : channel)
            section.reset();

    fade.setCurrent (0.0f);
}

void ContourEq::updateCompensation()
{
    std::array<double, ContourWeighting::pointCount> power {};
    const double rate = std::max (sampleRate, 1.0);

    for (int i = 0; i < ContourWeighting::pointCount; ++i)
    {
        const double w = 2.0 * 3.141592653589793 * ContourWeighting::frequency (i) / rate;
        double product = 1.0;
        for (int b = 0; b < bandCount; ++b)
            if (bandActive[static_cast<size_t> (b)])
                product *= powerResponse (sections[0][static_cast<size_t> (b)].getCoefficients(), w);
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
    if (std::abs (gain - bandGain[index]) < 0.01f)
        return;

    bandGain[index] = gain;
    bandActive[index] = std::abs (gain) > 0.05f;
    const auto coefficients = BiquadCoefficients::peaking (bandFrequencies[index], bandQ, gain, sampleRate);
    for (auto& channel : sections)
        channel[index].setCoefficients (coefficients);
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

    std::array<float*, 2> channels { buffer.getWritePointer (0),
                                     numChannels == 2 ? buffer.getWritePointer (1) : nullptr };

    for (int i = 0; i < numSamples; ++i)
    {
        const float fadeNow = fade.step (fadeTarget);

        for (int c = 0; c < numChannels; ++c)
        {
            float* samples = channels[static_cast<size_t> (c)];
            const float x = samples[i];
            float y = x;
            auto& channelSections = sections[static_cast<size_t> (c)];
            for (int b = 0; b < bandCount; ++b)
                if (bandActive[static_cast<size_t> (b)])
                    y = channelSections[static_cast<size_t> (b)].process (y);
            y *= compensationGain;
            samples[i] = (1.0f - fadeNow) * x + fadeNow * y;
        }
    }
}

} // namespace morvak::dsp
