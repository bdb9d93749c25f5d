#pragma once

#include "dsp/pitch/PitchShifterEngine.h"

#include <memory>

namespace morvak::dsp
{

// The plain pitch shifter of the chamber's shimmer loop: fully wet, no switch and no fades.
// Until it is prepared with a valid rate it outputs silence.
class ShimmerPitchShifter
{
public:
    ShimmerPitchShifter();

    ShimmerPitchShifter (ShimmerPitchShifter&&) noexcept = default;
    ShimmerPitchShifter& operator= (ShimmerPitchShifter&&) noexcept = default;

    // blockSize is not needed: the shifter works sample by sample.
    void prepare (double sampleRate, int blockSize, int numChannels);
    void reset() noexcept;

    void setSemitones (int semitones) noexcept;
    int getSemitones() const noexcept { return semitones; }

    bool isPrepared() const noexcept { return engine != nullptr && engine->isPrepared(); }
    int getLatencySamples() const noexcept { return isPrepared() ? engine->getLatencySamples() : 0; }

    // In place on the first min(numChannels, 2) channels; a missing second channel reads as 0.
    void process (float* const* channels, int numChannels, int numSamples) noexcept;
    void processSingleChannel (float* samples, int numSamples) noexcept;

private:
    std::unique_ptr<PitchShifterEngine> engine;
    int semitones = 0;
};

} // namespace morvak::dsp
