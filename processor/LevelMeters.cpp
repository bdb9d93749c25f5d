/*
 * Turns the peaks of each audio piece into 0 to 1 meter positions and stores them in atomics owned
 * by the caller. The two sides move differently: input levels are held in decibels here and fall
 * at a rate per second, while output positions live only in the atomics and close a fixed share of
 * the gap on each call. Relaxed ordering is enough because each value stands alone and guards no
 * other data.
 */
#include "processor/LevelMeters.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float floorDb = -120.0f;
constexpr float fallDbPerSecond = 40.0f;
constexpr float outputRangeDb = 36.0f;
constexpr float outputRise = 0.45f;
constexpr float outputFall = 0.1f;

// A channel the piece lacks reads as silence, so with a mono piece the right meter sinks to rest.
float channelPeak (const juce::AudioBuffer<float>& piece, int channel, int numSamples) noexcept
{
    if (channel >= piece.getNumChannels())
        return 0.0f;

    return LevelMeters::peakOfChannel (piece.getReadPointer (channel), std::min (numSamples, piece.getNumSamples()));
}
} // namespace

LevelMeters::LevelMeters (std::atomic<float>& inputLeft,
                          std::atomic<float>& inputRight,
                          std::atomic<float>& outputLeft,
                          std::atomic<float>& outputRight)
    : inputMeterLeft (inputLeft),
      inputMeterRight (inputRight),
      outputMeterLeft (outputLeft),
      outputMeterRight (outputRight)
{
}

float LevelMeters::peakOfChannel (const float* samples, int n) noexcept
{
    if (samples == nullptr || n < 1)
        return 0.0f;

    const auto range = juce::FloatVectorOperations::findMinAndMax (samples, n);
    // The larger of the two excursions counts: samples from -0.8 to 0.3 give 0.8.
    const float peak = std::max (-range.getStart(), range.getEnd());

    // Written so that a NaN peak reads as 0.
    if (!(peak > 0.0f))
        return 0.0f;

    return std::min (peak, 1.0f);
}

// Rises at once and falls by time, so the fall speed doesn't depend on the piece length: 480
// samples at 48 kHz take off at most 0.4 dB.
float LevelMeters::meterFollowDb (float previousDb, float peak, float blockSeconds) noexcept
{
    const float level = peak > 1e-6f ? 20.0f * std::log10 (std::min (peak, 1.0f)) : floorDb;

    if (level >= previousDb)
        return level;

    return std::max (previousDb - fallDbPerSecond * blockSeconds, level);
}

// Two straight lines that meet at -12 dB, at about 0.5455; a change to one must keep that joint or
// the meter jumps. Position 0 is reached near -36 dB, and 0 dB lands just above 1, hence the
// clamp.
float LevelMeters::meterPositionFromDb (float db) noexcept
{
    const float position = db > -12.0f ? (db + 12.0f) * 0.0381971f + 0.54554546f : (db + 32.0f) * 0.022727273f + 0.091f;
    return std::clamp (position, 0.0f, 1.0f);
}

float LevelMeters::outputTargetFromPeak (float peak) noexcept
{
    // The negated test also catches NaN and keeps zero away from the logarithm.
    if (!(peak > 1e-12f))
        return 0.0f;

    return std::clamp ((20.0f * std::log10 (std::min (peak, 1.0f)) + outputRangeDb) / outputRangeDb, 0.0f, 1.0f);
}

void LevelMeters::meterInput (const juce::AudioBuffer<float>& piece, int numSamples, double sampleRate) noexcept
{
    meterInputPeaks (channelPeak (piece, 0, numSamples), channelPeak (piece, 1, numSamples), numSamples, sampleRate);
}

void LevelMeters::meterInputPeaks (float leftPeak, float rightPeak, int numSamples, double sampleRate) noexcept
{
    // The lower bound of 1 prevents a division by zero when the rate is 0.
    const auto seconds = static_cast<float> (numSamples / std::max (sampleRate, 1.0));

    inputLevelDbLeft = meterFollowDb (inputLevelDbLeft, leftPeak, seconds);
    inputLevelDbRight = meterFollowDb (inputLevelDbRight, rightPeak, seconds);
    inputMeterLeft.store (meterPositionFromDb (inputLevelDbLeft), std::memory_order_relaxed);
    inputMeterRight.store (meterPositionFromDb (inputLevelDbRight), std::memory_order_relaxed);
}

void LevelMeters::meterOutput (const juce::AudioBuffer<float>& piece, int numSamples) noexcept
{
    moveOutputTowards (outputTargetFromPeak (channelPeak (piece, 0, numSamples)),
                       outputTargetFromPeak (channelPeak (piece, 1, numSamples)));
}

void LevelMeters::decayOutput() noexcept
{
    moveOutputTowards (0.0f, 0.0f);
}

// The load and the store are separate steps, so this relies on a single writing thread. From 0
// towards 1 the meter goes 0.45, then 0.6975; from 1 towards 0 it goes 0.9, then 0.81.
void LevelMeters::moveOutputTowards (float leftTarget, float rightTarget) noexcept
{
    const auto follow = [] (float meter, float target)
    { return meter + (target > meter ? outputRise : outputFall) * (target - meter); };

    outputMeterLeft.store (follow (outputMeterLeft.load (std::memory_order_relaxed), leftTarget),
                           std::memory_order_relaxed);
    outputMeterRight.store (follow (outputMeterRight.load (std::memory_order_relaxed), rightTarget),
                            std::memory_order_relaxed);
}

void LevelMeters::silenceAll() noexcept
{
    inputMeterLeft.store (0.0f, std::memory_order_relaxed);
    inputMeterRight.store (0.0f, std::memory_order_relaxed);
    silenceOutput();
}

void LevelMeters::silenceOutput() noexcept
{
    outputMeterLeft.store (0.0f, std::memory_order_relaxed);
    outputMeterRight.store (0.0f, std::memory_order_relaxed);
}
