#pragma once

#include "dsp/effects/BiquadSection.h"

namespace morvak::dsp
{

// Second-order designs after the audio-EQ cookbook, alpha = sin(w0) / (2 max(Q, 0.05)).
// The high-pass limits its frequency to [5, 0.49 fs], the low-pass and the peaking filter to
// [10, 0.49 fs].
BiquadCoeffs computeHighPassCoeffs(float sampleRate, float frequency, float q);
BiquadCoeffs computeLowPassCoeffs(float sampleRate, float frequency, float q);
BiquadCoeffs computePeakingCoeffs(float sampleRate, float frequency, float q, float gainDb);

} // namespace morvak::dsp
