#pragma once

#include "dsp/pitch/PitchShifterEngine.h"

#include <memory>

namespace morvak::dsp
{

// The transposition stage: shifts up to two channels in place by -12..12 semitones while enabled.
// Switching on keeps the signal dry while the engine fills, then fades the shift in over 20 ms;
// switching off fades it out over 20 ms and then leaves the buffer untouched. A shift of 0 is
// the dry signal at once, with the engine kept running so that leaving 0 can fade straight in.
class PitchShifter
{
public:
    PitchShifter();

    PitchShifter (PitchShifter&&) noexcept = default;
    PitchShifter& operator= (PitchShifter&&) noexcept = default;

    // blockSize is not needed: the stage works sample by sample.
    void prepare (double sampleRate, int blockSize, int numChannels);
    void reset() noexcept;

    void setSemitones (int semitones) noexcept;
    int getSemitones() const noexcept { return semitones; }
    void setEnabled (bool shouldBeEnabled) noexcept { enabled = shouldBeEnabled; }
    bool isEnabled() const noexcept { return enabled; }

    // The stage was running at the end of the last process call.
    bool isActive() const noexcept { return active; }
    int getLatencySamples() const noexcept { return engine != nullptr ? engine->getLatencySamples() : 0; }

    // In place on the first min(numChannels, 2) channels; a missing second channel reads as 0.
    void process (float* const* channels, int numChannels, int numSamples) noexcept;
    void processSingleChannel (float* samples, int numSamples) noexcept;

private:
    void resetRunState() noexcept;
    void processWithFade (float* const* channels, int numChannels, int numSamples) noexcept;

    std::unique_ptr<PitchShifterEngine> engine;
    int semitones = 0;
    bool enabled = false;
    bool active = false;
    bool running = false;
    int startDelay = 0;
    int startDelayLength = 0;
    float wetGain = 0.0f;
    float fadeStep = 1.0f / 960.0f;
};

} // namespace morvak::dsp
