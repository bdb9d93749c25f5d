#pragma once

#include "dsp/effects/BiquadSection.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>

namespace morvak::dsp
{

// Ten-band graphic equaliser of peaking filters an octave apart, with a loudness compensation
// that keeps the weighted level of the equalised signal roughly where it was. The owner designs
// the band sections (computePeakingCoeffs with bandQ), marks the bands active and calls
// updateCompensation after each change.
class ContourEq
{
public:
    static constexpr int bandCount = 10;
    static constexpr float bandQ = 1.4f;
    static constexpr std::array<float, bandCount> bandFrequencies {
        31.25f, 62.5f, 125.0f, 250.0f, 500.0f, 1000.0f, 2000.0f, 4000.0f, 8000.0f, 16000.0f
    };

    void prepare(double newSampleRate);
    void reset();
    void updateCompensation();
    void process(juce::AudioBuffer<float>& buffer);

    double sampleRate = 48000.0;
    std::array<std::array<BiquadSection, bandCount>, 2> sections {};
    std::array<float, bandCount> bandGain {};
    std::array<bool, bandCount> bandActive {};
    float compensationGain = 1.0f;
    float fadeCoefficient = 0.0f;
    float fadeCurrent = 0.0f;
    bool cabinetCurve = true;
    bool enabled = false;
};

} // namespace morvak::dsp
