#pragma once

#include "dsp/blocks/DcBlocker.h"
#include "dsp/blocks/Smoother.h"
#include "dsp/blocks/StereoSample.h"

namespace morvak::dsp
{
// The pedals' output limiter: unity slope at zero, approaching +-1, s / (1 + s^4)^(1/4).
inline StereoSample softLimit (StereoSample s) noexcept
{
    const auto squared = s * s;
    return s / sqrt (sqrt (1.0 + squared * squared));
}

// The first part of a pedal's output stage over a run of samples in place:
// s = softLimit (blocker (s) * gain), the gain stepping level towards levelTarget on each sample,
// or levelTarget itself once settled. The limiter's two square roots and division are the cost,
// and the divider the bottleneck, so on processors with AVX2 two samples go through it per
// instruction while the blocker's recurrence runs beside it; the operations are the same, so are
// the bits.
void blockLevelAndLimit (DcBlocker<StereoSample, TinyStateFlush::byOwner>& blocker,
                         Smoother<double>& level,
                         float levelTarget,
                         bool settled,
                         StereoSample* samples,
                         int numSamples) noexcept;
} // namespace morvak::dsp
