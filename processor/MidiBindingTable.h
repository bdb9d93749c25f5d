#pragma once

#include "processor/MidiParameterChanges.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <cstdint>

// A binding key packs what a MIDI message is into 16 bits of an int (0 = no binding):
//   bits 0..7   controller or note number plus 1 (1..128)
//   bits 8..11  MIDI channel minus 1 (0..15)
//   bit 12      set for a note, clear for a controller
//   bit 13      set for toggle mode; stored with a binding, ignored when a message is matched
inline constexpr int midiKeyChannelMask = 0x0F00;
inline constexpr int midiKeyNoteFlag = 0x1000;
inline constexpr int midiKeyToggleFlag = 0x2000;

// The key of a controller change, note on or note off (whatever its velocity); 0 for any other
// message, and for one too short or with a data byte above 127 to be a real controller or note.
int midiBindingKey (const juce::MidiMessage& message) noexcept;

// A stored key is valid when it names a number (low byte 1..128) and uses no bit above bit 13.
bool isValidMidiBindingKey (int key) noexcept;

// One learnable target: a parameter, or one of the eight controls of a board slot, which act on
// whichever pedal sits in that slot.
struct MidiBinding
{
    juce::String parameterId;
    juce::RangedAudioParameter* boundParameter = nullptr; // null for slot controls
    std::atomic<int> bindingKey { 0 };
};

// MIDI learn: one entry per processor parameter, in parameter order, then eight entries for each
// of the four board slots. The table turns incoming controller and note messages into parameter
// changes on the audio thread, completes a learn that the editor armed, and writes and reads the
// bindings of a saved state.
//
// Threads: build runs once in the processor's constructor; after it the identifiers, parameters
// and the slot table never change. handleMidiMessage and shouldHandleMessage run on the audio
// thread and allocate nothing. The editor and loadFromState (message thread) touch only the keys,
// learnTarget and bindingsChanged, which are atomics, and take no lock.
class MidiBindingTable
{
public:
    static constexpr int maxParameterEntries = 256;
    static constexpr int numSlots = 4;
    static constexpr int controlsPerSlot = 8;
    static constexpr int numSlotEntries = numSlots * controlsPerSlot;
    static constexpr int capacity = maxParameterEntries + numSlotEntries;
    static constexpr int numPedals = 7;
    static constexpr int noLearn = -1;

    MidiBindingTable() = default;

    // Makes an entry for every ranged parameter (at most maxParameterEntries), then the slot
    // entries. pedalChainValue is the raw value of "pedalChain"; null reads as Scream in slot 1.
    // With the parameter tree, a MIDI change also moves the raw value the audio road reads.
    void build (const juce::Array<juce::AudioProcessorParameter*>& parameters,
                std::atomic<float>* pedalChainValue,
                juce::AudioProcessorValueTreeState* parameterTree = nullptr);

    // Audio thread. True when the block must be split at this message and the message handed to
    // handleMidiMessage: it has at most three bytes and a non-zero key, and a learn is armed or
    // some binding has that key.
    bool shouldHandleMessage (const juce::MidiMessage& message) const noexcept;

    // Audio thread. Completes an armed learn with this message, or applies it to every binding
    // with its key, in entry order. The parameters change at once; the host hears of it when the
    // message thread delivers the changes.
    void handleMidiMessage (const juce::MidiMessage& message) noexcept;

    // Message thread: tells the host of every parameter change made by MIDI since the last call,
    // then calls `changed` with each identifier and value.
    void deliverParameterChanges (const std::function<void (const juce::String& parameterId, float value)>& changed);

    // The "MidiMappings" tree: one "Binding" (properties "parameter" and "key") per bound entry.
    juce::ValueTree saveToState() const;

    // Cancels any learn and replaces every binding by those of a "MidiMappings" tree (an invalid
    // tree clears them). Slot controls named by a pedal parameter go to the slot that holds the
    // pedal now, so the restored "pedalChain" must be in force. Unknown targets and invalid keys
    // are dropped.
    void loadFromState (const juce::ValueTree& mappings);

    // Index of the first entry with this identifier (slot entries included), or -1.
    int indexOfParameterId (const juce::String& identifier) const;

    // The entry to arm or show for a control: a pedal control of a pedal on the board maps to its
    // slot entry; anything else to indexOfParameterId.
    int findEntryForParameter (const juce::String& identifier) const;

    // The parameter an entry acts on now (for a slot entry, the control of the pedal in the slot),
    // or null.
    juce::RangedAudioParameter* getParameterForEntry (int entryIndex) const noexcept;

    // "On", "Knob 1" .. "Knob 5", "Switch 1", "Switch 2" for positions 0..7; empty otherwise.
    static juce::String getBlockControlName (int position);

    // Pedal index 0..6 in board slot 0..3, or -1 for an empty slot.
    int getPedalInSlot (int slot) const noexcept;

    int getEntryCount() const noexcept { return entryCount; }
    int getFirstBlockEntry() const noexcept { return firstBlockEntry; }
    const juce::String& getParameterId (int entryIndex) const;
    int getBindingKey (int entryIndex) const noexcept;

    // Editor operations (message thread). Arming an index outside the table cancels instead.
    void armLearn (int entryIndex, bool toggleMode) noexcept;
    void cancelLearn() noexcept;
    void clearBinding (int entryIndex) noexcept;

    // -1 when no learn is armed, else the entry index, plus midiKeyToggleFlag for a toggle learn.
    std::atomic<int> learnTarget { noLearn };
    // Set when a learn completes or a binding is cleared; the editor exchanges it back to false.
    std::atomic<bool> bindingsChanged { false };

private:
    bool isEntryIndex (int entryIndex) const noexcept { return entryIndex >= 0 && entryIndex < entryCount; }
    int chainValue() const noexcept;
    bool hasBindingWithKey (int key) const noexcept;
    void applyToBindings (int key, int value, bool on, bool risingEdge) noexcept;

    std::array<MidiBinding, capacity> entries;
    // Audio thread only: 1 when the last message of a channel, kind and number was "on".
    std::array<std::uint8_t, 16 * 2 * 128> lastOnState {};
    int entryCount = 0;
    int firstBlockEntry = -1;
    std::atomic<float>* pedalChainValue = nullptr;
    std::array<std::array<juce::RangedAudioParameter*, controlsPerSlot>, numPedals> pedalParameters {};
    MidiParameterChanges parameterChanges;
};
