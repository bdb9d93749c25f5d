/*
 * Handles block sizes, silence and prewarming around the two virtual methods that a network
 * supplies. Reset goes through sizeBuffers, and currentMaxBufferSize then tells process whether
 * the model is ready and how long a piece may be. Zero there means not prepared.
 */
#include "nam/dsp.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace nam
{
DSP::~DSP() = default;

void DSP::Reset (double /*sampleRate*/, int newMaxBufferSize)
{
    // Checked before anything changes, so a refused size leaves the model as it was.
    if (newMaxBufferSize < 1 || newMaxBufferSize > largestMaxBufferSize)
        throw std::invalid_argument ("nam::DSP::Reset: the maximum buffer size must be from 1 to "
                                     + std::to_string (largestMaxBufferSize) + ", not "
                                     + std::to_string (newMaxBufferSize));

    sizeBuffers (newMaxBufferSize);
    if (prewarmOnReset)
        prewarm();
}

void DSP::prewarm()
{
    if (currentMaxBufferSize == 0)
        sizeBuffers (defaultMaxBufferSize);

    std::vector<float> silence (static_cast<std::size_t> (currentMaxBufferSize));
    // With blocks of 4096 and 5000 samples wanted, this runs twice and feeds 8192 frames.
    for (int fed = 0; fed < GetPrewarmSamples(); fed += currentMaxBufferSize)
    {
        // The block is also the output, so the last result must be cleared before it is fed again.
        std::fill (silence.begin(), silence.end(), 0.0f);
        processFrames (silence.data(), silence.data(), currentMaxBufferSize);
    }
}

void DSP::process (float* input, float* output, int numFrames) noexcept
{
    if (output == nullptr || numFrames <= 0)
        return;

    if (input == nullptr || currentMaxBufferSize == 0)
    {
        std::fill_n (output, numFrames, 0.0f);
        return;
    }

    // 1000 frames with a maximum of 400 run as 400, 400 and 200.
    for (int offset = 0; offset < numFrames; offset += currentMaxBufferSize)
        processFrames (input + offset, output + offset, std::min (currentMaxBufferSize, numFrames - offset));
}

int DSP::GetMaxBufferSize() const noexcept
{
    return currentMaxBufferSize;
}

int DSP::GetPrewarmSamples() const noexcept
{
    return 0;
}

void DSP::SetPrewarmOnReset (bool shouldPrewarm) noexcept
{
    prewarmOnReset = shouldPrewarm;
}

bool DSP::GetPrewarmOnReset() const noexcept
{
    return prewarmOnReset;
}

void DSP::sizeBuffers (int newMaxBufferSize)
{
    // A failed allocation leaves the model unprepared (silent) rather than half-sized.
    currentMaxBufferSize = 0;
    resetBuffers (newMaxBufferSize);
    currentMaxBufferSize = newMaxBufferSize;
}
} // namespace nam
