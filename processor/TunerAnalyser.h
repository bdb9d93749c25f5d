#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <vector>

// Pitch detection for the tuner. The mono sum of the input is low-passed (fourth-order
// Butterworth at 1800 Hz), decimated to an analysis rate between 12 and 24 kHz and kept in a ring
// of 60 ms; every 20 ms the normalised square difference function of the ring gives a pitch
// estimate, which is published as frequency, MIDI note and cents.
//
// Threads: prepare runs while no piece is processed; analysePiece and stop run on the audio thread
// and allocate nothing. The published results are atomics read by the editor.
class TunerAnalyser
{
public:
    // The three published results: frequency in Hz (0 = none), MIDI note (-1 = none), cents.
    TunerAnalyser (std::atomic<float>& frequency, std::atomic<int>& note, std::atomic<float>& cents);

    // Sizes everything for a sample rate and publishes "no pitch".
    void prepare (double sampleRate);

    // One piece in tuner mode: the first piece after stop restarts the analysis; an estimate is
    // published once the ring is full and then every hop.
    void analysePiece (const juce::AudioBuffer<float>& piece, int numSamples, int processedChannels) noexcept;

    // Outside tuner mode: the next analysed piece starts afresh; publishes "no pitch".
    void stop() noexcept;

    // The pitch of n decimated samples in Hz, 0 when there is none.
    float estimatePitch (const float* samples, int n) noexcept;

    int getDecimation() const noexcept { return decimation; }
    double getAnalysisRate() const noexcept { return analysisRate; }
    int getMinLag() const noexcept { return minLag; }
    int getMaxLag() const noexcept { return maxLag; }
    int getRingSize() const noexcept { return ringSize; }
    int getHop() const noexcept { return hop; }

private:
    void restart() noexcept;
    void publish (float frequencyHz) noexcept;

    std::atomic<float>& publishedFrequency;
    std::atomic<int>& publishedNote;
    std::atomic<float>& publishedCents;

    int decimation = 1;
    double analysisRate = 48000.0;
    juce::IIRFilter lowPassFirst;
    juce::IIRFilter lowPassSecond;
    int minLag = 2;
    int maxLag = 2;
    int ringSize = 0;
    int hop = 1;

    std::vector<float> ring;
    int writeIndex = 0;
    int filled = 0;
    int decimationCounter = 0;
    int sinceEstimate = 0;

    std::vector<float> linearCopy;
    std::vector<float> difference;
    bool started = false;
};
