#pragma once

#include "processor/GRIMHALDEAudioProcessor.h"

#include <memory>

// A processor made the way every wrapper makes one, through the plug-in's factory function.
inline std::unique_ptr<GRIMHALDEAudioProcessor> makeProcessorFromFactory()
{
    std::unique_ptr<juce::AudioProcessor> created { createPluginFilter() };
    auto* processor = dynamic_cast<GRIMHALDEAudioProcessor*> (created.get());

    if (processor == nullptr)
        return {};

    created.release();
    return std::unique_ptr<GRIMHALDEAudioProcessor> (processor);
}

// Sets a parameter to a value in its own range, as the host would.
inline void setPlainValue (GRIMHALDEAudioProcessor& processor, const juce::String& identifier, float value)
{
    auto* parameter = processor.getParameterTree().getParameter (identifier);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

inline float plainValue (GRIMHALDEAudioProcessor& processor, const juce::String& identifier)
{
    return processor.getParameterTree().getRawParameterValue (identifier)->load();
}
