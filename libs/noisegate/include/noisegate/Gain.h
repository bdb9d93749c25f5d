#pragma once

#include "noisegate/PlanarBuffer.h"

#include <cstddef>

namespace dsp::noise_gate
{
// Applies the gain reduction a Trigger computed (or one set by hand) to a block of audio. The
// audio may be a different signal from the one the trigger measured, as long as the block shape
// is the same.
class Gain
{
public:
    // Sizes the internal buffers for up to maxChannels x maxFrames and forgets any reduction.
    // The only call that allocates; everything else works within this capacity.
    void Prepare (std::size_t maxChannels, std::size_t maxFrames);

    // Stores a copy of a [channel][frame] gain reduction in dB (power convention, <= 0). A null
    // reduction, or one larger than the prepared capacity, leaves no reduction stored.
    void SetGainReductionDB (const double* const* reductionDb, std::size_t numChannels, std::size_t numFrames) noexcept;

    // Multiplies each sample by 10^(reduction / 10) and returns this object's own output
    // pointers. When the stored reduction does not have this block's shape (none stored yet, or
    // a trigger run on another shape), the block passes at unity gain. A block larger than the
    // prepared capacity cannot be held, so the input pointers come back untouched.
    float** Process (float** inputs, std::size_t numChannels, std::size_t numFrames) noexcept;

private:
    PlanarBuffer<double> reduction;
    PlanarBuffer<float> output;
    bool hasReduction = false;
    std::size_t reductionChannels = 0;
    std::size_t reductionFrames = 0;
};
} // namespace dsp::noise_gate
