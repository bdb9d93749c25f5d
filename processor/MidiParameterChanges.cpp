#include "processor/MidiParameterChanges.h"

void MidiParameterChanges::build (const juce::Array<juce::AudioProcessorParameter*>& parameters,
                                  juce::AudioProcessorValueTreeState* tree)
{
    parameterTree = tree;

    for (auto* parameter : parameters)
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        const int index = parameter->getParameterIndex();
        if (ranged == nullptr || index < 0 || index >= capacity)
            continue;

        auto& entry = entries[static_cast<size_t> (index)];
        entry.parameter = ranged;
        entry.rawValue = tree != nullptr ? tree->getRawParameterValue (ranged->getParameterID()) : nullptr;
    }
}

void MidiParameterChanges::set (juce::RangedAudioParameter& parameter, float normalised) noexcept
{
    parameter.setValue (normalised);

    const int index = parameter.getParameterIndex();
    if (index < 0 || index >= capacity)
        return;

    auto& entry = entries[static_cast<size_t> (index)];
    if (entry.parameter != &parameter)
        return;

    const float stored = parameter.getValue();
    entry.latest.store (stored);
    if (entry.rawValue != nullptr)
        entry.rawValue->store (parameter.convertFrom0to1 (stored));

    entry.pending.store (true, std::memory_order_release);
    anyPending.store (true, std::memory_order_release);
}

void MidiParameterChanges::deliver (const std::function<void (const juce::String&, float)>& changed)
{
    if (!anyPending.exchange (false, std::memory_order_acq_rel))
        return;

    static const juce::Identifier idProperty { "id" };
    static const juce::Identifier valueProperty { "value" };

    for (auto& entry : entries)
    {
        if (!entry.pending.exchange (false, std::memory_order_acq_rel))
            continue;

        // The value comes from the entry, not the parameter: bringing the tree up to date below
        // makes its adapter write the value delivered back into the parameter, which undoes a
        // newer one the audio thread set meanwhile. That newer change is pending again, and its
        // delivery puts the newest value back first.
        auto& parameter = *entry.parameter;
        const float normalised = entry.latest.load();
        const float value = parameter.convertFrom0to1 (normalised);
        parameter.setValue (normalised);
        if (entry.rawValue != nullptr)
            entry.rawValue->store (value);

        // The host, an editor's attachments and the tree's own adapter listen to the parameter.
        // The adapter already holds this value, so it passes on nothing and marks nothing for
        // saving: the stored value is brought up to date here instead.
        parameter.sendValueChangedMessageToListeners (normalised);

        if (parameterTree != nullptr)
        {
            auto stored = parameterTree->state.getChildWithProperty (idProperty, parameter.getParameterID());
            if (stored.isValid())
                stored.setProperty (valueProperty, value, nullptr);
        }

        if (changed)
            changed (parameter.getParameterID(), value);
    }
}
