/*
 * Checks the gate's gain curve over time: where it settles, when it opens, how long it holds and
 * how it closes, then its response to bad samples, bad settings, block sizes and channel counts.
 * The tests build a fresh GateRig, feed it a key made of constant stretches and read the result as
 * gain per sample, because the rig's gain stage runs on ones. Expected positions are computed in
 * samples at 48 kHz from the same settings the rig receives. A rig keeps its trigger state between
 * calls to gains, which the last test relies on.
 */
#include "libs/noisegate/GateRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using namespace gate_test;

namespace
{
// ---- Threshold: the gain a steady level settles at -----------------------------------------

struct SteadyLevelCase
{
    // Becomes the test's name suffix, so it must be unique and hold only letters, digits or
    // underscores.
    std::string name;
    TriggerParams params;
    // Zero amplitude has no finite level in dB, so silence needs its own flag and levelDb is then
    // ignored.
    bool silent;
    double levelDb;      // of a constant input, when not silent
    double expectedGain; // amplitude factor the gate settles at
};

// GoogleTest prints a case through this operator in its messages; without it the struct would
// appear as raw bytes.
std::ostream& operator<< (std::ostream& os, const SteadyLevelCase& c)
{
    return os << c.name;
}

class NoiseGateSteadyLevel : public ::testing::TestWithParam<SteadyLevelCase>
{
};

// With d dB below the threshold the reduction is ratio x d^2. For guitarParams at -80 dB, d = 20
// gives 0.1 x 400 = 40 dB, a gain of 1e-4. Silence counts as the detector's floor of -120 dB, so d
// stops at 60; a threshold of -130 dB lies under that floor and is never undercut. The tolerance
// is relative, so an expected gain of 0 demands exactly 0.
TEST_P (NoiseGateSteadyLevel, SettlesOnTheQuadraticReductionBelowTheThreshold)
{
    const SteadyLevelCase& c = GetParam();
    GateRig rig (c.params);
    const float value = c.silent ? 0.0f : amplitudeOfDb (c.levelDb);

    const Signal gains = rig.gainsOf (constant (value, samples (1.5)));

    // Reductions are dB of power applied to the amplitude: 10^(reduction / 10).
    EXPECT_NEAR (gains.back(), c.expectedGain, c.expectedGain * 1e-3);
}

// guitarParams: threshold -60 dB, ratio 0.1, deepest reduction -0.1 x 60^2 = -360 dB.
// libraryDefaults: threshold -60 dB, ratio 1.5, deepest reduction -1.5 x 60^2 = -5400 dB.
INSTANTIATE_TEST_SUITE_P (
    Table,
    NoiseGateSteadyLevel,
    ::testing::Values (SteadyLevelCase { "WellAboveOpensToUnity", guitarParams(), false, -20.0, 1.0 },
                       SteadyLevelCase { "JustAboveOpensToUnity", guitarParams(), false, -59.5, 1.0 },
                       SteadyLevelCase { "OneDbBelow", guitarParams(), false, -61.0, std::pow (10.0, -0.1 / 10.0) },
                       SteadyLevelCase { "FiveDbBelow", guitarParams(), false, -65.0, std::pow (10.0, -2.5 / 10.0) },
                       SteadyLevelCase { "TwentyDbBelow", guitarParams(), false, -80.0, 1e-4 },
                       SteadyLevelCase { "SilenceClosesToTheDeepestReduction", guitarParams(), true, 0.0, 1e-36 },
                       SteadyLevelCase { "DefaultsWellAbove", libraryDefaults(), false, -10.0, 1.0 },
                       SteadyLevelCase { "DefaultsTwoDbBelow", libraryDefaults(), false, -62.0, std::pow (10.0, -0.6) },
                       SteadyLevelCase { "DefaultsSilenceClosesToZero", libraryDefaults(), true, 0.0, 0.0 },
                       SteadyLevelCase { "ThresholdBelowTheFloorNeverReduces",
                                         TriggerParams (0.05, -130.0, 1.5, 0.002, 0.05, 0.05),
                                         true,
                                         0.0,
                                         1.0 }),
    [] (const auto& testCase) { return testCase.param.name; });

// ---- Opening: muted for about the open time, then open ---------------------------------------

class NoiseGateOpenDelay : public ::testing::TestWithParam<double>
{
};

TEST_P (NoiseGateOpenDelay, OpensAboutTheOpenTimeAfterTheOnset)
{
    const double openTime = GetParam();
    GateRig rig (TriggerParams (0.01, -60.0, 0.1, openTime, 0.01, 0.05));
    const std::size_t onset = samples (0.1);

    const Signal gains = rig.gainsOf (joined ({ constant (0.0f, onset), constant (0.5f, samples (0.2)) }));

    const double expected = openTime * sampleRate;
    // The search starts at 0, not at the onset: a gate that opened too early would make the
    // unsigned subtraction wrap to a huge delay and fail the check. A gate that never opens yields
    // the signal's length and fails too.
    const std::size_t halfOpen = firstIndex (gains, 0, [] (float g) { return g > 0.5f; }) - onset;
    // For an open time of 0.005 s, 240 samples are expected, give or take 9.2.
    EXPECT_NEAR (static_cast<double> (halfOpen), expected, 2.0 + 0.03 * expected);

    // Before most of the open time has passed the note is still inaudible.
    EXPECT_LT (gains[onset + static_cast<std::size_t> (0.8 * expected)], 1e-6f);

    // Shortly after, the gate is fully open: unity exactly, not merely close to it.
    const std::size_t fullyOpen = firstIndex (gains, onset, [] (float g) { return g == 1.0f; }) - onset;
    // The last step to unity may take up to 40 samples beyond the open time, so 280 for 0.005 s.
    EXPECT_LE (static_cast<double> (fullyOpen), expected + 40.0);
}

INSTANTIATE_TEST_SUITE_P (OpenTimes, NoiseGateOpenDelay, ::testing::Values (0.002, 0.005, 0.02));

// ---- Hold: fully open for the hold time after the level falls -------------------------------

class NoiseGateHold : public ::testing::TestWithParam<double>
{
};

// The quiet part lies at -80 dB, 20 dB under the threshold, so the settled gain is 1e-4 and the
// final limit of 1e-3 leaves a margin.
TEST_P (NoiseGateHold, StaysFullyOpenForTheHoldTimeThenCloses)
{
    const double holdTime = GetParam();
    // A zero detector time makes the level follow each sample, so the drop below the threshold
    // happens exactly at the step.
    GateRig rig (TriggerParams (0.0, -60.0, 0.1, 0.005, holdTime, 0.05));
    const std::size_t drop = samples (0.1);

    const Signal gains =
        rig.gainsOf (joined ({ constant (0.5f, drop), constant (amplitudeOfDb (-80.0), samples (0.2)) }));

    // The hold can only be timed if the gate was fully open when the level dropped.
    ASSERT_EQ (gains[drop - 1], 1.0f);
    const std::size_t held = firstIndex (gains, drop, [] (float g) { return g < 1.0f; }) - drop;
    // Exact to the sample: 0.01 s must give 480 samples at unity, and a hold of 0 must reduce the
    // very first quiet sample.
    EXPECT_EQ (held, samples (holdTime));
    EXPECT_LT (gains.back(), 1e-3f);
}

INSTANTIATE_TEST_SUITE_P (HoldTimes, NoiseGateHold, ::testing::Values (0.0, 0.005, 0.01, 0.05));

// The level drops at sample 4800 and one loud sample follows at 5040, halfway through the hold. A
// restarted hold first reduces at 5040 + 1 + 480 = 5521; without the restart it would be 5280.
TEST (NoiseGateHoldRetrigger, ALevelBackAboveTheThresholdRestartsTheHold)
{
    GateRig rig (TriggerParams (0.0, -60.0, 0.1, 0.005, 0.01, 0.05));
    const float quiet = amplitudeOfDb (-80.0);
    const std::size_t firstDrop = samples (0.1);
    const std::size_t retrigger = firstDrop + samples (0.005);

    const Signal gains = rig.gainsOf (joined ({ constant (0.5f, firstDrop),
                                                constant (quiet, samples (0.005)),
                                                constant (0.5f, 1),
                                                constant (quiet, samples (0.1)) }));

    const std::size_t held = firstIndex (gains, firstDrop, [] (float g) { return g < 1.0f; });
    EXPECT_EQ (held, retrigger + 1 + samples (0.01));
}

// ---- Closing: the reduction follows the falling detector ------------------------------------

TEST (NoiseGateClosing, FollowsTheDetectorDecayAlongTheQuadraticLaw)
{
    const TriggerParams params = guitarParams();
    GateRig rig (params);
    const float note = 0.125f;
    const std::size_t end = samples (0.5);

    const Signal gains = rig.gainsOf (joined ({ constant (note, end), constant (0.0f, samples (0.5)) }));

    // In silence the detector's power halves every `time` seconds, from the note's mean square
    // down to the floor; k counts the silent samples already taken in.
    const double noteDb = 10.0 * std::log10 (double (note) * note);
    // With a time of 0.01 s the power halves every 480 samples, about -0.00627 dB per sample.
    const double fallPerSampleDb = 10.0 * std::log10 (0.5) / (params.GetTime() * sampleRate);
    const auto levelDb = [&] (std::size_t k)
    { return std::max (noteDb + static_cast<double> (k) * fallPerSampleDb, -120.0); };
    // Valid for targets below the note's level, where both differences are negative. Reaching -60
    // dB takes 6687 samples and the floor 16254, well inside the 24000 silent ones.
    const auto silentSamplesUntil = [&] (double targetLevelDb)
    { return static_cast<std::size_t> ((targetLevelDb - noteDb) / fallPerSampleDb); };
    // The hold starts counting when the detector passes the threshold, not when the note stops.
    const std::size_t holdEnd = end + silentSamplesUntil (params.GetThreshold()) + samples (params.GetHoldTime());
    const std::size_t floorReached = end + silentSamplesUntil (-120.0);

    // Stops two samples short, since the crossing was truncated to a whole sample.
    for (std::size_t i = end; i + 2 < holdEnd; ++i)
        ASSERT_EQ (gains[i], 1.0f) << "closed early, " << i - end << " samples after the note";

    // During the hold the detector falls another 3 dB, so the target is already about -0.9 dB when
    // closing starts. The 20 skipped samples leave the gain time to get there from unity.
    for (std::size_t i = holdEnd + 20; i < floorReached; i += 7)
    {
        // The gain at sample i already includes that sample's level, hence the + 1.
        const double deficitDb = params.GetThreshold() - levelDb (i - end + 1);
        const double targetDb = -params.GetRatio() * deficitDb * deficitDb;
        ASSERT_NEAR (10.0 * std::log10 (gains[i]), targetDb, 0.2) << i - end << " samples after the note";
    }
    EXPECT_NEAR (10.0 * std::log10 (gains.back()), -360.0, 1e-3);
}

// ---- Non-finite input: no lasting effect on the detector ------------------------------------

struct BadInputCase
{
    std::string name;
    float badValue;
    // Selects an open gate with a charged detector, or one that has only seen silence.
    bool afterNote;
};

std::ostream& operator<< (std::ostream& os, const BadInputCase& c)
{
    return os << c.name;
}

class NoiseGateBadInput : public ::testing::TestWithParam<BadInputCase>
{
};

// Two rigs get identical keys except for 64 samples, and their gains must match exactly. A NaN
// gain fails as well, because NaN compares unequal to everything.
TEST_P (NoiseGateBadInput, BehavesAsIfTheBadSamplesWereSilence)
{
    const BadInputCase& c = GetParam();
    const Signal before = c.afterNote ? constant (0.5f, samples (0.2)) : constant (0.0f, samples (0.2));
    const Signal tail = constant (0.0f, samples (0.6));

    GateRig withBadSamples (guitarParams());
    GateRig withSilence (guitarParams());
    const Signal bad = withBadSamples.gainsOf (joined ({ before, constant (c.badValue, 64), tail }));
    const Signal reference = withSilence.gainsOf (joined ({ before, constant (0.0f, 64), tail }));

    ASSERT_EQ (bad.size(), reference.size());
    for (std::size_t i = 0; i < bad.size(); ++i)
        ASSERT_EQ (bad[i], reference[i]) << "at sample " << i;
    // The tail of 28800 samples outlasts the roughly 18200 needed to fall from 0.5 to the floor,
    // so the gate must have closed.
    EXPECT_LT (bad.back(), 1e-30f);
}

INSTANTIATE_TEST_SUITE_P (
    Table,
    NoiseGateBadInput,
    ::testing::Values (BadInputCase { "NanAfterNote", std::numeric_limits<float>::quiet_NaN(), true },
                       BadInputCase { "NanIntoClosedGate", std::numeric_limits<float>::quiet_NaN(), false },
                       BadInputCase { "InfinityAfterNote", std::numeric_limits<float>::infinity(), true },
                       BadInputCase { "InfinityIntoClosedGate", std::numeric_limits<float>::infinity(), false },
                       BadInputCase { "MinusInfinityAfterNote", -std::numeric_limits<float>::infinity(), true }),
    [] (const auto& testCase) { return testCase.param.name; });

// ---- Bad settings: never a non-finite or amplifying gain ------------------------------------

struct BadSettingsCase
{
    std::string name;
    TriggerParams params;
    double rate;
};

std::ostream& operator<< (std::ostream& os, const BadSettingsCase& c)
{
    return os << c.name;
}

class NoiseGateBadSettings : public ::testing::TestWithParam<BadSettingsCase>
{
};

// Only the range is checked, as such settings have no meaningful expected curve. The key passes
// through silence, a note and -70 dB, because each setting may go wrong in a different state: with
// a ratio of -0.1, a deficit of 10 dB would turn into +10 dB, a gain of 10.
TEST_P (NoiseGateBadSettings, GainStaysFiniteBetweenZeroAndOne)
{
    const BadSettingsCase& c = GetParam();
    GateRig rig (c.params, c.rate);

    const Signal gains =
        rig.gainsOf (joined ({ constant (0.0f, 2000), constant (0.5f, 4000), constant (amplitudeOfDb (-70.0), 4000) }));

    for (std::size_t i = 0; i < gains.size(); ++i)
        ASSERT_TRUE (std::isfinite (gains[i]) && gains[i] >= 0.0f && gains[i] <= 1.0f)
            << "gain " << gains[i] << " at sample " << i;
}

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// The extreme values aim at the arithmetic: 1e200 squared overflows to infinity, and an infinite
// ratio times a zero deficit is NaN.
INSTANTIATE_TEST_SUITE_P (
    Table,
    NoiseGateBadSettings,
    ::testing::Values (
        BadSettingsCase { "NegativeTimes", TriggerParams (-0.01, -60.0, 0.1, -0.005, -0.01, -0.05), sampleRate },
        BadSettingsCase { "NegativeRatio", TriggerParams (0.01, -60.0, -0.1, 0.005, 0.01, 0.05), sampleRate },
        BadSettingsCase { "NanEverywhere", TriggerParams (nan, nan, nan, nan, nan, nan), sampleRate },
        BadSettingsCase { "InfiniteRatio", TriggerParams (0.01, -60.0, inf, 0.005, 0.01, 0.05), sampleRate },
        BadSettingsCase { "InfiniteThreshold", TriggerParams (0.01, inf, 0.1, 0.005, 0.01, 0.05), sampleRate },
        BadSettingsCase { "HugeThreshold", TriggerParams (0.01, 1e200, 0.1, 0.005, 0.01, 0.05), sampleRate },
        BadSettingsCase { "ZeroTimes", TriggerParams (0.0, -60.0, 0.1, 0.0, 0.0, 0.0), sampleRate },
        BadSettingsCase { "SampleRateNeverSet", guitarParams(), 0.0 },
        BadSettingsCase { "SampleRateNan", guitarParams(), nan }),
    [] (const auto& testCase) { return testCase.param.name; });

// ---- Block size and channels -----------------------------------------------------------------

class NoiseGateBlockSize : public ::testing::TestWithParam<std::size_t>
{
};

// The detector, hold and gain must carry over from one Process call to the next without a trace of
// the boundary, so the comparison is exact. The reference uses 4096, the largest block the rig is
// prepared for; a shorter last block must not disturb the state either.
TEST_P (NoiseGateBlockSize, GainDoesNotDependOnHowTheSignalIsCut)
{
    const Signal key = joined ({ constant (0.0f, 3000), constant (0.3f, 9000), constant (0.0f, 20000) });
    GateRig whole (guitarParams());
    GateRig cut (guitarParams());

    EXPECT_EQ (cut.gainsOf (key, GetParam()), whole.gainsOf (key, 4096));
}

INSTANTIATE_TEST_SUITE_P (BlockSizes, NoiseGateBlockSize, ::testing::Values (1u, 7u, 64u, 333u));

// A detector shared between the channels would open both of them here.
TEST (NoiseGateChannels, EachChannelIsGatedByItsOwnLevel)
{
    GateRig rig (guitarParams());
    const std::size_t frames = samples (0.3);

    const std::vector<Signal> gains = rig.gains ({ constant (0.5f, frames), constant (0.0f, frames) });

    EXPECT_EQ (gains[0].back(), 1.0f);
    EXPECT_LT (gains[1].back(), 1e-30f);
}

TEST (NoiseGateChannels, AChangeOfChannelCountStartsEveryChannelClosed)
{
    GateRig rig (guitarParams());
    const std::size_t frames = samples (0.1);
    // Without a gate that is open beforehand, the checks below would pass even if the state were
    // kept.
    ASSERT_EQ (rig.gains ({ constant (0.5f, frames) }).front().back(), 1.0f);

    // Same rig, no Prepare in between: going from one channel to two must close channel 0 again,
    // not just start channel 1 closed.
    const std::vector<Signal> gains = rig.gains ({ constant (0.5f, 64), constant (0.5f, 64) }, 64);

    EXPECT_LT (gains[0].front(), 1e-6f);
    EXPECT_LT (gains[1].front(), 1e-6f);
}
} // namespace
