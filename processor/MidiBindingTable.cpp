/*
 * Turns controller and note messages into integer keys and compares them with the key stored in
 * each entry, so that a match either completes an armed learn or changes parameters through
 * parameterChanges. build lays out the parameter entries first and the slot entries after them,
 * and index arithmetic from firstBlockEntry relies on that order. Slot entries hold no parameter:
 * the current chain value is decoded at each use to find the pedal they act on. Learning, clearing
 * and loading meet the audio thread only in atomics.
 */
#include "processor/MidiBindingTable.h"

#include "processor/ParameterDescriptors.h"

#include <cmath>

namespace
{
// Maps 0..127 onto the normalised range 0..1 that parameters take.
constexpr float midiValueScale = 1.0f / 127.0f;

bool isControllerStatus (int status) noexcept
{
    return (status & 0xF0) == 0xB0;
}

bool isNoteStatus (int status) noexcept
{
    return (status & 0xF0) == 0x90 || (status & 0xF0) == 0x80;
}

// Pedal parameters ("p1Drive" .. "p7Scoop") are driven only through the slot entries, so that a
// binding follows the board rather than one pedal.
bool isPedalParameterId (const juce::String& identifier) noexcept
{
    // The digit test keeps identifiers such as "pedalChain" out, since their second character is a
    // letter.
    return identifier.length() >= 2 && identifier[0] == 'p' && juce::CharacterFunctions::isDigit (identifier[1]);
}

// The "key" of a saved binding as an integer (0 when it is none), without the overflow of a
// plain text-to-int conversion on absurd texts.
int readStoredKey (const juce::var& stored)
{
    // A key may come back as text or as a number, so both forms are read through a double and
    // range-checked before the conversion.
    const double value = stored.isString() ? stored.toString().getDoubleValue() : static_cast<double> (stored);

    if (!std::isfinite (value) || std::abs (value) >= 2147483647.0)
        return 0;

    return static_cast<int> (value);
}

// These spellings are part of saved states: loadFromState finds the properties by them, so
// changing one loses the bindings of states already stored.
const juce::Identifier mappingsType { "MidiMappings" };
const juce::Identifier bindingType { "Binding" };
const juce::Identifier parameterProperty { "parameter" };
const juce::Identifier keyProperty { "key" };
} // namespace

int midiBindingKey (const juce::MidiMessage& message) noexcept
{
    if (message.getRawDataSize() < 3)
        return 0;

    const auto* data = message.getRawData();
    const int status = data[0];

    if (!isControllerStatus (status) && !isNoteStatus (status))
        return 0;

    // Data bytes have their top bit clear; anything else is not a controller or note message,
    // and its number would run into the channel bits.
    if (data[1] > 0x7F || data[2] > 0x7F)
        return 0;

    // Controller 7 on channel 3 has status 0xB2 and gives 2 * 256 + 7 + 1 = 520; note 60 on
    // channel 1 gives 61 + 4096 = 4157. The plus 1 keeps controller 0 on channel 1 apart from 0,
    // which means no binding.
    const int key = (status & 0x0F) * 256 + data[1] + 1;
    return isNoteStatus (status) ? key + midiKeyNoteFlag : key;
}

bool isValidMidiBindingKey (int key) noexcept
{
    const int number = key & 0xFF;
    // The mask also rejects negative keys, whose top bits are set.
    return number >= 1 && number <= 128 && (key & ~0x3FFF) == 0;
}

void MidiBindingTable::build (const juce::Array<juce::AudioProcessorParameter*>& parameters,
                              std::atomic<float>* pedalChain,
                              juce::AudioProcessorValueTreeState* parameterTree)
{
    pedalChainValue = pedalChain;
    parameterChanges.build (parameters, parameterTree);
    entryCount = 0;

    for (auto* parameter : parameters)
    {
        if (entryCount >= maxParameterEntries)
            break;

        // Parameters that are not ranged get no entry, so an entry index can differ from the
        // parameter's own index.
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
        {
            auto& entry = entries[static_cast<size_t> (entryCount++)];
            entry.parameterId = ranged->getParameterID();
            entry.boundParameter = ranged;
            entry.bindingKey.store (0);
        }
    }

    // A slot entry at a position drives this control of the slot's pedal.
    pedalParameters = {};
    for (const auto& descriptor : parameterDescriptors)
    {
        if (descriptor.pedal < 0 || descriptor.slotControl < 0)
            continue;

        // entryCount covers only parameter entries at this point, so the search cannot return a
        // slot entry. A control without an entry leaves a null, which applyToBindings skips.
        const int index =
            indexOfParameterId (juce::String (descriptor.identifier.data(), descriptor.identifier.size()));
        if (index >= 0)
            pedalParameters[static_cast<size_t> (descriptor.pedal)][static_cast<size_t> (descriptor.slotControl)] =
                entries[static_cast<size_t> (index)].boundParameter;
    }

    // Must be set before the slot entries raise entryCount, because it marks where they begin.
    firstBlockEntry = entryCount;

    for (int slot = 0; slot < numSlots; ++slot)
    {
        for (int position = 0; position < controlsPerSlot; ++position)
        {
            auto& entry = entries[static_cast<size_t> (entryCount++)];
            // Slot 0, position 1 becomes "midiBlock1Knob1". Saved states name slot bindings this
            // way, so the wording of getBlockControlName is part of the format.
            entry.parameterId =
                "midiBlock" + juce::String (slot + 1) + getBlockControlName (position).removeCharacters (" ");
            entry.boundParameter = nullptr;
            entry.bindingKey.store (0);
        }
    }
}

bool MidiBindingTable::shouldHandleMessage (const juce::MidiMessage& message) const noexcept
{
    if (message.getRawDataSize() > 3)
        return false;

    const int key = midiBindingKey (message);

    if (key == 0)
        return false;

    return learnTarget.load() >= 0 || hasBindingWithKey (key);
}

bool MidiBindingTable::hasBindingWithKey (int key) const noexcept
{
    // Unbound entries hold 0 and never match, because callers pass a non-zero key. The toggle flag
    // is masked off since a message's key never carries it.
    for (int index = 0; index < entryCount; ++index)
        if ((entries[static_cast<size_t> (index)].bindingKey.load() & ~midiKeyToggleFlag) == key)
            return true;

    return false;
}

void MidiBindingTable::handleMidiMessage (const juce::MidiMessage& message) noexcept
{
    const int key = midiBindingKey (message);

    if (key == 0)
        return;

    const auto* data = message.getRawData();
    const bool isNote = (key & midiKeyNoteFlag) != 0;
    // A note's value is its velocity, and a note off counts as 0 whatever release velocity it
    // carries. A note on with velocity 0 is therefore also "off".
    const int value = isNote ? ((data[0] & 0xF0) == 0x90 ? data[2] : 0) : data[2];
    const bool on = isNote ? value > 0 : value >= 64;

    const int channel = (key & midiKeyChannelMask) >> 8;
    const int number = (key & 0xFF) - 1;
    // Each channel has 256 places, controllers in the lower 128 and notes in the upper; the
    // highest index is 15 * 256 + 128 + 127 = 4095. The state is updated before the learn check,
    // so the press that completes a learn is remembered as held.
    auto& lastOn = lastOnState[static_cast<size_t> (channel * 256 + (isNote ? 128 : 0) + number)];
    const bool risingEdge = on && lastOn == 0;
    lastOn = on ? 1 : 0;

    int target = learnTarget.load();

    // A note release does not complete a learn, so letting go of a key held while arming binds
    // nothing. The exchange succeeds only if the target is still the one read; if the editor
    // cancelled or re-armed meanwhile, the message is applied as an ordinary one.
    if (target >= 0 && (!isNote || on) && learnTarget.compare_exchange_strong (target, noLearn))
    {
        // The target was written by the editor's thread: bind only an index inside the table.
        const int entryIndex = target & ~midiKeyToggleFlag;

        if (isEntryIndex (entryIndex))
        {
            entries[static_cast<size_t> (entryIndex)].bindingKey.exchange (key | (target & midiKeyToggleFlag));
            bindingsChanged.exchange (true);
            return;
        }
    }

    applyToBindings (key, value, on, risingEdge);
}

void MidiBindingTable::applyToBindings (int key, int value, bool on, bool risingEdge) noexcept
{
    for (int index = 0; index < entryCount; ++index)
    {
        const auto& entry = entries[static_cast<size_t> (index)];
        const int storedKey = entry.bindingKey.load();

        if ((storedKey & ~midiKeyToggleFlag) != key)
            continue;

        if (index < firstBlockEntry && isPedalParameterId (entry.parameterId))
            continue;

        // Null for a slot that is empty now; the binding stays and acts again once a pedal sits
        // there.
        auto* parameter = getParameterForEntry (index);

        if (parameter == nullptr)
            continue;

        if ((storedKey & midiKeyToggleFlag) != 0)
        {
            // Only the step from off to on flips the value: controller values 70, 90, 10, 80 flip
            // it twice, at 70 and at 80.
            if (risingEdge)
                parameterChanges.set (*parameter, parameter->getValue() >= 0.5f ? 0.0f : 1.0f);
        }
        else if (parameter->isBoolean())
        {
            parameterChanges.set (*parameter, on ? 1.0f : 0.0f);
        }
        else
        {
            // A note sets the value from its velocity and its release sets 0; controller value 64
            // gives about 0.504.
            parameterChanges.set (*parameter, static_cast<float> (value) * midiValueScale);
        }
    }
}

void MidiBindingTable::deliverParameterChanges (const std::function<void (const juce::String&, float)>& changed)
{
    parameterChanges.deliver (changed);
}

juce::ValueTree MidiBindingTable::saveToState() const
{
    juce::ValueTree mappings { mappingsType };

    for (int index = 0; index < entryCount; ++index)
    {
        const auto& entry = entries[static_cast<size_t> (index)];
        // The key is saved with its toggle flag, so a toggle binding of key 520 is stored as 8712.
        const int key = entry.bindingKey.load();

        if (key == 0)
            continue;

        juce::ValueTree binding { bindingType };
        binding.setProperty (parameterProperty, entry.parameterId, nullptr);
        binding.setProperty (keyProperty, key, nullptr);
        mappings.appendChild (binding, nullptr);
    }

    return mappings;
}

void MidiBindingTable::loadFromState (const juce::ValueTree& mappings)
{
    // The learn is cancelled before the keys are replaced, so that a message arriving during the
    // load does not find the old target still armed.
    learnTarget.exchange (noLearn);

    for (int index = 0; index < entryCount; ++index)
        entries[static_cast<size_t> (index)].bindingKey.exchange (0);

    for (const auto& binding : mappings)
    {
        const int key = readStoredKey (binding.getProperty (keyProperty));
        const int index = findEntryForParameter (binding.getProperty (parameterProperty).toString());

        // When two bindings name the same entry, the later one wins.
        if (index >= 0 && isValidMidiBindingKey (key))
            entries[static_cast<size_t> (index)].bindingKey.exchange (key);
    }
}

int MidiBindingTable::indexOfParameterId (const juce::String& identifier) const
{
    for (int index = 0; index < entryCount; ++index)
        if (entries[static_cast<size_t> (index)].parameterId == identifier)
            return index;

    return -1;
}

int MidiBindingTable::findEntryForParameter (const juce::String& identifier) const
{
    // With 100 parameter entries, control 3 of the pedal in slot 1 gives 100 + 8 * 1 + 3 = 111. A
    // pedal that is not on the board falls through to its own parameter entry.
    const auto* descriptor = findParameterDescriptor (identifier.toRawUTF8());

    if (firstBlockEntry >= 0 && descriptor != nullptr && descriptor->slotControl >= 0)
        for (int slot = 0; slot < numSlots; ++slot)
            if (getPedalInSlot (slot) == descriptor->pedal)
                return firstBlockEntry + controlsPerSlot * slot + descriptor->slotControl;

    return indexOfParameterId (identifier);
}

juce::RangedAudioParameter* MidiBindingTable::getParameterForEntry (int entryIndex) const noexcept
{
    if (!isEntryIndex (entryIndex))
        return nullptr;

    if (firstBlockEntry < 0 || entryIndex < firstBlockEntry)
        return entries[static_cast<size_t> (entryIndex)].boundParameter;

    // Reverses the arithmetic of findEntryForParameter: 111 - 100 = 11 gives slot 1, position 3.
    const int slot = (entryIndex - firstBlockEntry) / controlsPerSlot;
    const int position = (entryIndex - firstBlockEntry) % controlsPerSlot;
    const int pedal = getPedalInSlot (slot);

    if (pedal < 0)
        return nullptr;

    return pedalParameters[static_cast<size_t> (pedal)][static_cast<size_t> (position)];
}

juce::String MidiBindingTable::getBlockControlName (int position)
{
    if (position == 0)
        return "On";

    if (position >= 1 && position <= 5)
        return "Knob " + juce::String (position);

    if (position == 6 || position == 7)
        return "Switch " + juce::String (position - 5);

    return {};
}

int MidiBindingTable::chainValue() const noexcept
{
    if (pedalChainValue == nullptr)
        return 1;

    // Zero, negative values and NaN all fail the test below and read as an empty board; the upper
    // limit is four full hex digits, one per slot.
    const float value = pedalChainValue->load();

    // Also keeps a non-finite value away from the integer conversion.
    if (!(value > 0.0f))
        return 0;

    return value >= 65535.0f ? 65535 : static_cast<int> (value);
}

int MidiBindingTable::getPedalInSlot (int slot) const noexcept
{
    if (slot < 0 || slot >= numSlots)
        return -1;

    const int chain = chainValue();
    // Slot 0 is the lowest hex digit. A chain of 561 is 0x231: slot 0 holds pedal index 0, slot 1
    // index 2, slot 2 index 1, and slot 3 is empty.
    const auto digitOfSlot = [chain] (int s) { return (chain >> (4 * s)) & 0xF; };
    const int digit = digitOfSlot (slot);

    if (digit < 1 || digit > numPedals)
        return -1;

    // A pedal counts only in the first slot that names it: with 0x11, slot 1 reads as empty. This
    // gives each pedal at most one slot entry per control.
    for (int earlier = 0; earlier < slot; ++earlier)
        if (digitOfSlot (earlier) == digit)
            return -1;

    return digit - 1;
}

const juce::String& MidiBindingTable::getParameterId (int entryIndex) const
{
    // Static, so the reference returned for an index outside the table stays valid.
    static const juce::String none;
    return isEntryIndex (entryIndex) ? entries[static_cast<size_t> (entryIndex)].parameterId : none;
}

int MidiBindingTable::getBindingKey (int entryIndex) const noexcept
{
    return isEntryIndex (entryIndex) ? entries[static_cast<size_t> (entryIndex)].bindingKey.load() : 0;
}

void MidiBindingTable::armLearn (int entryIndex, bool toggleMode) noexcept
{
    // Index and mode share one atomic, so the audio thread cannot see one without the other. Entry
    // 5 in toggle mode is stored as 8197; indices stay below 288 and never reach the flag's bit.
    learnTarget.store (isEntryIndex (entryIndex) ? entryIndex + (toggleMode ? midiKeyToggleFlag : 0) : noLearn);
}

void MidiBindingTable::cancelLearn() noexcept
{
    learnTarget.store (noLearn);
}

void MidiBindingTable::clearBinding (int entryIndex) noexcept
{
    if (isEntryIndex (entryIndex))
        entries[static_cast<size_t> (entryIndex)].bindingKey.exchange (0);

    // Raised after the key is cleared, so an editor that sees the flag reads the new key.
    bindingsChanged.exchange (true);
    learnTarget.store (noLearn);
}
