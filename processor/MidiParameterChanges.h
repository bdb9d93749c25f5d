#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <functional>

// Parameter changes made by MIDI bindings on the audio thread, and their delivery to the host.
//
// The audio thread must not notify the host itself: the framework's notification takes the
// parameter's listener lock (which an editor takes while it attaches or detaches) and runs every
// listener on the spot. So a MIDI change sets the parameter's own value and the raw value that the
// audio road reads, both plain atomic stores, and raises a flag; the message thread then tells the
// host and the other listeners, and brings the parameter tree's stored value up to date.
class MidiParameterChanges
{
public:
    static constexpr int capacity = 256;

    // Message thread, once: the processor's parameters (indexed by their parameter index) and the
    // tree whose raw values the audio road reads. Without a tree only the parameters are set.
    void build (const juce::Array<juce::AudioProcessorParameter*>& parameters,
                juce::AudioProcessorValueTreeState* tree);

    // Audio thread: sets a parameter to a normalised value at once; the host hears of it at the
    // next delivery. No allocation, no lock, no system call.
    void set (juce::RangedAudioParameter& parameter, float normalised) noexcept;

    // Message thread: tells the host and the parameter's listeners of every change made since the
    // last delivery, then calls `changed` with each parameter's identifier and value in its range.
    void deliver (const std::function<void (const juce::String& parameterId, float value)>& changed);

private:
    struct Entry
    {
        juce::RangedAudioParameter* parameter = nullptr;
        std::atomic<float>* rawValue = nullptr;
        std::atomic<float> latest { 0.0f }; // the last normalised value set from MIDI
        std::atomic<bool> pending { false };
    };

    std::array<Entry, capacity> entries;
    std::atomic<bool> anyPending { false };
    juce::AudioProcessorValueTreeState* parameterTree = nullptr;
};
