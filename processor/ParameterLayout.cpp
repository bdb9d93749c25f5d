#include "processor/GRIMHALDEAudioProcessor.h"

#include <array>
#include <memory>
#include <vector>

// The 99 parameters in their fixed creation order. That order is the host's parameter list and
// the order of the MIDI-learn table's entries, and the identifiers are the keys of saved states
// and presets: never reorder, rename or remove one.

namespace
{
using Layout = juce::AudioProcessorValueTreeState::ParameterLayout;

juce::ParameterID makeId(const juce::String& identifier)
{
    return juce::ParameterID { identifier, 1 };
}

std::unique_ptr<juce::AudioParameterFloat> makeFloatParameter(const juce::String& identifier,
                                                              const juce::String& name,
                                                              float start,
                                                              float end,
                                                              float interval,
                                                              float defaultValue,
                                                              float skew = 1.0f)
{
    return std::make_unique<juce::AudioParameterFloat>(makeId(identifier),
                                                       name,
                                                       juce::NormalisableRange<float>(start, end, interval, skew),
                                                       defaultValue);
}

std::unique_ptr<juce::AudioParameterBool> makeBoolParameter(const juce::String& identifier,
                                                            const juce::String& name,
                                                            bool defaultValue)
{
    return std::make_unique<juce::AudioParameterBool>(makeId(identifier), name, defaultValue);
}

std::unique_ptr<juce::AudioParameterInt> makeIntParameter(const juce::String& identifier,
                                                          const juce::String& name,
                                                          int minimum,
                                                          int maximum,
                                                          int defaultValue)
{
    return std::make_unique<juce::AudioParameterInt>(makeId(identifier), name, minimum, maximum, defaultValue);
}

std::unique_ptr<juce::AudioParameterFloat> makeUnitFloatParameter(const juce::String& identifier,
                                                                  const juce::String& name,
                                                                  float defaultValue)
{
    return makeFloatParameter(identifier, name, 0.0f, 1.0f, 0.0f, defaultValue);
}

juce::String transposeValueToText(int value, int /*maximumStringLength*/)
{
    return (value > 0 ? "+" : "") + juce::String(value) + " st";
}

void addPageOrderPedalAndFxParameters(Layout& layout)
{
    layout.add(makeIntParameter("uiPage", "Page", 0, 2, 1));
    layout.add(makeIntParameter("pedalOrder", "Pedal Order", 0, 23, 0));

    layout.add(makeBoolParameter("p1On", "Scream On", false));
    layout.add(makeUnitFloatParameter("p1Drive", "Scream Drive", 0.5f));
    layout.add(makeUnitFloatParameter("p1Tone", "Scream Tone", 0.5f));
    layout.add(makeUnitFloatParameter("p1Level", "Scream Level", 0.75f));
    layout.add(makeUnitFloatParameter("p1Mix", "Scream Mix", 0.66f));
    layout.add(makeBoolParameter("p1Mode", "Scream Focus", false));

    layout.add(makeBoolParameter("p2On", "Snarl On", false));
    layout.add(makeUnitFloatParameter("p2Dist", "Snarl Dist", 0.5f));
    layout.add(makeUnitFloatParameter("p2Tone", "Snarl Tone", 0.5f));
    layout.add(makeUnitFloatParameter("p2Level", "Snarl Level", 0.75f));
    layout.add(makeUnitFloatParameter("p2Mix", "Snarl Mix", 0.66f));
    layout.add(makeBoolParameter("p2Mode", "Snarl Orange", false));

    layout.add(makeBoolParameter("p3On", "Hyper On", false));
    layout.add(makeUnitFloatParameter("p3Fuzz", "Hyper Fuzz", 0.5f));
    layout.add(makeUnitFloatParameter("p3Tone", "Hyper Tone", 0.5f));
    layout.add(makeUnitFloatParameter("p3Burn", "Hyper Burn", 0.0f));
    layout.add(makeUnitFloatParameter("p3Mix", "Hyper Mix", 0.66f));
    layout.add(makeBoolParameter("p3Mode", "Hyper Square", false));

    layout.add(makeBoolParameter("p4On", "Chaos On", false));
    layout.add(makeUnitFloatParameter("p4Dist", "Chaos Nuke", 0.5f));
    layout.add(makeUnitFloatParameter("p4Low", "Chaos Low", 0.5f));
    layout.add(makeUnitFloatParameter("p4High", "Chaos High", 0.5f));
    layout.add(makeUnitFloatParameter("p4Level", "Chaos Level", 0.75f));
    layout.add(makeUnitFloatParameter("p4Mix", "Chaos Mix", 0.66f));
    layout.add(makeBoolParameter("p4Mode", "Chaos Crush", false));

    layout.add(makeBoolParameter("fx1On", "Echo On", false));
    layout.add(makeUnitFloatParameter("fx1Time", "Echo Time", 0.35f));
    layout.add(makeUnitFloatParameter("fx1Feedback", "Echo Feedback", 0.35f));
    layout.add(makeUnitFloatParameter("fx1Tone", "Echo Tone", 0.5f));
    layout.add(makeUnitFloatParameter("fx1Mix", "Echo Mix", 0.3f));

    layout.add(makeBoolParameter("fx2On", "Chamber On", false));
    layout.add(makeUnitFloatParameter("fx2Decay", "Chamber Decay", 0.5f));
    layout.add(makeUnitFloatParameter("fx2Tone", "Chamber Tone", 0.5f));
    layout.add(makeUnitFloatParameter("fx2Blend", "Chamber Blend", 0.5f));
    layout.add(std::make_unique<juce::AudioParameterChoice>(makeId("fx2Type"),
                                                            "Chamber Type",
                                                            juce::StringArray { "Room", "Plate", "Hall", "Spring" },
                                                            1));

    layout.add(makeBoolParameter("fx3On", "Contour On", false));

    static constexpr std::array<const char*, 10> contourIds {
        "fx3b31", "fx3b62", "fx3b125", "fx3b250", "fx3b500", "fx3b1k", "fx3b2k", "fx3b4k", "fx3b8k", "fx3b16k"
    };
    static constexpr std::array<const char*, 10> contourNames {
        "EQ 31 Hz", "EQ 62 Hz", "EQ 125 Hz", "EQ 250 Hz", "EQ 500 Hz",
        "EQ 1 kHz", "EQ 2 kHz", "EQ 4 kHz", "EQ 8 kHz", "EQ 16 kHz"
    };

    for (size_t band = 0; band < contourIds.size(); ++band)
        layout.add(makeFloatParameter(contourIds[band], contourNames[band], -12.0f, 12.0f, 0.1f, 0.0f));
}

void addBoardP5P6Parameters(Layout& layout)
{
    layout.add(makeIntParameter("pedalBoard", "Pedal Board", 0, 2400, 1));

    layout.add(makeBoolParameter("p5On", "Merciless On", false));
    layout.add(makeUnitFloatParameter("p5Drive", "Merciless Drive", 0.5f));
    layout.add(makeUnitFloatParameter("p5Tone", "Merciless Tone", 0.5f));
    layout.add(makeUnitFloatParameter("p5Level", "Merciless Level", 0.75f));

    layout.add(makeBoolParameter("p6On", "OD-X On", false));
    layout.add(makeUnitFloatParameter("p6Drive", "OD-X Drive", 0.5f));
    layout.add(makeUnitFloatParameter("p6Tone", "OD-X Tone", 0.5f));
    layout.add(makeUnitFloatParameter("p6Level", "OD-X Level", 0.75f));
    layout.add(makeUnitFloatParameter("p6Bass", "OD-X 100Hz", 0.5f));
    layout.add(makeBoolParameter("p6Push", "OD-X Push", false));
}

void addChainP7Parameters(Layout& layout)
{
    layout.add(makeIntParameter("pedalChain", "Pedal Chain", 0, 65535, 1));

    layout.add(makeBoolParameter("p7On", "Swole On", false));
    layout.add(makeUnitFloatParameter("p7Loudness", "Swole Loudness", 0.75f));
    layout.add(makeUnitFloatParameter("p7Filter", "Swole Filter", 0.5f));
    layout.add(makeUnitFloatParameter("p7Sustain", "Swole Sustain", 0.5f));
    layout.add(makeUnitFloatParameter("p7Mix", "Swole Mix", 0.66f));
    layout.add(makeBoolParameter("p7Crunch", "Swole Crunch", false));
    layout.add(makeBoolParameter("p7Scoop", "Swole Scoop", true));
}
} // namespace

juce::AudioProcessorValueTreeState::ParameterLayout GRIMHALDEAudioProcessor::createParameterLayout()
{
    // 0 dB sits at the middle of the normalised range of "pre": skew = ln 0.5 / ln (24 / 36).
    const float preSkew = static_cast<float>(std::log(0.5) / std::log(24.0 / 36.0));

    std::vector<std::unique_ptr<juce::RangedAudioParameter>> global;
    global.push_back(makeFloatParameter("input", "Input", -24.0f, 24.0f, 0.01f, 0.0f));
    global.push_back(makeFloatParameter("pre", "Pre", -24.0f, 12.0f, 0.01f, 0.0f, preSkew));
    global.push_back(makeBoolParameter("gatebypass", "Gate Bypass", false));
    global.push_back(makeFloatParameter("gate", "Gate", -100.0f, 0.0f, 0.01f, -60.0f));
    global.push_back(makeFloatParameter("tone", "Tone", -1.0f, 1.0f, 0.001f, 0.0f));
    global.push_back(makeBoolParameter("stereo", "Stereo", false));
    global.push_back(makeBoolParameter("pedalbypass", "Pedal Bypass", false));
    global.push_back(makeBoolParameter("ampbypass", "Amp Bypass", false));
    global.push_back(makeFloatParameter("eq_low", "Low", -12.0f, 12.0f, 0.01f, 0.0f));
    global.push_back(makeFloatParameter("eq_mid", "Mid", -12.0f, 12.0f, 0.01f, 0.0f));
    global.push_back(makeFloatParameter("eq_high", "High", -12.0f, 12.0f, 0.01f, 0.0f));
    global.push_back(makeFloatParameter("tight", "Tight", 0.0f, 1.0f, 0.0001f, 0.0f));
    global.push_back(makeFloatParameter("tame", "Tame", 0.0f, 1.0f, 0.0001f, 0.0f));
    global.push_back(makeFloatParameter("presence", "Presence", -12.0f, 12.0f, 0.01f, 0.0f));
    global.push_back(makeFloatParameter("depth", "Depth", 0.0f, 1.0f, 0.0001f, 0.5f));
    global.push_back(makeFloatParameter("pedalMix", "Pedal Mix", 0.0f, 1.0f, 0.0001f, 0.5f));
    global.push_back(makeFloatParameter("output", "Output", -24.0f, 24.0f, 0.01f, 0.0f));
    global.push_back(makeIntParameter("ampProfile", "Amp Profile", 1, 9, 5));
    global.push_back(makeIntParameter("pedalProfile", "Pedal Profile", 1, 4, 1));
    global.push_back(makeIntParameter("irChoice", "IR Choice", 1, 4, 1));
    global.push_back(makeBoolParameter("irenable", "IR Enable", true));
    global.push_back(makeBoolParameter("bypass", "Bypass", false));
    global.push_back(makeBoolParameter("fxbypass", "FX Bypass", false));

    Layout layout(global.begin(), global.end());

    addPageOrderPedalAndFxParameters(layout);

    layout.add(std::make_unique<juce::AudioParameterInt>(makeId("transpose"),
                                                         "Transpose",
                                                         -12,
                                                         12,
                                                         0,
                                                         juce::AudioParameterIntAttributes()
                                                             .withLabel("st")
                                                             .withStringFromValueFunction(transposeValueToText)));
    layout.add(makeBoolParameter("transposeon", "Transpose On", false));
    layout.add(makeIntParameter("pedalSlots", "Pedal Slots", 0, 624, 1));

    addBoardP5P6Parameters(layout);
    addChainP7Parameters(layout);

    layout.add(makeBoolParameter("fxStereo", "Stereo FX", true));
    layout.add(makeBoolParameter("fxEchoStereo", "Echo Stereo", true));
    layout.add(makeBoolParameter("fxChamberStereo", "Chamber Stereo", true));
    layout.add(makeBoolParameter("fx1Sync", "Echo Sync", false));
    layout.add(makeBoolParameter("fx1PingPong", "Echo Ping Pong", true));
    layout.add(makeBoolParameter("fx2Shimmer", "Chamber Shimmer", false));

    return layout;
}
