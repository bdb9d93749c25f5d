/*
 * Steps the display state directly, with no component, processor or timer. Each update takes a
 * frequency and the milliseconds since the last one, and from these the state keeps its note,
 * smoothed cents, in-tune flag, and the running times of a candidate note and of silence. Most
 * tests first settle on A4, MIDI note 69, and then disturb it, because a state without a note
 * takes the first one at once and would skip the waiting and smoothing under test.
 */
#include "editor/tuner/TunerDisplayState.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr double tickMs = 16.0;

// Feeds one frequency for a while, in timer-sized steps.
void feed (TunerDisplayState& state, float frequency, double durationMs, double stepMs = tickMs)
{
    // The small margin keeps a rounding error in t from adding a step: 100 ms in steps of 10 is
    // ten updates. Uneven durations round up, so 500 ms in 16 ms steps is 32 updates, or 512 ms.
    for (double t = 0.0; t < durationMs - 1e-9; t += stepMs)
        state.update (frequency, stepMs);
}

float frequencyOf (float midiNote)
{
    // Fractions of a note are allowed: 69.5 gives about 452.9 Hz, 50 cents above A4.
    return 440.0f * std::pow (2.0f, (midiNote - 69.0f) / 12.0f);
}

float centsAbove (float frequency, int note)
{
    // The unsmoothed value to compare with; the factor is 1/440. 445 Hz against note 69 gives
    // 19.56, 466 Hz against note 70 about -0.6.
    return (12.0f * std::log2 (frequency * 0.0022727272f) + 69.0f - static_cast<float> (note)) * 100.0f;
}
} // namespace

TEST (TunerDisplayState, A440ShowsAInTuneAtOnce)
{
    TunerDisplayState state;
    // A single millisecond is enough here: with no note showing, the first one needs no
    // confirmation.
    state.update (440.0f, 1.0);

    EXPECT_EQ (state.note, 69);
    EXPECT_EQ (state.noteName(), "A");
    EXPECT_EQ (state.octaveText(), "4");
    EXPECT_EQ (state.centsText(), "0");
    EXPECT_TRUE (state.inTune);
    EXPECT_EQ (state.litPosition(), 0);
}

TEST (TunerDisplayState, CentsFollowWithAHundredMillisecondTimeConstant)
{
    TunerDisplayState state;
    feed (state, 440.0f, 500.0);
    const float target = centsAbove (445.0f, 69);
    ASSERT_NEAR (target, 19.56f, 0.01f);

    // Ten steps make one time constant, so the cents cover 63 % of the way, about 12.36. The
    // tolerance is tight enough to demand an exponential factor per step: a plain 10 % each time
    // would reach 12.74.
    feed (state, 445.0f, 100.0, 10.0);
    EXPECT_EQ (state.note, 69);
    EXPECT_NEAR (state.cents, target * (1.0f - std::exp (-1.0f)), 0.05f);

    feed (state, 445.0f, 900.0, 10.0);
    EXPECT_NEAR (state.cents, target, 0.01f);
    EXPECT_EQ (state.centsText(), "+20");
    EXPECT_EQ (state.litPosition(), 20);
    EXPECT_FALSE (state.inTune);
}

TEST (TunerDisplayState, ANewNoteMustBeSeenForFiftyMillisecondsAndThenJumps)
{
    TunerDisplayState state;
    feed (state, 440.0f, 500.0);

    // Four steps make 40 ms, short of the limit. The fifth, after the loop, reaches exactly 50 ms
    // and must already switch.
    for (int i = 0; i < 4; ++i)
    {
        state.update (466.0f, 10.0);
        EXPECT_EQ (state.note, 69) << "after " << (i + 1) * 10 << " ms";
        EXPECT_EQ (state.pendingNote, 70);
    }
    const float centsBefore = state.cents;

    state.update (466.0f, 10.0);
    EXPECT_EQ (state.note, 70);
    EXPECT_EQ (state.noteName(), "A#");
    EXPECT_FLOAT_EQ (state.cents, centsAbove (466.0f, 70)) << "no smoothing across notes";
    EXPECT_NE (state.cents, centsBefore);
    EXPECT_EQ (state.pendingNote, -1);
    EXPECT_FLOAT_EQ (state.pendingMs, 0.0f);
}

TEST (TunerDisplayState, AnInterruptedCandidateStartsAgain)
{
    TunerDisplayState state;
    feed (state, 440.0f, 500.0);

    // A# is heard for 80 ms in total but never for 50 ms in a row. A different candidate restarts
    // the time with its own step, hence 10 ms for B.
    feed (state, 466.0f, 40.0, 10.0);
    state.update (494.0f, 10.0); // B interrupts the A# candidate
    EXPECT_EQ (state.pendingNote, 71);
    EXPECT_FLOAT_EQ (state.pendingMs, 10.0f);
    feed (state, 466.0f, 40.0, 10.0);
    EXPECT_EQ (state.note, 69);
}

TEST (TunerDisplayState, HalfASemitoneAboveKeepsTheNoteAndPinsTheTopLed)
{
    TunerDisplayState state;
    feed (state, 440.0f, 500.0);
    // Midway between A and A#. 2000 ms is far more than a candidate needs, so the note stays
    // because no other is adopted, not for lack of time.
    feed (state, frequencyOf (69.5f), 2000.0);

    EXPECT_EQ (state.note, 69);
    EXPECT_EQ (state.centsText(), "+50");
    EXPECT_EQ (state.litPosition(), 50);
}

TEST (TunerDisplayState, InTuneTurnsOnWithinOneCentAndOffBeyondTwo)
{
    // The order of the steps matters, because between 1 and 2 cents the flag keeps its last value:
    // 1.9 stays in tune after 0.9, while 1.1 stays out of tune after 2.2.
    struct Step
    {
        float cents;
        bool inTuneAfter;
    };
    // Each step is held long enough for the smoothed cents to settle.
    const Step steps[] = { { 1.5f, false }, { 0.9f, true },  { 1.9f, true },   { 2.2f, false },
                           { 1.1f, false }, { -0.5f, true }, { -1.95f, true }, { -2.1f, false } };

    TunerDisplayState state;
    state.update (frequencyOf (69.015f), 1.0);
    EXPECT_FALSE (state.inTune) << "a new note 1.5 cents off starts out of tune";

    for (const auto& step : steps)
    {
        feed (state, frequencyOf (69.0f + step.cents / 100.0f), 2000.0);
        EXPECT_EQ (state.inTune, step.inTuneAfter) << "at " << step.cents << " cents";
    }
}

TEST (TunerDisplayState, FrequencyLimits)
{
    struct Case
    {
        float frequency;
        bool valid;
    };
    const Case cases[] = { { 37.9f, false }, { 38.0f, true },    { 1000.0f, true },         { 1000.1f, false },
                           { 0.0f, false },  { -440.0f, false }, { std::nanf (""), false }, { INFINITY, false } };

    for (const auto& c : cases)
    {
        // A fresh state for each case, so that a valid frequency shows its note in this one
        // update.
        TunerDisplayState state;
        state.update (c.frequency, 16.0);
        EXPECT_EQ (state.hasNote(), c.valid) << c.frequency << " Hz";
        if (!c.valid)
        {
            // A frequency outside the limits, or one that is not finite, counts as silence for the
            // length of the step, even with no note showing.
            EXPECT_FLOAT_EQ (state.silenceMs, 16.0f);
        }
    }
}

TEST (TunerDisplayState, ShowsTheLastNoteFor99MsOfSilenceAndClearsAt100)
{
    TunerDisplayState state;
    feed (state, 440.0f, 500.0);

    // Silence adds up over updates: 99 ms keep the note, and one more reaches the limit and resets
    // the whole state, the silence time included.
    state.update (0.0f, 99.0);
    EXPECT_EQ (state.note, 69);
    EXPECT_EQ (state.centsText(), "0");

    state.update (0.0f, 1.0);
    EXPECT_FALSE (state.hasNote());
    EXPECT_FLOAT_EQ (state.silenceMs, 0.0f);
    EXPECT_FALSE (state.inTune);
}

TEST (TunerDisplayState, SilenceDropsAPendingCandidate)
{
    TunerDisplayState state;
    feed (state, 440.0f, 500.0);
    feed (state, 466.0f, 40.0, 10.0);
    // This gap is too short to clear the shown note but drops the candidate, so the 40 ms on
    // either side do not add up to 80.
    state.update (0.0f, 10.0);
    EXPECT_EQ (state.pendingNote, -1);
    feed (state, 466.0f, 40.0, 10.0);
    EXPECT_EQ (state.note, 69) << "the candidate starts again after the gap";
}

TEST (TunerDisplayState, TimeStepsAreLimitedToOneTo100Ms)
{
    {
        TunerDisplayState state;
        feed (state, 440.0f, 500.0);
        state.update (0.0f, 500.0);
        EXPECT_FALSE (state.hasNote()) << "a 500 ms gap counts as 100 ms";
    }
    {
        TunerDisplayState state;
        feed (state, 440.0f, 500.0);
        state.update (0.0f, 50.0);
        state.update (0.0f, 0.0);
        // A NaN added to the silence time would stick, and no comparison with the limit would hold
        // again. Here the sum is 50 + 1 + 1.
        state.update (0.0f, std::nan (""));
        EXPECT_FLOAT_EQ (state.silenceMs, 52.0f) << "zero and NaN count as 1 ms";
    }
    {
        TunerDisplayState state;
        feed (state, 440.0f, 500.0);
        // Cut to 100 ms, the step still exceeds the 50 ms a candidate needs, so the note is
        // proposed and adopted in the same update.
        state.update (466.0f, 500.0);
        EXPECT_EQ (state.note, 70) << "one long step is enough for a note change";
    }
}

TEST (TunerDisplayState, OctavesAndSharps)
{
    // Octaves change at C, with MIDI note 60 as C4: 987.77 Hz is note 83 and still B5, 41.2 Hz is
    // note 28, E1.
    struct Case
    {
        float frequency;
        const char* name;
        const char* octave;
    };
    const Case cases[] = {
        { 41.2f, "E", "1" }, { 82.41f, "E", "2" }, { 261.63f, "C", "4" }, { 277.18f, "C#", "4" }, { 987.77f, "B", "5" }
    };
    for (const auto& c : cases)
    {
        TunerDisplayState state;
        state.update (c.frequency, 1.0);
        EXPECT_EQ (state.noteName(), c.name) << c.frequency;
        EXPECT_EQ (state.octaveText(), c.octave) << c.frequency;
    }
}
