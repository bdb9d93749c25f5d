/*
 * Wraps one heap-allocated PitchShifterEngine as an in-place block processor. The semitone setting
 * is held here and handed to the engine at the start of each block it renders.
 */
#include "dsp/pitch/ShimmerPitchShifter.h"

#include <algorithm>

namespace morvak::dsp
{

ShimmerPitchShifter::ShimmerPitchShifter() : engine (std::make_unique<PitchShifterEngine>()) {}

void ShimmerPitchShifter::prepare (double sampleRate, int /*blockSize*/, int numChannels)
{
    if (engine == nullptr)
        engine = std::make_unique<PitchShifterEngine>();

    engine->prepare (sampleRate, numChannels);
}

void ShimmerPitchShifter::reset() noexcept
{
    if (engine != nullptr)
        engine->reset();
}

void ShimmerPitchShifter::setSemitones (int newSemitones) noexcept
{
    // Only stored, so a change is heard from the next processed block at the earliest; 15 becomes
    // 12.
    semitones = std::clamp (newSemitones, PitchShifterEngine::minSemitones, PitchShifterEngine::maxSemitones);
}

void ShimmerPitchShifter::processSingleChannel (float* samples, int numSamples) noexcept
{
    float* channels[1] = { samples };
    process (channels, 1, numSamples);
}

void ShimmerPitchShifter::process (float* const* channels, int numChannels, int numSamples) noexcept
{
    if (channels == nullptr || numChannels <= 0 || numSamples <= 0)
        return;

    float* left = channels[0];
    // Channels past the second stay untouched; with a null right, a two-channel engine reads 0 for
    // it.
    float* right = numChannels > 1 ? channels[1] : nullptr;

    if (!isPrepared())
    {
        // Unprepared output is silence, not the dry input.
        for (float* channel : { left, right })
            if (channel != nullptr)
                std::fill (channel, channel + numSamples, 0.0f);
        return;
    }

    // Repeating an unchanged value is harmless: the engine reloads its ratio only when the two
    // differ.
    engine->requestSemitones (semitones);
    engine->processBlock (left, right, numSamples);
}

} // namespace morvak::dsp
