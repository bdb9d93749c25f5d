#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>

// The four meter positions (0..1) that the editor's meters and grill glow read. The input meters
// follow the peak in decibels with an instant rise and a fall of 40 dB per second, mapped onto a
// two-segment scale; the output meters map the peak linearly from -36 dB to 0 dB and move towards
// it by 0.45 of the distance per piece when rising and 0.1 when falling.
//
// Threads: the audio thread meters once per piece and stores each position once, without
// ordering; the editor reads them whenever it likes. Nothing here allocates.
class LevelMeters
{
public:
    // The published positions: input left and right, output left and right.
    LevelMeters (std::atomic<float>& inputLeft,
                 std::atomic<float>& inputRight,
                 std::atomic<float>& outputLeft,
                 std::atomic<float>& outputRight);

    // The largest absolute sample, clamped to 0..1; 0 for no samples.
    static float peakOfChannel (const float* samples, int n) noexcept;

    // The followed level in dB after a piece of blockSeconds with this peak.
    static float meterFollowDb (float previousDb, float peak, float blockSeconds) noexcept;

    // Input meter position of a followed level: 0 dB is 1, -12 dB 0.5455, -32 dB 0.091, 0 at
    // about -36 dB.
    static float meterPositionFromDb (float db) noexcept;

    // Output meter target of a peak: -36 dB..0 dB onto 0..1; 0 for a peak of 1e-12 or less.
    static float outputTargetFromPeak (float peak) noexcept;

    // Input metering from the first two channels of a piece (a missing channel has peak 0).
    void meterInput (const juce::AudioBuffer<float>& piece, int numSamples, double sampleRate) noexcept;
    // The same from peaks taken earlier, as the tuner does on the untouched input.
    void meterInputPeaks (float leftPeak, float rightPeak, int numSamples, double sampleRate) noexcept;

    // Output metering from the first two channels of a piece.
    void meterOutput (const juce::AudioBuffer<float>& piece, int numSamples) noexcept;

    // While the output is silenced by the tuner: the output meters fall by a tenth per piece.
    void decayOutput() noexcept;

    // A piece without processed input: all four positions 0.
    void silenceAll() noexcept;
    // A piece that could not be processed: both output positions 0.
    void silenceOutput() noexcept;

    float getInputLevelDbLeft() const noexcept { return inputLevelDbLeft; }
    float getInputLevelDbRight() const noexcept { return inputLevelDbRight; }

private:
    void moveOutputTowards (float leftTarget, float rightTarget) noexcept;

    std::atomic<float>& inputMeterLeft;
    std::atomic<float>& inputMeterRight;
    std::atomic<float>& outputMeterLeft;
    std::atomic<float>& outputMeterRight;

    // Audio thread only.
    float inputLevelDbLeft = -120.0f;
    float inputLevelDbRight = -120.0f;
};
