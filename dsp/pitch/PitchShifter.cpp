/*
 * Wraps the pitch engine in a dry/wet state machine, so that switching the stage on or off fades.
 * Each process call hands the shift to the engine and restarts it if the stage was idle. Once
 * fully wet, whole blocks go straight to the engine; start delay, fades and zero shift are mixed
 * frame by frame instead. The run flag, delay count and wet gain carry over between calls, and
 * samples stay untouched until prepare has succeeded.
 */
#include "dsp/pitch/PitchShifter.h"

#include <algorithm>
#include <cmath>

namespace morvak::dsp
{

PitchShifter::PitchShifter() : engine (std::make_unique<PitchShifterEngine>()) {}

void PitchShifter::prepare (double sampleRate, int /*blockSize*/, int numChannels)
{
    if (engine == nullptr)
        engine = std::make_unique<PitchShifterEngine>();

    engine->prepare (sampleRate, numChannels);

    const double rate = PitchShifterEngine::clampSampleRate (sampleRate);
    fadeStep = 1.0f / static_cast<float> (std::max (1L, std::lround (0.02 * rate)));
    // At 48 kHz this gives 1920 + 4 = 1924 frames, and the fade step above is 1/960.
    startDelayLength = static_cast<int> (std::lround (0.04 * rate)) + 4;
    resetRunState();
}

void PitchShifter::reset() noexcept
{
    if (engine != nullptr)
        engine->reset();
    resetRunState();
}

void PitchShifter::resetRunState() noexcept
{
    running = engine != nullptr && engine->isPrepared() && enabled;
    // A stage already enabled at prepare or reset starts fully wet, with neither delay nor fade;
    // those apply when process finds it enabled but idle.
    startDelay = 0;
    wetGain = (running && semitones != 0) ? 1.0f : 0.0f;
    active = running;
}

void PitchShifter::setSemitones (int newSemitones) noexcept
{
    semitones = std::clamp (newSemitones, PitchShifterEngine::minSemitones, PitchShifterEngine::maxSemitones);
}

void PitchShifter::processSingleChannel (float* samples, int numSamples) noexcept
{
    float* channels[1] = { samples };
    process (channels, 1, numSamples);
}

void PitchShifter::process (float* const* channels, int numChannels, int numSamples) noexcept
{
    if (channels == nullptr || numChannels <= 0 || numSamples <= 0 || engine == nullptr || !engine->isPrepared())
        return;

    engine->requestSemitones (semitones);

    // Re-enabling during a fade-out skips this restart, since running is still true, and the gain
    // climbs back from where it stands.
    if (enabled && !running)
    {
        // Start from a clean engine and stay dry until it holds enough signal to read from.
        engine->reset();
        running = true;
        startDelay = startDelayLength;
        wetGain = 0.0f;
    }

    // A null channel takes the frame-by-frame path, which reads it as 0 and never writes to it.
    const bool pointersPresent = channels[0] != nullptr && (numChannels < 2 || channels[1] != nullptr);
    if (running && enabled && semitones != 0 && startDelay == 0 && wetGain == 1.0f && pointersPresent)
        engine->processBlock (channels[0], numChannels > 1 ? channels[1] : nullptr, numSamples);
    else if (running)
        processWithFade (channels, numChannels, numSamples);

    active = running;
}

void PitchShifter::processWithFade (float* const* channels, int numChannels, int numSamples) noexcept
{
    const bool linked = engine->getNumChannels() == 2;
    float* left = channels[0];
    float* right = (linked && numChannels > 1) ? channels[1] : nullptr;

    for (int i = 0; i < numSamples && running; ++i)
    {
        const float dryLeft = left != nullptr ? left[i] : 0.0f;
        const float dryRight = right != nullptr ? right[i] : 0.0f;
        float wetLeft = dryLeft;
        float wetRight = dryRight;
        if (linked)
            engine->processFrame (wetLeft, wetRight);
        else
            wetLeft = engine->processSample (dryLeft);

        // Counted down before the target is chosen, so the frame that reaches 0 can already take
        // the first fade step.
        if (startDelay > 0)
            --startDelay;

        if (semitones == 0)
        {
            wetGain = 0.0f;
        }
        else
        {
            const float target = (enabled && startDelay == 0) ? 1.0f : 0.0f;
            if (wetGain != target)
            {
                const float next = wetGain < target ? wetGain + fadeStep : wetGain - fadeStep;
                // Snap the last step so the fade takes exactly its length despite rounding.
                wetGain = std::abs (target - next) < 0.5f * fadeStep ? target : std::clamp (next, 0.0f, 1.0f);
            }
        }

        if (wetGain > 0.0f)
        {
            if (left != nullptr)
                left[i] = dryLeft + (wetLeft - dryLeft) * wetGain;
            if (right != nullptr)
                right[i] = dryRight + (wetRight - dryRight) * wetGain;
        }

        // The exact comparison holds because the fade snaps onto 0. Stopping here leaves the
        // remaining frames dry; disabling during the start delay stops at once, as the gain is
        // still 0.
        if (!enabled && wetGain == 0.0f)
            running = false;
    }
}

} // namespace morvak::dsp
