#pragma once

#include "dsp/blocks/OnePoleLowPass.h"
#include "dsp/blocks/StereoSample.h"

namespace morvak::dsp
{
// The non-inverting drive stage that the overdrive pedals share: the part of the input above the
// split is amplified by the drive and added to the input, and the capacitor across the drive pot
// smooths the sum. The filters run on local copies, which stay in registers; on the members,
// every sample's state would make a round trip through memory.
inline void runDriveStage (StereoSample* __restrict samples,
                           int numSamples,
                           OnePoleLowPass& inputSplit,
                           OnePoleLowPass& feedbackLowPass,
                           StereoSample drive) noexcept
{
    auto split = inputSplit;
    auto smoothing = feedbackLowPass;
    for (int i = 0; i < numSamples; ++i)
    {
        const auto x = samples[i];
        samples[i] = smoothing.process (x + drive * (x - split.process (x)));
    }
    inputSplit = split;
    feedbackLowPass = smoothing;
}
} // namespace morvak::dsp
