#pragma once

#include "dsp/blocks/AdaaTanhClipper.h"
#include "dsp/blocks/Biquad.h"
#include "dsp/blocks/DcBlocker.h"
#include "dsp/blocks/EnvelopeFollower.h"
#include "dsp/blocks/UpdateCache.h"
#include "dsp/pedals/PedalBase.h"

namespace morvak::dsp
{
// High-gain distortion: two cascaded clipping stages and a low/high equaliser. The normal voicing
// puts a soft rectifier between the clippers; Crush adds a mid boost before them and a
// level-dependent compression after them. 4x.
class PedalChaos : public PedalBase
{
public:
    PedalChaos();
    ~PedalChaos() override;

    void prepare (double hostSampleRate, int maxBlockSize);
    void reset() override;

    // Knob values 0..1 (clamped here); recomputes only when a value or the reset count changed.
    void update (float dist, float low, float high, float level, float mix, bool crush);

protected:
    void processOversampled (StereoSample* samples, int numSamples) noexcept override;

private:
    struct CircuitState
    {
        // Before the clippers: high-pass, mid emphasis, low-pass.
        StereoBiquad preHighPass;
        StereoBiquad preMid;
        StereoBiquad preLowPass;
        // After the clippers: the three tone bands set by the Low and High knobs.
        StereoBiquad toneBand1;
        StereoBiquad toneBand2;
        StereoBiquad toneBand3;
        // Crush only: low thump, presence and high shelf.
        StereoBiquad crushLowPeak;
        StereoBiquad crushPresence;
        StereoBiquad crushHighShelf;
        StereoBiquad outputLowPass;
        // Their curves follow the voicing.
        AdaaTanhClipper firstClipper { 1.08, 0.956 };
        AdaaTanhClipper secondClipper { 1.04, 0.978 };
        StereoDcBlocker firstDcBlocker;
        StereoDcBlocker secondDcBlocker;
        EnvelopeFollower envelope;

        void reset();
        void flushTinyStates();
    };

    void processCrush (StereoSample* samples, int numSamples) noexcept;
    void processNormal (StereoSample* samples, int numSamples) noexcept;
    // The shared front: filters and drive, scaled and biased for the first clipper.
    void preClip (StereoSample* samples, int numSamples, double scale, double bias) noexcept;

    CircuitState circuit;
    UpdateCache<6> updateCache;
    float driveGain = 0.0f;
    bool crush = false;
};
} // namespace morvak::dsp
