#pragma once

#include "dsp/blocks/AdaaHardClipper.h"
#include "dsp/blocks/Biquad.h"
#include "dsp/blocks/DcBlocker.h"
#include "dsp/blocks/OnePoleLowPass.h"
#include "dsp/blocks/UpdateCache.h"
#include "dsp/pedals/PedalBase.h"

namespace morvak::dsp
{
// Fuzz: a very high gain into a hard clipper. Burn adds a band-passed, rectified copy of the
// signal before the gain; the Square voicing biases the clipper and changes the equaliser. The
// output level is fixed per voicing. 8x.
class PedalHyper : public PedalBase
{
public:
    PedalHyper();
    ~PedalHyper() override;

    void prepare (double hostSampleRate, int maxBlockSize);
    void reset() override;

    // Knob values 0..1 (clamped here); recomputes only when a value or the reset count changed.
    void update (float fuzz, float tone, float burn, float mix, bool square);

protected:
    void processOversampled (StereoSample* samples, int numSamples) noexcept override;

private:
    struct CircuitState
    {
        StereoBiquad burnBandPass;
        StereoBiquad lowCut;    // LS280, normal voicing
        StereoBiquad lowShelf;  // LS300, Square voicing
        StereoBiquad highShelf; // HS1600, Square voicing
        StereoDcBlocker burnDcBlocker;
        StereoDcBlocker inputDcBlocker;
        StereoDcBlocker outputDcBlocker;
        AdaaHardClipper clipper;
        OnePoleLowPass toneLowPass;

        void reset();
        void flushTinyStates();
    };

    StereoSample applyBurn (CircuitState& state, StereoSample v) const noexcept;

    CircuitState circuit;
    UpdateCache<5> updateCache;
    float burn = 0.0f;
    float gainNormal = 4.0f;
    float gainSquare = 8.0f;
    float bias = 0.16f;
    bool square = false;
};
} // namespace morvak::dsp
