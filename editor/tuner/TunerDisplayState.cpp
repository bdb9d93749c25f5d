/*
 * Turns a stream of frequency readings into a steady note, a smoothed deviation and an in-tune
 * flag. A reading passes through update in order: unusable pitch is timed as silence, a note is
 * chosen, a change waits its turn, and then the cents move. The remaining methods only format that
 * state.
 */
#include "editor/tuner/TunerDisplayState.h"

#include <cmath>

void TunerDisplayState::update (float frequencyHz, double elapsedMs) noexcept
{
    // NaN is caught first because it would slip through the clamp and spoil every timer it is
    // added to.
    const auto dt = std::isnan (elapsedMs) ? 1.0f : static_cast<float> (juce::jlimit (1.0, 100.0, elapsedMs));

    if (!std::isfinite (frequencyHz) || frequencyHz < lowestFrequency || frequencyHz > highestFrequency)
    {
        silenceMs += dt;
        pendingNote = -1;
        pendingMs = 0.0f;
        if (silenceMs >= silenceClearMs)
            reset();
        return;
    }

    silenceMs = 0.0f;
    // The factor is 1/440, so 440 Hz gives 69 and each octave adds 12.
    const float midi = 12.0f * std::log2 (frequencyHz * 0.0022727272f) + 69.0f;
    const int nearest = static_cast<int> (std::lround (midi));

    int chosen = nearest;
    // With 69 shown, 69.52 rounds to 70 but stays on 69, its cents target limited to 50.
    if (note >= 0 && std::abs (midi - static_cast<float> (note)) < noteHoldSemitones)
        chosen = note;
    else if (note >= 0 && nearest != note)
    {
        if (nearest != pendingNote)
        {
            pendingNote = nearest;
            pendingMs = 0.0f;
        }
        pendingMs += dt;
        if (pendingMs < noteChangeMs)
            return;
    }

    pendingNote = -1;
    pendingMs = 0.0f;
    const float target = juce::jlimit (-50.0f, 50.0f, (midi - static_cast<float> (chosen)) * 100.0f);

    // A 16 ms step closes about 15% of the remaining gap.
    if (chosen == note)
        cents += (target - cents) * (1.0f - std::exp (-0.01f * dt));
    else
    {
        inTune = false;
        cents = target;
    }

    note = chosen;
    inTune = std::abs (cents) <= (inTune ? 2.0f : 1.0f);
}

int TunerDisplayState::roundedCents() const noexcept
{
    return static_cast<int> (std::nearbyint (cents));
}

int TunerDisplayState::litPosition() const noexcept
{
    return juce::jlimit (-50, 50, roundedCents());
}

juce::String TunerDisplayState::noteName() const
{
    static const char* const names[] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
    return note < 0 ? juce::String() : juce::String (names[note % 12]);
}

juce::String TunerDisplayState::octaveText() const
{
    return juce::String (note / 12 - 1);
}

juce::String TunerDisplayState::centsText() const
{
    const int value = roundedCents();
    return value > 0 ? "+" + juce::String (value) : juce::String (value);
}
