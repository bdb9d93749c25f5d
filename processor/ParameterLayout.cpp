/*
 * Turns the table of parameter descriptors into the framework parameters of the processor's value
 * tree state. createParameterLayout walks the table, makeParameter picks the framework type by the
 * descriptor's kind, and small helpers convert identifiers, names and display text. Integers have
 * a builder of their own because some of them show their value in semitones.
 */
#include "processor/GRIMHALDEAudioProcessor.h"

#include "processor/ParameterDescriptors.h"

#include <memory>
#include <vector>

// The parameters, built from their descriptors in creation order.

namespace
{
juce::ParameterID makeId (const ParameterDescriptor& descriptor)
{
    // Pointer and length are passed together, so the identifier needs no terminating zero. The 1
    // is the framework's version hint for the parameter.
    return juce::ParameterID { juce::String (descriptor.identifier.data(), descriptor.identifier.size()), 1 };
}

juce::String nameOf (const ParameterDescriptor& descriptor)
{
    return juce::String (descriptor.name.data(), descriptor.name.size());
}

juce::String transposeValueToText (int value, int /*maximumStringLength*/)
{
    // The minus sign comes from the number itself, so only the plus is added: 3 reads "+3 st", 0
    // reads "0 st" and -5 reads "-5 st".
    return (value > 0 ? "+" : "") + juce::String (value) + " st";
}

std::unique_ptr<juce::AudioParameterInt> makeIntParameter (const ParameterDescriptor& descriptor)
{
    const auto minimum = static_cast<int> (descriptor.minimum);
    const auto maximum = static_cast<int> (descriptor.maximum);
    const auto defaultValue = static_cast<int> (descriptor.defaultValue);

    if (descriptor.valueText == ParameterValueText::semitones)
        return std::make_unique<juce::AudioParameterInt> (
            makeId (descriptor),
            nameOf (descriptor),
            minimum,
            maximum,
            defaultValue,
            juce::AudioParameterIntAttributes().withLabel ("st").withStringFromValueFunction (transposeValueToText));

    return std::make_unique<juce::AudioParameterInt> (
        makeId (descriptor), nameOf (descriptor), minimum, maximum, defaultValue);
}

std::unique_ptr<juce::RangedAudioParameter> makeParameter (const ParameterDescriptor& descriptor)
{
    switch (descriptor.kind)
    {
        case ParameterKind::floating:
            return std::make_unique<juce::AudioParameterFloat> (
                makeId (descriptor),
                nameOf (descriptor),
                juce::NormalisableRange<float> (
                    descriptor.minimum, descriptor.maximum, descriptor.interval, descriptor.skew),
                descriptor.defaultValue);
        case ParameterKind::integer:
            return makeIntParameter (descriptor);
        case ParameterKind::boolean:
            return std::make_unique<juce::AudioParameterBool> (
                makeId (descriptor), nameOf (descriptor), descriptor.defaultValue > 0.5f);
        case ParameterKind::choice:
            break;
    }

    // The entries come from chamberTypeNames whichever choice descriptor is built, and the default
    // value is an index into that list.
    juce::StringArray choices;
    for (const char* choice : chamberTypeNames)
        choices.add (choice);
    return std::make_unique<juce::AudioParameterChoice> (
        makeId (descriptor), nameOf (descriptor), choices, static_cast<int> (descriptor.defaultValue));
}
} // namespace

juce::AudioProcessorValueTreeState::ParameterLayout GRIMHALDEAudioProcessor::createParameterLayout()
{
    std::vector<std::unique_ptr<juce::RangedAudioParameter>> created;
    for (const auto& descriptor : parameterDescriptors)
        created.push_back (makeParameter (descriptor));

    // The layout moves the pointers out of the vector and owns the parameters from here on.
    return { created.begin(), created.end() };
}
