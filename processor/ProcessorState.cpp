/*
 * Turns saved trees and blobs into a parameter tree that can be installed, and writes the current
 * one back out. A restored blob and a preset both pass through prepareForInstall, which copies,
 * repairs and migrates before the live tree is touched, so a rejected input changes nothing. They
 * differ in the parameters the input leaves out: a restore keeps their current values, a preset
 * returns them to their defaults. A ValueTree is a handle to shared nodes, so writing to a child
 * returned by the find helpers edits the tree it came from.
 */
#include "processor/ProcessorState.h"

#include "dsp/pedals/PedalChain.h"
#include "processor/MidiBindingTable.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <utility>

namespace
{
const juce::Identifier stateType { "PARAMS" };
const juce::Identifier paramType { "PARAM" };
const juce::Identifier idProperty { "id" };
const juce::Identifier valueProperty { "value" };
const juce::Identifier mappingsType { "MidiMappings" };
const juce::Identifier customIrPathProperty { "customIrPath" };
const juce::Identifier presetNameProperty { "grimhaldeCurrentPresetName" };

void logStateLine (const juce::String& text)
{
    juce::Logger::writeToLog ("GRIMHALDE state: " + text);
}

// A value as the framework reads it when it installs a tree: text is parsed as a number.
double numericValue (const juce::var& value)
{
    // Text without a leading number gives 0, and so does a missing property, which arrives here as
    // a void var.
    return value.isString() ? value.toString().getDoubleValue() : static_cast<double> (value);
}

float readValue (const juce::ValueTree& child)
{
    // A child without a value reads as 0; callers that must tell the two apart test hasProperty
    // first.
    return static_cast<float> (numericValue (child.getProperty (valueProperty)));
}

// Rounded half away from zero and clamped; a NaN gives the lower bound rather than undefined
// behaviour in the integer conversion.
int roundClamped (float value, int lowest, int highest)
{
    if (std::isnan (value))
        return lowest;

    // Clamping comes before the conversion, so a huge value cannot overflow the int. With bounds 1
    // and 4, 2.5 gives 3 and 9.7 gives 4.
    return static_cast<int> (
        std::round (std::clamp (value, static_cast<float> (lowest), static_cast<float> (highest))));
}

void writeValue (juce::ValueTree& child, float value)
{
    child.setProperty (valueProperty, static_cast<double> (value), nullptr);
}

// Appends without looking for an existing child of that id, so callers search first to avoid
// duplicates.
juce::ValueTree appendParam (juce::ValueTree& state, const juce::String& identifier, float value)
{
    juce::ValueTree child { paramType };
    child.setProperty (idProperty, identifier, nullptr);
    writeValue (child, value);
    state.appendChild (child, nullptr);
    return child;
}

// The six tree operations of the migrations differ in how they match a child and what they
// overwrite; each one names its rule.

juce::ValueTree findParamChild (const juce::ValueTree& state, const juce::String& identifier)
{
    // Both the type and the id must match, and the first match wins; that is also the child
    // sanitiseParameterValues keeps among duplicates.
    for (const auto& child : state)
        if (child.hasType (paramType) && child.getProperty (idProperty).toString() == identifier)
            return child;

    return {};
}

juce::ValueTree findChildWithId (const juce::ValueTree& state, const juce::String& identifier)
{
    // The type is not checked, so a child of another type with this id is found as well.
    for (const auto& child : state)
        if (child.getProperty (idProperty).toString() == identifier)
            return child;

    return {};
}

float getParamValue (const juce::ValueTree& state, const juce::String& identifier)
{
    // A missing child and a missing value both give 0, the same as a stored 0; the chain migration
    // relies on this to read an absent switch as off.
    const auto child = findParamChild (state, identifier);
    return child.isValid() && child.hasProperty (valueProperty) ? readValue (child) : 0.0f;
}

void setParamValueMatchingType (juce::ValueTree& state, const juce::String& identifier, float value)
{
    if (auto child = findParamChild (state, identifier); child.isValid())
        writeValue (child, value);
    else
        appendParam (state, identifier, value);
}

void setParamValueMatchingId (juce::ValueTree& state, const juce::String& identifier, float value)
{
    if (auto child = findChildWithId (state, identifier); child.isValid())
        writeValue (child, value);
    else
        appendParam (state, identifier, value);
}

void setParamValueIfAbsent (juce::ValueTree& state, const juce::String& identifier, float value)
{
    // A child that exists without a value counts as present and stays without one, unlike in
    // ensureParamValue.
    if (!findChildWithId (state, identifier).isValid())
        appendParam (state, identifier, value);
}

void ensureParamValue (juce::ValueTree& state, const juce::String& identifier, float value)
{
    // An existing value is never overwritten; only a missing child or a missing value is filled
    // in.
    auto child = findParamChild (state, identifier);

    if (!child.isValid())
        appendParam (state, identifier, value);
    else if (!child.hasProperty (valueProperty))
        writeValue (child, value);
}

// The range a sanitised value is clamped to: the parameter's own range, except where a
// migration still reads a value that older versions allowed.
std::pair<double, double> acceptedRange (const juce::RangedAudioParameter& parameter)
{
    const auto& range = parameter.getNormalisableRange();
    double highest = range.end;

    // Older versions had a fifth chamber type; migrateFxState turns it into "Hall" with shimmer.
    if (parameter.getParameterID() == "fx2Type")
        highest = std::max (highest, 4.0);

    return { static_cast<double> (range.start), highest };
}
} // namespace

juce::ValueTree ProcessorState::createStartupState()
{
    // The array length must equal the number of entries: a larger length would leave trailing
    // entries with a null name, which the loop below would still append.
    static const std::array<std::pair<const char*, float>, 22> startupValues { {
        { "ampProfile", 6.0f }, { "ampbypass", 0.0f }, { "bypass", 0.0f },       { "depth", 0.496f },
        { "eq_high", 0.48f },   { "eq_low", 1.06f },   { "eq_mid", -1.06f },     { "gate", -60.0f },
        { "gatebypass", 0.0f }, { "input", 0.0f },     { "irChoice", 3.0f },     { "irenable", 1.0f },
        { "output", 0.0f },     { "pedalMix", 1.0f },  { "pedalProfile", 2.0f }, { "pedalbypass", 0.0f },
        { "pre", 0.0f },        { "presence", 0.58f }, { "stereo", 0.0f },       { "tame", 0.252f },
        { "tight", 0.2f },      { "tone", 0.112f },
    } };

    juce::ValueTree state { stateType };

    for (const auto& [identifier, value] : startupValues)
        appendParam (state, identifier, value);

    return state;
}

juce::ValueTree ProcessorState::migratePedalModelState (const juce::ValueTree& state)
{
    // The presence of "p1On" marks a state that already has the pedal switches. The early returns
    // hand back the same shared tree, not a copy.
    if (!state.isValid() || findChildWithId (state, "p1On").isValid())
        return state;

    const auto profileChild = findChildWithId (state, "pedalProfile");
    const auto mixChild = findChildWithId (state, "pedalMix");
    const auto toneChild = findChildWithId (state, "tone");

    if (!profileChild.isValid() && !mixChild.isValid() && !toneChild.isValid())
        return state;

    // A missing profile counts as pedal 1, a missing mix as 0 and a missing tone as the middle
    // position 0.5.
    const int pedal = profileChild.isValid() ? roundClamped (readValue (profileChild), 1, 4) : 1;
    const float mix = mixChild.isValid() ? std::clamp (readValue (mixChild), 0.0f, 1.0f) : 0.0f;
    // The old tone is mapped from the range -1 to 1 onto 0 to 1: the start-up value 0.112 becomes
    // 1.112 / 2 = 0.556.
    const float tone = toneChild.isValid() ? std::clamp ((readValue (toneChild) + 1.0f) / 2.0f, 0.0f, 1.0f) : 0.5f;

    // The edits go to a copy, so the caller's tree keeps its old form.
    auto migrated = state.createCopy();
    const auto set = [&migrated] (const char* identifier, float value)
    { setParamValueMatchingId (migrated, identifier, value); };

    // Profiles 1 and 2 both switch on the first pedal and are told apart by "p1Mode" below.
    set ("p1On", pedal == 1 || pedal == 2 ? 1.0f : 0.0f);
    set ("p2On", 0.0f);
    set ("p3On", pedal == 3 ? 1.0f : 0.0f);
    set ("p4On", pedal == 4 ? 1.0f : 0.0f);

    // pedal was clamped to 1 to 4, so the default case is exactly 4. Example: profile 2, mix 1 and
    // tone 0.112 give "p1On" 1, "p1Mix" 1, "p1Tone" 0.556, "p1Mode" 1 and "p1Drive" 0.65.
    switch (pedal)
    {
        case 1:
            set ("p1Mix", mix);
            set ("p1Tone", tone);
            set ("p1Mode", 0.0f);
            break;
        case 2:
            set ("p1Mix", mix);
            set ("p1Tone", tone);
            set ("p1Mode", 1.0f);
            set ("p1Drive", 0.65f);
            break;
        case 3:
            set ("p3Mix", mix);
            set ("p3Tone", tone);
            set ("p3Mode", 0.0f);
            set ("p3Burn", 0.4f);
            break;
        default:
            // The Chaos settings of older states are kept where they exist.
            setParamValueIfAbsent (migrated, "p4Mix", mix);
            // The old tone is not carried over to this pedal.
            setParamValueIfAbsent (migrated, "p4Mode", 0.0f);
            setParamValueIfAbsent (migrated, "p4Low", 0.8f);
            setParamValueIfAbsent (migrated, "p4High", 0.8f);
            setParamValueIfAbsent (migrated, "p4Dist", 0.7f);
            break;
    }

    return migrated;
}

void ProcessorState::migratePedalChainState (juce::ValueTree& state)
{
    // A chain that already holds a value takes precedence over all older encodings and ends the
    // migration; a chain child without a value is treated as absent.
    if (const auto chainChild = findParamChild (state, "pedalChain");
        chainChild.isValid() && chainChild.hasProperty (valueProperty))
        return;

    // The sources are tried in order: the board, then the slots, then the single pedal switches
    // with their order value.
    const auto boardChild = findParamChild (state, "pedalBoard");
    const auto slotsChild = findParamChild (state, "pedalSlots");
    int chain = 0;

    if (boardChild.isValid() && boardChild.hasProperty (valueProperty))
    {
        // The upper bound belongs to the second argument of the decoder: 2400 is 7 to the fourth
        // power minus 1, and 624 in the next branch is 5 to the fourth power minus 1. Changing one
        // means changing the other.
        chain = morvak::dsp::encodePedalChain (
            morvak::dsp::decodePedalChain (roundClamped (readValue (boardChild), 0, 2400), 7), 16);
    }
    else if (slotsChild.isValid() && slotsChild.hasProperty (valueProperty))
    {
        chain = morvak::dsp::encodePedalChain (
            morvak::dsp::decodePedalChain (roundClamped (readValue (slotsChild), 0, 624), 5), 16);
    }
    else
    {
        // Index 0 reads "p1On", index 1 "p2On" and so on. An older single-pedal state gets these
        // switches from migratePedalModelState, which therefore has to run first.
        std::array<bool, morvak::dsp::numPedalSlots> pedalOn {};
        for (int pedal = 0; pedal < morvak::dsp::numPedalSlots; ++pedal)
            pedalOn[static_cast<size_t> (pedal)] = getParamValue (state, "p" + juce::String (pedal + 1) + "On") > 0.5f;

        chain =
            morvak::dsp::encodePedalChainFromOrder (pedalOn, roundClamped (getParamValue (state, "pedalOrder"), 0, 23));
    }

    setParamValueMatchingType (state, "pedalChain", static_cast<float> (chain));

    // The chain is decoded again after clamping, so the two older encodings are both written from
    // the same slots, whichever source supplied the chain.
    const auto slots = morvak::dsp::decodePedalChain (std::clamp (chain, 0, morvak::dsp::maxPedalChainValue), 16);
    setParamValueMatchingType (state, "pedalBoard", static_cast<float> (morvak::dsp::encodePedalChain (slots, 7)));
    setParamValueMatchingType (state, "pedalSlots", static_cast<float> (morvak::dsp::encodePedalChain (slots, 5)));
}

void ProcessorState::migrateFxState (juce::ValueTree& state)
{
    // This must come first: the next line reads the child without checking that it exists or holds
    // a value.
    ensureParamValue (state, "fxStereo", 0.0f);
    // The single older switch seeds both newer ones. With "fxStereo" at 1 and neither newer switch
    // stored, both become 1; a stored newer switch keeps its own value.
    const float stereo = readValue (findParamChild (state, "fxStereo")) > 0.5f ? 1.0f : 0.0f;
    ensureParamValue (state, "fxEchoStereo", stereo);
    ensureParamValue (state, "fxChamberStereo", stereo);

    float shimmer = 0.0f;

    if (auto typeChild = findParamChild (state, "fx2Type");
        typeChild.isValid() && typeChild.hasProperty (valueProperty) && readValue (typeChild) > 3.5f)
    {
        // Any type above 3.5, such as the old 4, becomes 2. The shimmer set here is only a
        // fallback for the call below, so a stored "fx2Shimmer" value stays.
        writeValue (typeChild, 2.0f);
        shimmer = 1.0f;
    }

    ensureParamValue (state, "fx2Shimmer", shimmer);
    ensureParamValue (state, "fx1Sync", 0.0f);
    ensureParamValue (state, "fx1PingPong", 1.0f);
}

void ProcessorState::sanitiseParameterValues (juce::ValueTree& state,
                                              const juce::AudioProcessorValueTreeState& parameters)
{
    std::set<juce::String> seen;
    int nonFinite = 0;
    int outOfRange = 0;
    int duplicates = 0;

    // The index advances only when a child stays: removing one moves the next child into the same
    // position, and a plain increment would skip it.
    for (int index = 0; index < state.getNumChildren();)
    {
        auto child = state.getChild (index);
        const auto identifier = child.getProperty (idProperty).toString();
        const auto* parameter = parameters.getParameter (identifier);

        if (parameter == nullptr)
        {
            // Children that name no current parameter are left alone, among them the MIDI bindings
            // and any older ids the migrations still have to read.
            ++index;
            continue;
        }

        if (!seen.insert (identifier).second)
        {
            state.removeChild (index, nullptr);
            ++duplicates;
            continue;
        }

        if (child.hasProperty (valueProperty))
        {
            // The check is made in double: 1e300 is finite here and gets clamped, whereas it would
            // not fit a float.
            const double value = numericValue (child.getProperty (valueProperty));
            const auto [lowest, highest] = acceptedRange (*parameter);

            // This test has to precede the range test, because a NaN compares false with both
            // bounds and would pass as in range.
            if (!std::isfinite (value))
            {
                // getDefaultValue is normalised to 0 to 1, while the tree stores values in the
                // parameter's own range.
                writeValue (child, parameter->convertFrom0to1 (parameter->getDefaultValue()));
                ++nonFinite;
            }
            else if (value < lowest || value > highest)
            {
                writeValue (child, static_cast<float> (std::clamp (value, lowest, highest)));
                ++outOfRange;
            }
        }

        ++index;
    }

    if (nonFinite + outOfRange + duplicates > 0)
        logStateLine ("repaired " + juce::String (nonFinite) + " non-finite, " + juce::String (outOfRange)
                      + " out-of-range and " + juce::String (duplicates) + " duplicate parameter values");
}

juce::ValueTree ProcessorState::prepareForInstall (const juce::ValueTree& state,
                                                   const juce::AudioProcessorValueTreeState& parameters)
{
    if (!state.isValid())
        return {};

    // All later steps write in place, so the deep copy is what protects the caller's tree.
    auto sanitised = state.createCopy();
    sanitiseParameterValues (sanitised, parameters);

    // The order matters: the migrations read values that have already been repaired, and the chain
    // migration reads the pedal switches that the model migration writes. The returned tree may
    // share its nodes with sanitised, which is harmless because that is already a private copy.
    auto migrated = migratePedalModelState (sanitised);
    migratePedalChainState (migrated);
    migrateFxState (migrated);
    return migrated;
}

juce::ValueTree ProcessorState::copyParameterState (juce::AudioProcessorValueTreeState& parameters)
{
    // copyState returns a separate tree, so the values filled in below do not reach the live one.
    auto state = parameters.copyState();

    // The framework gives a parameter that an installed tree did not name (the start-up state
    // names only some) a child without a value until the parameter first moves; a saved state
    // must still say what value every parameter has.
    for (auto child : state)
        if (child.hasType (paramType) && !child.hasProperty (valueProperty))
            if (const auto* raw = parameters.getRawParameterValue (child.getProperty (idProperty).toString()))
                writeValue (child, raw->load());

    return state;
}

bool ProcessorState::installPreset (const juce::ValueTree& preset,
                                    const juce::String& name,
                                    juce::AudioProcessorValueTreeState& parameters)
{
    const auto prepared = prepareForInstall (preset, parameters);

    // Nothing live has been touched up to this point, so failure leaves the current sound and
    // preset name in place.
    if (!prepared.isValid())
        return false;

    // Only parameter values travel with a preset: a file's bindings, impulse-response path or
    // anything else it carries stay out of the live tree.
    juce::ValueTree state { stateType };
    std::set<juce::String> named;

    for (const auto& child : prepared)
    {
        const auto identifier = child.getProperty (idProperty).toString();

        if (child.hasType (paramType) && parameters.getParameter (identifier) != nullptr)
        {
            // A node can have only one parent, and this one still belongs to prepared, so a copy
            // is appended.
            state.appendChild (child.createCopy(), nullptr);
            named.insert (identifier);
        }
    }

    // Defaults are written out explicitly for parameters not named so far, including those the
    // migrations did not add.
    for (auto* parameter : parameters.processor.getParameters())
        if (const auto* ranged = dynamic_cast<const juce::RangedAudioParameter*> (parameter))
            if (named.count (ranged->getParameterID()) == 0)
                appendParam (state, ranged->getParameterID(), ranged->convertFrom0to1 (ranged->getDefaultValue()));

    // The name is set before the tree is installed, so parameters and name change together.
    state.setProperty (presetNameProperty, name, nullptr);
    parameters.replaceState (state);
    return true;
}

void ProcessorState::writeState (juce::AudioProcessorValueTreeState& parameters,
                                 const MidiBindingTable& bindings,
                                 const juce::String& customIrPath,
                                 juce::MemoryBlock& destination)
{
    // Everything below edits this copy; the live tree keeps the bindings and path it was restored
    // with.
    auto state = copyParameterState (parameters);

    // A restored tree carries the bindings of its blob; the current ones replace them.
    for (auto old = state.getChildWithName (mappingsType); old.isValid(); old = state.getChildWithName (mappingsType))
        state.removeChild (old, nullptr);

    state.appendChild (bindings.saveToState(), nullptr);
    state.setProperty (customIrPathProperty, customIrPath, nullptr);

    // If no XML can be made, the destination block is left as the caller passed it.
    if (const auto xml = state.createXml())
        juce::AudioProcessor::copyXmlToBinary (*xml, destination);
}

bool ProcessorState::restoreState (const void* data,
                                   int sizeInBytes,
                                   juce::AudioProcessorValueTreeState& parameters,
                                   MidiBindingTable& bindings,
                                   const UserResponseAccess& userResponse)
{
    // A null pointer or a size of zero or less is treated like unreadable data and never reaches
    // the reader.
    const auto xml =
        data != nullptr && sizeInBytes > 0 ? juce::AudioProcessor::getXmlFromBinary (data, sizeInBytes) : nullptr;

    if (xml == nullptr)
    {
        logStateLine ("ignored a blob of " + juce::String (sizeInBytes) + " bytes that holds no readable state");
        return false;
    }

    // The framework reads whatever part of a cut-off blob is present, and its reader accepts
    // missing closing tags, so a truncated blob could install half a state.
    if (const auto declaredLength =
            static_cast<juce::int64> (juce::ByteOrder::littleEndianInt (static_cast<const char*> (data) + 4));
        sizeInBytes - 8 < declaredLength)
    {
        // The framework puts eight bytes before the text, the second four holding its length. A
        // blob of 108 bytes declaring 100 passes, since 108 - 8 is not below 100; at 107 bytes it
        // is refused. The length can be read because the framework's reader only returns XML for
        // data longer than that header.
        logStateLine ("ignored a truncated blob of " + juce::String (sizeInBytes) + " bytes that declares "
                      + juce::String (declaredLength) + " bytes of state");
        return false;
    }

    if (!xml->hasTagName (stateType.toString()))
    {
        logStateLine ("ignored a blob whose root is <" + xml->getTagName() + "> instead of <PARAMS>");
        return false;
    }

    auto state = prepareForInstall (juce::ValueTree::fromXml (*xml), parameters);

    if (!state.isValid())
    {
        logStateLine ("ignored a blob that could not be read as a state tree");
        return false;
    }

    // Runs after the migrations, so values they derived from older settings count as named and are
    // not replaced by current ones.
    keepValuesOfUnnamedParameters (state, parameters);
    parameters.replaceState (state);
    // The parameters are already installed here, because the bindings follow the restored board. A
    // state without a bindings child passes an invalid tree.
    bindings.loadFromState (state.getChildWithName (mappingsType));
    // A state without this property gives an empty path, which leaves the response in use
    // untouched.
    restoreCustomIrPath (state.getProperty (customIrPathProperty).toString(), userResponse);
    return true;
}

void ProcessorState::keepValuesOfUnnamedParameters (juce::ValueTree& state,
                                                    const juce::AudioProcessorValueTreeState& parameters)
{
    // Every id in the tree counts, even on a child without a value, so no second child is added
    // for it.
    std::set<juce::String> named;
    for (const auto& child : state)
        named.insert (child.getProperty (idProperty).toString());

    for (auto* parameter : parameters.processor.getParameters())
    {
        if (const auto* ranged = dynamic_cast<const juce::RangedAudioParameter*> (parameter))
        {
            const auto identifier = ranged->getParameterID();

            // The raw value is in the parameter's own range, the form the tree stores, so no
            // conversion is needed.
            if (named.count (identifier) == 0)
                appendParam (state, identifier, parameters.getRawParameterValue (identifier)->load());
        }
    }
}

void ProcessorState::restoreCustomIrPath (const juce::String& restoredPath, const UserResponseAccess& userResponse)
{
    // An empty path does not clear the current response, and an unchanged path avoids loading the
    // same file again.
    if (restoredPath.isEmpty() || restoredPath == userResponse.getPath())
        return;

    // Only an absolute path is turned into a File; any other text goes straight to storePath.
    if (juce::File::isAbsolutePath (restoredPath))
    {
        const juce::File file { restoredPath };

        // load may be an empty function, so it is tested before the call. On success it has set
        // the path itself, and storing it again is unnecessary.
        if (file.existsAsFile() && userResponse.load && userResponse.load (file))
            return;
    }

    // The file is missing or could not be loaded: the path stays in the state, so that the
    // project still names it when it is saved again, and the response in use plays on.
    userResponse.storePath (restoredPath);
}
