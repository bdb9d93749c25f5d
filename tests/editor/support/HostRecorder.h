#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <map>

// What a host hears from a processor: value changes and change gestures per parameter index,
// and the reports that non-parameter state changed.
struct HostRecorder : public juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override { ++changes[index]; }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        if (details.nonParameterStateChanged)
            ++nonParameterStateChanges;
    }
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { ++begins[index]; }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override { ++ends[index]; }

    std::map<int, int> changes, begins, ends;
    int nonParameterStateChanges = 0;
};
