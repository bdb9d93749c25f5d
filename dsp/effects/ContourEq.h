#pragma once

#include "dsp/blocks/BiquadCoefficients.h"
#include "dsp/blocks/LaneBiquad.h"
#include "dsp/blocks/Smoother.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>

namespace morvak::dsp
{

// Ten-band graphic equaliser of peaking filters an octave apart, with a loudness compensation
// that keeps the weighted level of the equalised signal roughly where it was. The owner hands it
// the band gains and switches before each piece.
class ContourEq
{
public:
    static constexpr int bandCount = 10;
    static constexpr float bandQ = 1.4f;
    static constexpr std::array<float, bandCount> bandFrequencies { 31.25f,  62.5f,   125.0f,  250.0f,  500.0f,
                                                                    1000.0f, 2000.0f, 4000.0f, 8000.0f, 16000.0f };

    void prepare (double newSampleRate);
    void reset();
    void process (juce::AudioBuffer<float>& buffer);

    void setEnabled (bool shouldBeEnabled) noexcept { enabled = shouldBeEnabled; }

    // Whether the loudness compensation weighs the bands as heard through a cabinet.
    void setCabinetCurve (bool throughCabinet);

    // Gain of a band (0..9) in dB, clamped to -12..12; a change below 0.01 dB is ignored, and a
    // band within 0.05 dB of 0 is left out of the compensation.
    void setBandGain (int band, float gainDb);

    float getBandGain (int band) const noexcept { return bandGain[static_cast<size_t> (band)]; }
    bool isBandActive (int band) const noexcept { return bandActive[static_cast<size_t> (band)]; }
    bool usesCabinetCurve() const noexcept { return cabinetCurve; }
    float getCompensationGain() const noexcept { return compensationGain; }

    // The on/off fade, 0 (off) to 1 (fully on).
    float getFade() const noexcept { return fade.getCurrent(); }

private:
    void updateCompensation();
    // The active sections over a run of one channel (right null) or both, with the compensation
    // and the fade's mix of the dry and the equalised signal.
    template <bool stereo>
    void runSections (float* left, float* right, int numSamples, float fadeTarget) noexcept;

    double sampleRate = 48000.0;
    // Each band's peaking section, a lane per channel, so both channels run in one SSE register.
    std::array<LaneBiquad, bandCount> sections {};
    std::array<float, bandCount> bandGain {};
    std::array<bool, bandCount> bandActive {};
    float compensationGain = 1.0f;
    Smoother<float> fade;
    bool cabinetCurve = true;
    bool enabled = false;
};

} // namespace morvak::dsp
