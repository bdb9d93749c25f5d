#include "dsp/pitch/ShimmerPitchShifter.h"

#include <algorithm>
#include <cmath>

namespace morvak::dsp
{

ShimmerPitchShifter::ShimmerPitchShifter()
    : engine(std::make_unique<PitchShifterEngine>())
{
}

void ShimmerPitchShifter::prepare(double sampleRate, int /*blockSize*/, int numChannels)
{
    if (engine == nullptr)
        engine = std::make_unique<PitchShifterEngine>();

    if (! std::isfinite(sampleRate) || sampleRate <= 0.0)
        engine->prepare(0.0, numChannels); // resets and leaves the engine unprepared
    else
        engine->prepare(sampleRate, numChannels);
}

void ShimmerPitchShifter::reset() noexcept
{
    if (engine != nullptr)
        engine->reset();
}

void ShimmerPitchShifter::setSemitones(int newSemitones) noexcept
{
    semitones = std::clamp(newSemitones, PitchShifterEngine::minSemitones, PitchShifterEngine::maxSemitones);
}

void ShimmerPitchShifter::processSingleChannel(float* samples, int numSamples) noexcept
{
    float* channels[1] = { samples };
    process(channels, 1, numSamples);
}

void ShimmerPitchShifter::process(float* const* channels, int numChannels, int numSamples) noexcept
{
    if (channels == nullptr || numChannels <= 0 || numSamples <= 0)
        return;

    float* left = channels[0];
    float* right = numChannels > 1 ? channels[1] : nullptr;

    if (! isPrepared())
    {
        for (float* channel : { left, right })
            if (channel != nullptr)
                std::fill(channel, channel + numSamples, 0.0f);
        return;
    }

    engine->requestSemitones(semitones);

    if (engine->getNumChannels() == 1)
    {
        for (int i = 0; i < numSamples; ++i)
        {
            const float out = engine->processSample(left != nullptr ? left[i] : 0.0f);
            if (left != nullptr)
                left[i] = out;
        }
        return;
    }

    for (int i = 0; i < numSamples; ++i)
    {
        float l = left != nullptr ? left[i] : 0.0f;
        float r = right != nullptr ? right[i] : 0.0f;
        engine->processFrame(l, r);
        if (left != nullptr)
            left[i] = l;
        if (right != nullptr)
            right[i] = r;
    }
}

} // namespace morvak::dsp
