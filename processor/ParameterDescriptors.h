#pragma once

#include <array>
#include <cstddef>
#include <string_view>

// The one description of every parameter, in creation order. The layout builds the parameters
// from it, the MIDI-learn table takes its entries and the pedals' slot controls from it, the
// per-piece push finds each pedal's values and the contour bands in it, and the editor reads
// names, ranges and roles from it.
//
// The creation order is the host's parameter list and the order of the MIDI-learn entries, and
// the identifiers are the keys of saved states and preset files: never reorder, rename or remove
// an entry; new parameters go at the end.

enum class ParameterKind
{
    floating,
    integer,
    boolean,
    choice,
};

// What a parameter is for.
enum class ParameterRole
{
    sound,         // read by the audio side
    contourBand,   // one of the ten contour bands, in band order
    boardEncoding, // an older encoding of the board, kept in step by the editor for old readers
    legacy,        // of the older single-pedal layout: kept in states and presets, changes nothing
    editorPage,    // the editor's current page, saved with the state
};

// How a parameter shows its value: the framework's default text, or signed semitones ("+3 st").
enum class ParameterValueText
{
    framework,
    semitones,
};

struct ParameterDescriptor
{
    std::string_view identifier;
    std::string_view name;
    ParameterKind kind;
    // Range in the parameter's own unit; for a choice, the indices of its choices.
    float minimum;
    float maximum;
    // Step of a floating parameter, 0 for continuous.
    float interval;
    float skew;
    // In the parameter's own unit: a choice's index, 0 or 1 for a switch.
    float defaultValue;
    ParameterValueText valueText;
    ParameterRole role;
    // The pedal (0 Scream .. 6 Swole) a pedal parameter belongs to, else -1.
    int pedal;
    // A pedal parameter's place in its pedal's update: 0 the on switch, then the knobs and mode
    // switches in the order the pedal's update takes them; -1 when none.
    int pedalValue;
    // A pedal parameter's control in a board slot's MIDI-learn entries: 0 "On", 1..5 "Knob 1" to
    // "Knob 5", 6 and 7 "Switch 1" and "Switch 2"; -1 when it has none.
    int slotControl;
};

inline constexpr int pedalCount = 7;
// Values of one pedal's update record: its on switch and up to seven knobs and switches.
inline constexpr int valuesPerPedal = 8;
inline constexpr int contourBandCount = 10;

// The four choices of "fx2Type", by index.
inline constexpr std::array<const char*, 4> chamberTypeNames { "Room", "Plate", "Hall", "Spring" };

namespace parameter_descriptor_rows
{
constexpr ParameterDescriptor floating (std::string_view identifier,
                                        std::string_view name,
                                        float minimum,
                                        float maximum,
                                        float interval,
                                        float defaultValue,
                                        float skew = 1.0f,
                                        ParameterRole role = ParameterRole::sound)
{
    return { identifier, name,         ParameterKind::floating,       minimum, maximum, interval,
             skew,       defaultValue, ParameterValueText::framework, role,    -1,      -1,
             -1 };
}

constexpr ParameterDescriptor integer (std::string_view identifier,
                                       std::string_view name,
                                       int minimum,
                                       int maximum,
                                       int defaultValue,
                                       ParameterRole role = ParameterRole::sound)
{
    return { identifier,
             name,
             ParameterKind::integer,
             static_cast<float> (minimum),
             static_cast<float> (maximum),
             1.0f,
             1.0f,
             static_cast<float> (defaultValue),
             ParameterValueText::framework,
             role,
             -1,
             -1,
             -1 };
}

constexpr ParameterDescriptor toggle (std::string_view identifier, std::string_view name, bool defaultValue)
{
    return { identifier,
             name,
             ParameterKind::boolean,
             0.0f,
             1.0f,
             1.0f,
             1.0f,
             defaultValue ? 1.0f : 0.0f,
             ParameterValueText::framework,
             ParameterRole::sound,
             -1,
             -1,
             -1 };
}

// "fx2Type": the chamber types by index.
constexpr ParameterDescriptor choice (std::string_view identifier, std::string_view name, int defaultIndex)
{
    return { identifier,
             name,
             ParameterKind::choice,
             0.0f,
             static_cast<float> (chamberTypeNames.size() - 1),
             1.0f,
             1.0f,
             static_cast<float> (defaultIndex),
             ParameterValueText::framework,
             ParameterRole::sound,
             -1,
             -1,
             -1 };
}

constexpr ParameterDescriptor
semitones (std::string_view identifier, std::string_view name, int minimum, int maximum, int defaultValue)
{
    auto descriptor = integer (identifier, name, minimum, maximum, defaultValue);
    descriptor.valueText = ParameterValueText::semitones;
    return descriptor;
}

// A continuous knob 0..1.
constexpr ParameterDescriptor unit (std::string_view identifier, std::string_view name, float defaultValue)
{
    return floating (identifier, name, 0.0f, 1.0f, 0.0f, defaultValue);
}

constexpr ParameterDescriptor ofPedal (ParameterDescriptor descriptor, int pedal, int pedalValue, int slotControl)
{
    descriptor.pedal = pedal;
    descriptor.pedalValue = pedalValue;
    descriptor.slotControl = slotControl;
    return descriptor;
}

constexpr ParameterDescriptor pedalSwitch (std::string_view identifier, std::string_view name, int pedal)
{
    return ofPedal (toggle (identifier, name, false), pedal, 0, 0);
}

constexpr ParameterDescriptor pedalKnob (
    std::string_view identifier, std::string_view name, float defaultValue, int pedal, int pedalValue, int slotControl)
{
    return ofPedal (unit (identifier, name, defaultValue), pedal, pedalValue, slotControl);
}

constexpr ParameterDescriptor pedalMode (
    std::string_view identifier, std::string_view name, bool defaultValue, int pedal, int pedalValue, int slotControl)
{
    return ofPedal (toggle (identifier, name, defaultValue), pedal, pedalValue, slotControl);
}

constexpr ParameterDescriptor contourBand (std::string_view identifier, std::string_view name)
{
    return floating (identifier, name, -12.0f, 12.0f, 0.1f, 0.0f, 1.0f, ParameterRole::contourBand);
}

// 0 dB sits at the middle of the normalised range of "pre": skew = ln 0.5 / ln (24 / 36).
inline constexpr float preSkew = 1.70951129f;

constexpr int scream = 0, snarl = 1, hyper = 2, chaos = 3, merciless = 4, odx = 5, swole = 6;
constexpr auto legacy = ParameterRole::legacy;
constexpr auto boardEncoding = ParameterRole::boardEncoding;

// clang-format off
// Columns: identifier, name, then for a float minimum, maximum, step, default (and skew, role);
// for an integer minimum, maximum, default (and role); for a switch its default; for a pedal's
// parameter its default, pedal, place in the pedal's update and slot control.
inline constexpr std::array all {
    floating    ("input",            "Input",           -24.0f,   24.0f,    0.01f,    0.0f),
    floating    ("pre",              "Pre",             -24.0f,   12.0f,    0.01f,    0.0f,     preSkew),
    toggle      ("gatebypass",       "Gate Bypass",     false),
    floating    ("gate",             "Gate",            -100.0f,  0.0f,     0.01f,    -60.0f),
    floating    ("tone",             "Tone",            -1.0f,    1.0f,     0.001f,   0.0f,     1.0f,     legacy),
    toggle      ("stereo",           "Stereo",          false),
    toggle      ("pedalbypass",      "Pedal Bypass",    false),
    toggle      ("ampbypass",        "Amp Bypass",      false),
    floating    ("eq_low",           "Low",             -12.0f,   12.0f,    0.01f,    0.0f),
    floating    ("eq_mid",           "Mid",             -12.0f,   12.0f,    0.01f,    0.0f),
    floating    ("eq_high",          "High",            -12.0f,   12.0f,    0.01f,    0.0f),
    floating    ("tight",            "Tight",           0.0f,     1.0f,     0.0001f,  0.0f),
    floating    ("tame",             "Tame",            0.0f,     1.0f,     0.0001f,  0.0f),
    floating    ("presence",         "Presence",        -12.0f,   12.0f,    0.01f,    0.0f),
    floating    ("depth",            "Depth",           0.0f,     1.0f,     0.0001f,  0.5f),
    floating    ("pedalMix",         "Pedal Mix",       0.0f,     1.0f,     0.0001f,  0.5f,     1.0f,     legacy),
    floating    ("output",           "Output",          -24.0f,   24.0f,    0.01f,    0.0f),
    integer     ("ampProfile",       "Amp Profile",     1,        9,        5),
    integer     ("pedalProfile",     "Pedal Profile",   1,        4,        1,        legacy),
    integer     ("irChoice",         "IR Choice",       1,        4,        1),
    toggle      ("irenable",         "IR Enable",       true),
    toggle      ("bypass",           "Bypass",          false),
    toggle      ("fxbypass",         "FX Bypass",       false),
    integer     ("uiPage",           "Page",            0,        2,        1,        ParameterRole::editorPage),
    integer     ("pedalOrder",       "Pedal Order",     0,        23,       0,        boardEncoding),

    pedalSwitch ("p1On",             "Scream On",       scream),
    pedalKnob   ("p1Drive",          "Scream Drive",    0.5f,     scream,   1,        1),
    pedalKnob   ("p1Tone",           "Scream Tone",     0.5f,     scream,   2,        2),
    pedalKnob   ("p1Level",          "Scream Level",    0.75f,    scream,   3,        3),
    pedalKnob   ("p1Mix",            "Scream Mix",      0.66f,    scream,   4,        4),
    pedalMode   ("p1Mode",           "Scream Focus",    false,    scream,   5,        6),

    pedalSwitch ("p2On",             "Snarl On",        snarl),
    pedalKnob   ("p2Dist",           "Snarl Dist",      0.5f,     snarl,    1,        1),
    pedalKnob   ("p2Tone",           "Snarl Tone",      0.5f,     snarl,    2,        2),
    pedalKnob   ("p2Level",          "Snarl Level",     0.75f,    snarl,    3,        3),
    pedalKnob   ("p2Mix",            "Snarl Mix",       0.66f,    snarl,    4,        4),
    pedalMode   ("p2Mode",           "Snarl Orange",    false,    snarl,    5,        6),

    pedalSwitch ("p3On",             "Hyper On",        hyper),
    pedalKnob   ("p3Fuzz",           "Hyper Fuzz",      0.5f,     hyper,    1,        1),
    pedalKnob   ("p3Tone",           "Hyper Tone",      0.5f,     hyper,    2,        2),
    pedalKnob   ("p3Burn",           "Hyper Burn",      0.0f,     hyper,    3,        3),
    pedalKnob   ("p3Mix",            "Hyper Mix",       0.66f,    hyper,    4,        4),
    pedalMode   ("p3Mode",           "Hyper Square",    false,    hyper,    5,        6),

    pedalSwitch ("p4On",             "Chaos On",        chaos),
    pedalKnob   ("p4Dist",           "Chaos Nuke",      0.5f,     chaos,    1,        1),
    pedalKnob   ("p4Low",            "Chaos Low",       0.5f,     chaos,    2,        4),
    pedalKnob   ("p4High",           "Chaos High",      0.5f,     chaos,    3,        3),
    pedalKnob   ("p4Level",          "Chaos Level",     0.75f,    chaos,    4,        2),
    pedalKnob   ("p4Mix",            "Chaos Mix",       0.66f,    chaos,    5,        5),
    pedalMode   ("p4Mode",           "Chaos Crush",     false,    chaos,    6,        6),

    toggle      ("fx1On",            "Echo On",         false),
    unit        ("fx1Time",          "Echo Time",       0.35f),
    unit        ("fx1Feedback",      "Echo Feedback",   0.35f),
    unit        ("fx1Tone",          "Echo Tone",       0.5f),
    unit        ("fx1Mix",           "Echo Mix",        0.3f),
    toggle      ("fx2On",            "Chamber On",      false),
    unit        ("fx2Decay",         "Chamber Decay",   0.5f),
    unit        ("fx2Tone",          "Chamber Tone",    0.5f),
    unit        ("fx2Blend",         "Chamber Blend",   0.5f),
    choice      ("fx2Type",          "Chamber Type",    1),
    toggle      ("fx3On",            "Contour On",      false),
    contourBand ("fx3b31",           "EQ 31 Hz"),
    contourBand ("fx3b62",           "EQ 62 Hz"),
    contourBand ("fx3b125",          "EQ 125 Hz"),
    contourBand ("fx3b250",          "EQ 250 Hz"),
    contourBand ("fx3b500",          "EQ 500 Hz"),
    contourBand ("fx3b1k",           "EQ 1 kHz"),
    contourBand ("fx3b2k",           "EQ 2 kHz"),
    contourBand ("fx3b4k",           "EQ 4 kHz"),
    contourBand ("fx3b8k",           "EQ 8 kHz"),
    contourBand ("fx3b16k",          "EQ 16 kHz"),

    semitones   ("transpose",        "Transpose",       -12,      12,       0),
    toggle      ("transposeon",      "Transpose On",    false),
    integer     ("pedalSlots",       "Pedal Slots",     0,        624,      1,        boardEncoding),
    integer     ("pedalBoard",       "Pedal Board",     0,        2400,     1,        boardEncoding),

    pedalSwitch ("p5On",             "Merciless On",    merciless),
    pedalKnob   ("p5Drive",          "Merciless Drive", 0.5f,     merciless,1,        3),
    pedalKnob   ("p5Tone",           "Merciless Tone",  0.5f,     merciless,2,        2),
    pedalKnob   ("p5Level",          "Merciless Level", 0.75f,    merciless,3,        1),

    pedalSwitch ("p6On",             "OD-X On",         odx),
    pedalKnob   ("p6Drive",          "OD-X Drive",      0.5f,     odx,      1,        4),
    pedalKnob   ("p6Tone",           "OD-X Tone",       0.5f,     odx,      2,        2),
    pedalKnob   ("p6Level",          "OD-X Level",      0.75f,    odx,      3,        3),
    pedalKnob   ("p6Bass",           "OD-X 100Hz",      0.5f,     odx,      4,        1),
    pedalMode   ("p6Push",           "OD-X Push",       false,    odx,      5,        6),

    integer     ("pedalChain",       "Pedal Chain",     0,        65535,    1),

    pedalSwitch ("p7On",             "Swole On",        swole),
    pedalKnob   ("p7Loudness",       "Swole Loudness",  0.75f,    swole,    1,        1),
    pedalKnob   ("p7Filter",         "Swole Filter",    0.5f,     swole,    2,        2),
    pedalKnob   ("p7Sustain",        "Swole Sustain",   0.5f,     swole,    3,        3),
    pedalKnob   ("p7Mix",            "Swole Mix",       0.66f,    swole,    4,        4),
    pedalMode   ("p7Crunch",         "Swole Crunch",    false,    swole,    5,        6),
    pedalMode   ("p7Scoop",          "Swole Scoop",     true,     swole,    6,        7),

    toggle      ("fxStereo",         "Stereo FX",       true),
    toggle      ("fxEchoStereo",     "Echo Stereo",     true),
    toggle      ("fxChamberStereo",  "Chamber Stereo",  true),
    toggle      ("fx1Sync",          "Echo Sync",       false),
    toggle      ("fx1PingPong",      "Echo Ping Pong",  true),
    toggle      ("fx2Shimmer",       "Chamber Shimmer", false),
};
// clang-format on
} // namespace parameter_descriptor_rows

inline constexpr const auto& parameterDescriptors = parameter_descriptor_rows::all;

inline constexpr int parameterCount = static_cast<int> (parameterDescriptors.size());

// The descriptor of an identifier, or null.
const ParameterDescriptor* findParameterDescriptor (std::string_view identifier) noexcept;

// The parameter of a pedal at a place of its update record (0 the on switch), or null.
const ParameterDescriptor* findPedalParameter (int pedal, int pedalValue) noexcept;
