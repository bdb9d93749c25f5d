#pragma once

#include "processor/GRIMHALDEAudioProcessor.h"

// The heaviest road a user can set up, shared by the benchmarks that measure it.
namespace bench_settings
{
inline void setPlain (GRIMHALDEAudioProcessor& processor, const char* identifier, float value)
{
    if (auto* parameter = processor.getParameterTree().getParameter (identifier))
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

// Four pedals, the amplifier with a model per channel, a cabinet, echo, chamber with shimmer,
// contour equaliser and transposition.
inline void switchEverySectionOn (GRIMHALDEAudioProcessor& processor)
{
    setPlain (processor, "pedalChain", static_cast<float> (1 + 2 * 16 + 6 * 256 + 7 * 4096));
    for (const char* pedalSwitch : { "p1On", "p2On", "p6On", "p7On" })
        setPlain (processor, pedalSwitch, 1.0f);
    setPlain (processor, "stereo", 1.0f);
    setPlain (processor, "ampProfile", 4.0f);
    setPlain (processor, "irenable", 1.0f);
    setPlain (processor, "irChoice", 2.0f);
    setPlain (processor, "fx1On", 1.0f);
    setPlain (processor, "fx1Feedback", 0.6f);
    setPlain (processor, "fx1Mix", 0.4f);
    setPlain (processor, "fx2On", 1.0f);
    setPlain (processor, "fx2Blend", 0.5f);
    setPlain (processor, "fx2Type", 2.0f);
    setPlain (processor, "fx2Shimmer", 1.0f);
    setPlain (processor, "fx3On", 1.0f);
    setPlain (processor, "fx3b125", 3.0f);
    setPlain (processor, "fx3b2k", -4.0f);
    setPlain (processor, "transposeon", 1.0f);
    setPlain (processor, "transpose", -5.0f);
}
} // namespace bench_settings
