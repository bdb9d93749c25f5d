#pragma once

#include <juce_core/juce_core.h>

// What the tuner display shows, and how one reading of the published frequency moves it: the
// shown note holds against readings up to 0.55 semitone away, a new note must be seen for 50 ms
// before it replaces the old one, the cents follow with a 100 ms time constant, the in-tune
// state has hysteresis (on within 1 cent, off beyond 2), and 100 ms without a usable pitch
// clears the display.
struct TunerDisplayState
{
    int note = -1;      // MIDI note shown; -1 for none
    float cents = 0.0f; // deviation from that note, -50..50, smoothed
    bool inTune = false;
    int pendingNote = -1; // candidate for a note change; -1 for none
    float pendingMs = 0.0f;
    float silenceMs = 0.0f;

    static constexpr float lowestFrequency = 38.0f;
    static constexpr float highestFrequency = 1000.0f;
    static constexpr float noteHoldSemitones = 0.55f;
    static constexpr float noteChangeMs = 50.0f;
    static constexpr float silenceClearMs = 100.0f;

    void reset() noexcept { *this = TunerDisplayState(); }

    // One reading: frequency in Hz (0, NaN or outside 38..1000 Hz counts as silence) and the time
    // since the previous reading in ms (limited to 1..100).
    void update (float frequencyHz, double elapsedMs) noexcept;

    bool hasNote() const noexcept { return note >= 0; }

    // The cents shown: rounded to the nearest integer (ties to even).
    int roundedCents() const noexcept;
    // The lit LED, -50..50.
    int litPosition() const noexcept;

    // Texts of the display: the note name ("A", "C#"), the octave ("4") and the deviation ("+20",
    // "0", "-7"). Meaningful only while a note is shown.
    juce::String noteName() const;
    juce::String octaveText() const;
    juce::String centsText() const;
};
