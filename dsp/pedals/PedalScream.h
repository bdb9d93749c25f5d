#pragma once

#include "dsp/blocks/AdaaTanhClipper.h"
#include "dsp/blocks/Biquad.h"
#include "dsp/blocks/DcBlocker.h"
#include "dsp/blocks/OnePoleLowPass.h"
#include "dsp/blocks/UpdateCache.h"
#include "dsp/pedals/PedalBase.h"

namespace morvak::dsp
{
// Op-amp overdrive: the high-passed guitar signal amplified by the drive and low-passed by the
// feedback capacitor, clipped by an asymmetric diode pair, then shaped by the tone network. The
// Focus switch adds a band-passed 1.15 kHz push before the gain and a peak after the tone. 4x.
class PedalScream : public PedalBase
{
public:
    PedalScream();
    ~PedalScream() override;

    void prepare (double hostSampleRate, int maxBlockSize);
    void reset() override;

    // Knob values 0..1 (clamped here); recomputes only when a value or the reset count changed.
    void update (float drive, float tone, float level, float mix, bool focus);

protected:
    // A circuit variant whose output gain is this factor above Scream's, applied inside every
    // recomputation so it can never accumulate.
    explicit PedalScream (float outputBoost);

    void processOversampled (StereoSample* samples, int numSamples) noexcept override;

private:
    struct CircuitState
    {
        OnePoleLowPass inputSplit;      // LPa: its complement is the gain path's high-pass
        OnePoleLowPass feedbackLowPass; // LPb: the capacitor across the drive pot
        OnePoleLowPass toneLowPass;     // LPc, 723 Hz
        OnePoleLowPass toneBright;      // LPd, moved by the tone knob
        OnePoleLowPass outputLowPass;   // LPe, 6.2 kHz
        StereoBiquad focusBandPass;
        StereoBiquad focusPeak;
        AdaaTanhClipper clipper { 1.06, 0.967 };
        StereoDcBlocker dcBlocker;

        void reset();
        void flushTinyStates();
    };

    CircuitState circuit;
    UpdateCache<5> updateCache;
    float outputBoost = 1.0f;
    float driveGain = 0.0f;
    float toneAmount = 0.5f;
    float focusAmount = 0.0f;
    bool focus = false;
};
} // namespace morvak::dsp
