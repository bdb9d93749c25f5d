#pragma once

#include "dsp/blocks/AdaaTanhClipper.h"
#include "dsp/blocks/Biquad.h"
#include "dsp/blocks/DcBlocker.h"
#include "dsp/blocks/OnePoleLowPass.h"
#include "dsp/pedals/PedalBase.h"

namespace morvak::dsp
{
// Sustaining fuzz: two cascaded gain-and-clip stages, each with its own low-frequency coupling,
// then a passive tone stack (the Filter knob, with a Scoop switch) modelled as a second-order
// analogue filter. Crunch adds a clipping pre-stage and raises the stage gain. 8x.
//
// Unlike the other pedals, the parameter hand-over sets the values directly: the sustain gain,
// the Crunch switch, the output level and the mix; only the tone stack has an update.
class PedalSwole : public PedalBase
{
public:
    PedalSwole();
    ~PedalSwole() override;

    void prepare (double hostSampleRate, int maxBlockSize);
    void reset() override;

    // Recomputes the tone stack when the filter value (clamped to 0..1) or the switch differs
    // from the ones it last used; prepare forgets them, so the first call afterwards recomputes.
    void updateFilter (float filter, bool scoop);

    void setSustainGain (float newSustainGain) noexcept { sustainGain = newSustainGain; }
    void setCrunch (bool shouldCrunch) noexcept { crunch = shouldCrunch; }
    using PedalBase::setLevel;
    using PedalBase::setMix;

    // The mappings of the Sustain and Loudness knobs (0..1) onto the values above.
    static float sustainGainFor (float sustain) noexcept;
    static float levelFor (float loudness, bool crunch, bool scoop) noexcept;

protected:
    void processOversampled (StereoSample* samples, int numSamples) noexcept override;

private:
    struct CircuitState
    {
        OnePoleLowPass inputCoupling;  // LP30
        OnePoleLowPass firstCoupling;  // LP35a
        OnePoleLowPass secondCoupling; // LP35b
        OnePoleLowPass firstLowPass;   // LP5200a
        OnePoleLowPass secondLowPass;  // LP5200b
        OnePoleLowPass outputLowPass;  // LP9000
        AdaaTanhClipper preClipper { 1.0, 1.0 };
        AdaaTanhClipper firstClipper { 1.04, 0.978 };
        AdaaTanhClipper secondClipper { 1.04, 0.978 };
        StereoDcBlocker firstDcBlocker;
        StereoDcBlocker secondDcBlocker;
        StereoDcBlocker outputDcBlocker;
        StereoBiquad toneStack;

        void reset();
        void flushTinyStates();
    };

    CircuitState circuit;
    float sustainGain = 0.1f;
    float lastFilter = -1.0f;
    float lastScoop = -1.0f;
    bool crunch = false;
};
} // namespace morvak::dsp
