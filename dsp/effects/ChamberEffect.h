#pragma once

#include "dsp/blocks/Biquad.h"
#include "dsp/blocks/Smoother.h"
#include "dsp/blocks/UpdateCache.h"
#include "dsp/effects/ChamberLines.h"
#include "dsp/effects/ChamberModulation.h"
#include "dsp/effects/ChamberOutputStage.h"
#include "dsp/pitch/ShimmerPitchShifter.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <vector>

namespace morvak::dsp
{

// Stereo chamber reverb: pre-delay, four allpass diffusers and an eight-line feedback delay
// network with frequency-dependent decay, two slowly modulated lines and a stereo output matrix,
// in four room types ("Room", "Plate", "Hall", "Spring"). The optional shimmer feeds the reverb's
// output, shifted up an octave, back into the diffusers. Processes up to two channels in place,
// in sub-blocks no longer than its prepared block size. The owner hands it the plain knob and
// switch values before each piece.
class ChamberEffect
{
public:
    static constexpr int lineCount = ChamberLines::lineCount;
    static constexpr int diffuserCount = 4;

    // What the plain values were mapped to.
    struct Settings
    {
        int type;
        float decaySeconds;
        float blend;   // the wet share the blend glides toward
        float shimmer; // 1 with the shimmer on, else 0
    };

    ChamberEffect();

    void prepare (double newSampleRate, int newBlockSize);
    void reset();
    void setTone (float tone);
    void process (juce::AudioBuffer<float>& buffer);

    void setEnabled (bool shouldBeEnabled) noexcept { enabled = shouldBeEnabled; }

    // Switches to a room type (0 "Room" .. 3 "Spring") unless it is the one in use.
    void chooseType (int newType);

    // Decay knob 0..1, scaled by the room type: from a quarter of a second up to tens of seconds.
    void setDecay (float decay);

    // The decay time in seconds (a change below 0.1 ms is ignored).
    void setDecaySeconds (float seconds);

    // Blend knob 0..1: the wet share, full from 0.75 up.
    void setBlend (float blendKnob) noexcept;

    void setShimmer (bool shouldShimmer);

    // Whether the reverb runs in stereo. The first call after a reset puts the width straight at
    // its target instead of gliding there.
    void setStereo (bool shouldBeStereo) noexcept;

    Settings getSettings() const noexcept { return { type, decayTime, blendTarget, shimmerTarget }; }

    // The delay of one of the eight lines in samples, as the room type sets it.
    int getLineDelay (int line) const noexcept { return network.getDelay (line); }

    // The on/off fade, 0 (off) to 1 (fully on).
    float getFade() const noexcept { return fade.getCurrent(); }

    bool isShimmerRunning() const noexcept { return shimmerRunning; }

    // The shimmer loop's ring, and how many of its samples wait to return to the diffusers.
    const std::vector<float>& getShimmerRing() const noexcept { return shimmerRing; }
    int getShimmerSamplesWaiting() const noexcept { return shimmerRingCount; }

private:
    void setType (int newType);
    void updateDecay();
    void resetShimmer();
    void runShimmerBlock (int count) noexcept;
    void setShimmerRunning (bool running);

    double sampleRate = 48000.0;
    int blockSize = 512;
    ChamberLines network;
    std::array<std::vector<float>, diffuserCount> diffusers;
    std::array<int, diffuserCount> diffuserSize {};
    std::array<int, diffuserCount> diffuserWrite {};
    std::array<int, diffuserCount> diffuserDelay {};
    std::vector<float> preDelay;
    int preDelayWrite = 0;
    MonoBiquad inputHighPass;
    MonoBiquad shimmerHighPass;
    MonoBiquad shimmerLowPass;
    ChamberOutputStage outputStage;
    ShimmerPitchShifter shimmerShifter;
    float shimmerFeedback = 0.18f;
    float shimmerDelaySeconds = 0.2f;
    std::vector<float> shimmerBuffer;
    std::vector<float> shimmerRing;
    int shimmerRingSize = 0;
    int shimmerRingRead = 0;
    int shimmerRingWrite = 0;
    int shimmerRingCount = 0;
    double lfoPhase = 0.0;
    // Kept between pieces so that its step's rotation is worked out only when the step changes.
    ChamberModulation lineModulation;
    bool shimmerRunning = false;
    Smoother<float> blend;
    Smoother<float> width;
    Smoother<float> shimmerAmount;
    Smoother<float> fade;
    float widthTarget = 0.0f;
    float shimmerTarget = 0.0f;
    float blendTarget = 0.0f;
    bool widthInitialised = false;
    float decayTime = 2.0f;
    float decayScale = 1.0f;
    // The knob and type scale of the last setDecay, and the seconds they gave: the knob comes
    // with every piece, and its power is worth keeping until one of them changes.
    UpdateCache<2> decayKnobInputs;
    float decayKnobSeconds = 0.0f;
    float sizeScale = 1.0f;
    float preDelayMs = 10.0f;
    float damping = 7.7f;
    float outputGain = 0.35f;
    float lastTone = -1.0f;
    int type = 1;
    bool enabled = false;
};

} // namespace morvak::dsp
