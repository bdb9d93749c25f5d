#pragma once

#include "dsp/blocks/AdaaTanhClipper.h"
#include "dsp/blocks/Biquad.h"
#include "dsp/blocks/DcBlocker.h"
#include "dsp/blocks/LinearRamp.h"
#include "dsp/blocks/OnePoleLowPass.h"
#include "dsp/blocks/UpdateCache.h"
#include "dsp/pedals/PedalBase.h"

namespace morvak::dsp
{
// Overdrive with a wide drive range, a bass control at 100 Hz, a treble shelf and a Push switch
// that adds low-mid weight and a presence peak (the peak fades in and out over 5 ms). Always
// fully wet. 4x.
class PedalOdx : public PedalBase
{
public:
    PedalOdx();
    ~PedalOdx() override;

    void prepare (double hostSampleRate, int maxBlockSize);
    void reset() override;

    // Knob values 0..1 (clamped here); recomputes only when a value or the reset count changed.
    void update (float drive, float tone, float level, float bass, bool push);

    // The corner of the feedback capacitor for a drive value (0..1), before it is limited to
    // 2..20 kHz: 51 pF across 10 kOhm plus the 1 MOhm drive pot on its 1.7 power taper.
    static double feedbackCutoff (float drive) noexcept;

protected:
    void processOversampled (StereoSample* samples, int numSamples) noexcept override;

private:
    struct CircuitState
    {
        OnePoleLowPass inputSplit;      // LPa
        OnePoleLowPass feedbackLowPass; // LPb
        OnePoleLowPass clipperLowPass;  // LPc
        AdaaTanhClipper clipper { 0.608, 1.2156 };
        StereoDcBlocker dcBlocker;
        StereoBiquad bassPeak;
        StereoBiquad trebleShelf;
        StereoBiquad pushShelf;
        StereoBiquad pushPeak;
        StereoBiquad outputLowPass;
        LinearRamp pushRamp;

        void reset();
        void flushTinyStates();
    };

    CircuitState circuit;
    UpdateCache<5> updateCache;
    float driveGain = 0.0f;
    bool pushRampInitialised = false;
};
} // namespace morvak::dsp
