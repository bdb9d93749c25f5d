#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

namespace morvak::dsp
{

class PedalBoardDsp;

// The gate stage around the pedal board. High-gain pedals lift the guitar's noise floor, so the
// stage measures the level of the signal entering the board, derives a smooth gain per sample,
// and multiplies the board's output by it: the board falls silent whenever its input is quiet.
// An inactive stage glides back to unity and holds itself open, so reactivating it starts open.
class PedalGate
{
public:
    struct Timing
    {
        float sampleRate = 48000.0f;
        float attackCoefficient = 0.0f;
        float releaseCoefficient = 0.0f;
    };

    // Sets the fixed timings for the host rate (0.8 ms attack and 40 ms release of the level
    // follower, 1.5 ms opening, 110 ms closing, 50 ms hold), sizes the gains to the largest piece
    // and starts open.
    void prepare (double sampleRate, int maximumBlockSize);

    // Sets the level follower's coefficients; returns the release coefficient.
    float setAttackRelease (float attackMs, float releaseMs);

    // The gate opens above 10^(gateDecibels / 20) (gateDecibels clamped to -100..0) and may close
    // below 0.4 times that.
    void setThresholdDecibels (float gateDecibels);

    void setActive (bool shouldBeActive) noexcept { active = shouldBeActive; }
    bool isActive() const noexcept { return active; }

    // Fills one gain per sample from the piece before the board, keyed by the louder of its first
    // two channels. numSamples must not exceed the prepared block size; extra samples are ignored.
    void computeGains (const juce::AudioBuffer<float>& input, int numSamples);

    // Multiplies every channel of the piece after the board by the gains; does nothing when the
    // gains hold fewer than numSamples values.
    void applyGains (juce::AudioBuffer<float>& output, int numSamples) const;

    // Runs the board in place on one piece inside the gate: the gains come from the piece as it
    // enters the board and are applied to what the board makes of it.
    void process (juce::AudioBuffer<float>& piece, PedalBoardDsp& board);

private:
    float sampleRate = 48000.0f;
    Timing timing;
    float envelope = 0.0f;
    std::vector<float> gains;
    float gain = 1.0f;
    float openState = 1.0f;
    float openThreshold = 0.0f;
    float closeThreshold = 0.0f;
    float openingCoefficient = 0.0f;
    float closingCoefficient = 0.0f;
    int holdCounter = 0;
    int holdLength = 0;
    bool active = false;
};

} // namespace morvak::dsp
