#pragma once

#include <cstddef>
#include <vector>

namespace dsp::noise_gate
{
// Fixed-capacity planar storage ([channel][frame]) with a stable array of channel pointers.
// Memory is taken only by Allocate; everything else works within that capacity, so a block of
// fewer channels or frames reuses the same memory and the same pointers.
template <typename Sample>
class PlanarBuffer
{
public:
    PlanarBuffer() = default;

    // The channel pointers point into this object's own storage, so a copy would alias it.
    PlanarBuffer (const PlanarBuffer&) = delete;
    PlanarBuffer& operator= (const PlanarBuffer&) = delete;
    PlanarBuffer (PlanarBuffer&&) noexcept = default;
    PlanarBuffer& operator= (PlanarBuffer&&) noexcept = default;

    void Allocate (std::size_t numChannels, std::size_t numFrames)
    {
        samples.assign (numChannels * numFrames, Sample {});
        pointers.resize (numChannels);
        for (std::size_t c = 0; c < numChannels; ++c)
            pointers[c] = samples.data() + c * numFrames;
        frameCapacity = numFrames;
    }

    bool Holds (std::size_t numChannels, std::size_t numFrames) const noexcept
    {
        return numChannels <= pointers.size() && numFrames <= frameCapacity;
    }

    Sample* Channel (std::size_t channel) noexcept { return pointers[channel]; }
    const Sample* Channel (std::size_t channel) const noexcept { return pointers[channel]; }
    Sample** Pointers() noexcept { return pointers.data(); }

private:
    std::vector<Sample> samples;
    std::vector<Sample*> pointers;
    std::size_t frameCapacity = 0;
};
} // namespace dsp::noise_gate
