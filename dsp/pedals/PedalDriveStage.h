#pragma once

#include "dsp/blocks/AdaaTanhClipper.h"
#include "dsp/blocks/OnePoleLowPass.h"
#include "dsp/blocks/StereoSample.h"

namespace morvak::dsp
{
// The non-inverting drive stage that the overdrive pedals share, and the clipper after it: the
// part of the input above the split is amplified by the drive and added to the input, and the
// capacitor across the drive pot smooths the sum. The clipper takes its antiderivatives while the
// stage's recurrences keep the processor waiting.
inline void runDriveStageAndClip (StereoSample* samples,
                                  int numSamples,
                                  OnePoleLowPass& inputSplit,
                                  OnePoleLowPass& feedbackLowPass,
                                  StereoSample drive,
                                  AdaaTanhClipper& clipper) noexcept
{
    clipper.processRunAfter ([drive] (StereoSample x, OnePoleLowPass& split, OnePoleLowPass& smoothing)
                             { return smoothing.process (x + drive * (x - split.process (x))); },
                             samples,
                             numSamples,
                             inputSplit,
                             feedbackLowPass);
}
} // namespace morvak::dsp
