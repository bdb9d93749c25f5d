#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

class MidiBindingTable;

// The processor's saved state and the migration of states and presets written by older versions.
//
// The state is a tree of type "PARAMS": one "PARAM" child (properties "id" and "value", the value in
// the parameter's own range) per parameter, a "MidiMappings" child with the MIDI-learn bindings,
// the root properties "customIrPath" (the user's impulse-response file) and
// "grimhaldeCurrentPresetName" (written by the editor). Hosts store it as the framework's binary
// XML blob.
//
// Everything here runs on the message thread (or whichever thread the wrapper saves and restores
// from); the parameter tree's lock is held while the state is copied and while it is replaced.
class ProcessorState
{
public:
    ProcessorState() = delete;

    // What save and restore need of the user impulse response.
    struct UserResponseAccess
    {
        std::function<juce::String()> getPath;
        // Stores a path without loading anything (its file is missing or could not be loaded).
        std::function<void (const juce::String&)> storePath;
        // Loads and publishes a response file, setting the path; true on success. May be empty.
        std::function<bool (const juce::File&)> load;
    };

    // The 22 values a new processor starts with.
    static juce::ValueTree createStartupState();

    // Older single-pedal states ("pedalProfile", "pedalMix", "tone" without "p1On"): returns a
    // migrated copy with the pedal's switches and knobs; any other tree is returned as it is.
    static juce::ValueTree migratePedalModelState (const juce::ValueTree& state);

    // Fills in "pedalChain" from the older board encodings when the tree lacks it, and brings
    // "pedalBoard" and "pedalSlots" in line with the chain.
    static void migratePedalChainState (juce::ValueTree& state);

    // Fills in the effect switches that older states lack and maps the old fifth chamber type to
    // "Hall" with shimmer.
    static void migrateFxState (juce::ValueTree& state);

    // Makes the values of a state or preset safe to install: a non-finite value becomes the
    // parameter's default, an out-of-range one is clamped to the range the migrations accept, and
    // of several children naming one parameter only the first stays (the one the migrations read).
    static void sanitiseParameterValues (juce::ValueTree& state, const juce::AudioProcessorValueTreeState& parameters);

    // The one step that state restore and the editor's preset application share before they
    // install a tree: a deep copy, sanitised, then the three migrations. Invalid for an invalid tree.
    static juce::ValueTree prepareForInstall (const juce::ValueTree& state,
                                              const juce::AudioProcessorValueTreeState& parameters);

    // A copy of the parameter tree in which every "PARAM" child holds its parameter's value.
    static juce::ValueTree copyParameterState (juce::AudioProcessorValueTreeState& parameters);

    // Makes a preset (or the editor's default state) the parameter state under a name: prepared
    // like a restored state, then every parameter that neither the preset nor the migrations name
    // returns to its default. Only the parameter values and the name are installed; the MIDI
    // bindings and the user impulse response stay. False, changing nothing, for an invalid tree.
    static bool installPreset (const juce::ValueTree& preset,
                               const juce::String& name,
                               juce::AudioProcessorValueTreeState& parameters);

    // Fills a blob with the current parameters, the bindings and the user response path.
    static void writeState (juce::AudioProcessorValueTreeState& parameters,
                            const MidiBindingTable& bindings,
                            const juce::String& customIrPath,
                            juce::MemoryBlock& destination);

    // Restores a blob: parameters (those the state does not name keep their values), then
    // bindings (which follow the restored board), then the user response path. A blob that is
    // truncated or holds no "PARAMS" state is logged and changes nothing; returns whether the
    // state was installed.
    static bool restoreState (const void* data,
                              int sizeInBytes,
                              juce::AudioProcessorValueTreeState& parameters,
                              MidiBindingTable& bindings,
                              const UserResponseAccess& userResponse);

private:
    // Gives every parameter that a restored state does not name a child with its current value:
    // installing the tree would otherwise return such a parameter to its default.
    static void keepValuesOfUnnamedParameters (juce::ValueTree& state,
                                               const juce::AudioProcessorValueTreeState& parameters);
    static void restoreCustomIrPath (const juce::String& restoredPath, const UserResponseAccess& userResponse);
};
