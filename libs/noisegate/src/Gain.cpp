/*
 * Keeps a copy of the latest gain reduction and scales blocks of audio by it. SetGainReductionDB
 * copies the values, so the sender may reuse its buffer afterwards. Process leaves the stored
 * reduction in place, so a second block of the same shape gets it again unless a new one arrives
 * first.
 */
#include "noisegate/Gain.h"

#include <algorithm>
#include <cmath>

namespace dsp::noise_gate
{
void Gain::Prepare (std::size_t maxChannels, std::size_t maxFrames)
{
    reduction.Allocate (maxChannels, maxFrames);
    output.Allocate (maxChannels, maxFrames);
    hasReduction = false;
    reductionChannels = 0;
    reductionFrames = 0;
}

void Gain::SetGainReductionDB (const double* const* reductionDb,
                               std::size_t numChannels,
                               std::size_t numFrames) noexcept
{
    hasReduction = reductionDb != nullptr && reduction.Holds (numChannels, numFrames);
    // A rejected reduction counts as zero channels, which also keeps the copy loop below from
    // reading through a null pointer or writing past the storage.
    reductionChannels = hasReduction ? numChannels : 0;
    reductionFrames = hasReduction ? numFrames : 0;

    for (std::size_t c = 0; c < reductionChannels; ++c)
        std::copy_n (reductionDb[c], numFrames, reduction.Channel (c));
}

float** Gain::Process (float** inputs, std::size_t numChannels, std::size_t numFrames) noexcept
{
    if (!output.Holds (numChannels, numFrames))
        return inputs;

    const bool shapeMatches = hasReduction && numChannels == reductionChannels && numFrames == reductionFrames;

    for (std::size_t c = 0; c < numChannels; ++c)
    {
        const float* in = inputs[c];
        float* out = output.Channel (c);

        if (!shapeMatches)
        {
            // The input may already be this object's own output channel; the samples are then in
            // place.
            if (in != out)
                std::copy_n (in, numFrames, out);
            continue;
        }

        // The reduction is usually constant over long stretches (fully open or fully closed),
        // so the power is evaluated only when it changes.
        const double* reductionDb = reduction.Channel (c);
        // These two must agree: 0 dB is a factor of 1, so leading zeros need no power call.
        double lastDb = 0.0;
        double factor = 1.0;
        for (std::size_t n = 0; n < numFrames; ++n)
        {
            if (reductionDb[n] != lastDb)
            {
                lastDb = reductionDb[n];
                // For example, -10 dB gives 0.1 and -20 dB gives 0.01.
                factor = std::pow (10.0, lastDb / 10.0);
            }
            out[n] = static_cast<float> (factor * in[n]);
        }
    }
    return output.Pointers();
}
} // namespace dsp::noise_gate
