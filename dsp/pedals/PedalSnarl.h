#pragma once

#include "dsp/blocks/AdaaHardClipper.h"
#include "dsp/blocks/AdaaTanhClipper.h"
#include "dsp/blocks/Biquad.h"
#include "dsp/blocks/DcBlocker.h"
#include "dsp/blocks/OnePoleLowPass.h"
#include "dsp/blocks/UpdateCache.h"
#include "dsp/pedals/PedalBase.h"

namespace morvak::dsp
{
// Distortion with two voicings: an op-amp gain stage into an asymmetric soft clipper with a tone
// blend, or (Orange) a hard clipper followed by a fixed mid scoop and a tilt equaliser. 8x.
class PedalSnarl : public PedalBase
{
public:
    PedalSnarl();
    ~PedalSnarl() override;

    void prepare (double hostSampleRate, int maxBlockSize);
    void reset() override;

    // Knob values 0..1 (clamped here); recomputes only when a value or the reset count changed.
    void update (float dist, float tone, float level, float mix, bool orange);

protected:
    void processOversampled (StereoSample* samples, int numSamples) noexcept override;

private:
    struct CircuitState
    {
        OnePoleLowPass inputSplit;      // LPa
        OnePoleLowPass feedbackLowPass; // LPb
        OnePoleLowPass toneLowPass;     // LPc
        OnePoleLowPass toneBright;      // LPd
        AdaaHardClipper hardClipper;
        AdaaTanhClipper softClipper { 0.608, 1.2156 };
        StereoDcBlocker clipperDcBlocker; // DC1
        StereoDcBlocker orangeDcBlocker;  // DC2
        StereoBiquad midScoop;
        StereoBiquad tiltLow;
        StereoBiquad tiltHigh;
        StereoBiquad outputLowPass;

        void reset();
        void flushTinyStates();
    };

    void processOrange (StereoSample* samples, int numSamples) noexcept;
    void processNormal (StereoSample* samples, int numSamples) noexcept;

    CircuitState circuit;
    UpdateCache<5> updateCache;
    float driveGain = 0.0f;
    float toneBlend = 0.5f;
    bool orange = false;
};
} // namespace morvak::dsp
