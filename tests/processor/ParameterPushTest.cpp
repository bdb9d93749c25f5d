/*
 * Sets plain parameter values, runs ParameterPush once or more, and reads back what reached the
 * pedal board and the effects rack. A changed parameter has no effect on them until the next push,
 * so each test follows the order set, push, check. The push object keeps state between calls,
 * notably the last host tempo and the cached pedal values, and several tests depend on that.
 */
#include "processor/ParameterPush.h"

#include "dsp/effects/FxRack.h"
#include "dsp/pedals/PedalBoardDsp.h"
#include "processor/ProcessorTestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

namespace
{
class FixedTempoPlayHead : public juce::AudioPlayHead
{
public:
    explicit FixedTempoPlayHead (std::optional<double> tempo) : bpm (tempo) {}

    // Always returns a position, with the tempo left out when none was given. That differs from
    // having no play head at all, and the push must cope with both.
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        if (bpm.has_value())
            info.setBpm (*bpm);
        return info;
    }

private:
    std::optional<double> bpm;
};

class ParameterPushTest : public ::testing::Test
{
protected:
    static constexpr double sampleRate = 48000.0;

    ParameterPushTest()
    {
        board.prepare (sampleRate, 128);
        effects.prepare (sampleRate, 128);
    }

    void set (const char* identifier, float value) { setPlainValue (*processor, identifier, value); }
    void push (juce::AudioPlayHead* playHead = nullptr) { parameterPush.push (board, effects, playHead); }

    // Declared before parameterPush, which is initialised from this processor's parameter tree;
    // swapping the two would dereference an empty pointer.
    std::unique_ptr<GRIMHALDEAudioProcessor> processor = makeProcessorFromFactory();
    ParameterPush parameterPush { processor->getParameterTree() };
    morvak::dsp::PedalBoardDsp board;
    morvak::dsp::FxRack effects;
};

struct EchoDelayCase
{
    float time;
    bool sync;
    std::optional<double> hostTempo;
    double expectedSamples;
};

TEST_F (ParameterPushTest, EchoDelayFollowsTimeSyncAndTempo)
{
    const double lineLimit = effects.echo.getLongestDelaySamples();
    // The third case has no host tempo and expects 120 bpm, so it must come before any case that
    // gives one, as later pushes would keep that tempo. Unsynced time runs in a straight line from
    // 0.04 s to 1.2 s, which puts 0.5 at 0.04 + 0.58 = 0.62 s. In the last case 10 bpm is raised
    // to 20, and 6 beats would take 18 s, so the echo's longest delay applies instead.
    const std::vector<EchoDelayCase> cases {
        { 0.0f, false, {}, 0.04 * sampleRate },
        { 0.5f, false, {}, 0.62 * sampleRate },
        { 1.0f, false, {}, 1.2 * sampleRate },
        { 1.0f, true, {}, 6.0 * 60.0 / 120.0 * sampleRate },           // last division, 6 beats at 120 bpm
        { 0.0f, true, 120.0, 1.0 / 24.0 * 60.0 / 120.0 * sampleRate }, // first division, 1/24 beat
        { 0.7f, true, 90.0, 4.0 / 3.0 * 60.0 / 90.0 * sampleRate },    // division 14, 4/3 beat
        { 1.0f, true, 500.0, 6.0 * 60.0 / 400.0 * sampleRate },        // tempo limited to 400 bpm
        { 1.0f, true, 10.0, lineLimit },                               // 20 bpm: longer than the line
    };

    for (const auto& echoCase : cases)
    {
        set ("fx1Time", echoCase.time);
        set ("fx1Sync", echoCase.sync ? 1.0f : 0.0f);
        FixedTempoPlayHead playHead (echoCase.hostTempo);
        push (&playHead);
        EXPECT_NEAR (effects.echo.getTargets().delaySamples, echoCase.expectedSamples, 0.5)
            << "time " << echoCase.time << (echoCase.sync ? " synced" : " free");
    }
}

TEST_F (ParameterPushTest, HostWithoutTempoKeepsTheLastTempo)
{
    FixedTempoPlayHead withTempo (90.0);
    push (&withTempo);
    FixedTempoPlayHead withoutTempo (std::nullopt);
    // A play head without a tempo and a missing play head must both leave the 90 bpm alone rather
    // than fall back to 120.
    push (&withoutTempo);
    push (nullptr);
    EXPECT_DOUBLE_EQ (effects.echo.getTempoBpm(), 90.0);
    EXPECT_DOUBLE_EQ (parameterPush.getHostBpm(), 90.0);
}

TEST_F (ParameterPushTest, EchoFeedbackMixAndPingPongTarget)
{
    set ("fx1Feedback", 1.0f);
    set ("fx1Mix", 0.9f);
    set ("fx1PingPong", 1.0f);
    effects.echo.setStereo (true);
    push();
    // Full feedback stops at 0.99, below one, so the repeats still die away. The mix is already
    // fully wet with its control at 0.9.
    EXPECT_FLOAT_EQ (effects.echo.getTargets().feedback, 0.99f);
    EXPECT_FLOAT_EQ (effects.echo.getTargets().mix, 1.0f);
    EXPECT_FLOAT_EQ (effects.echo.getTargets().pingPong, 1.0f);

    effects.echo.setStereo (false);
    push();
    // Ping-pong needs both its parameter and a stereo echo; the parameter is still on here, yet
    // the target drops to zero.
    EXPECT_FLOAT_EQ (effects.echo.getTargets().pingPong, 0.0f);
}

TEST_F (ParameterPushTest, APedalIsEnabledOnlyWhenSwitchedOnAndInTheChain)
{
    set ("p1On", 1.0f);
    set ("p2On", 1.0f);
    set ("pedalChain", 1.0f); // Scream in slot 1, the rest empty
    push();
    EXPECT_TRUE (board.scream.isEnabled());
    EXPECT_FALSE (board.snarl.isEnabled());

    // Each hexadecimal digit is one slot, the lowest digit first: 0x21 has pedal 1 in slot 1 and
    // pedal 2 in slot 2.
    set ("pedalChain", 0x21); // Scream, then Snarl
    push();
    EXPECT_TRUE (board.snarl.isEnabled());
    EXPECT_EQ (board.getChainValue(), 0x21);

    set ("p1On", 0.0f);
    push();
    EXPECT_FALSE (board.scream.isEnabled());
}

TEST_F (ParameterPushTest, MercilessLevelIsTenDecibelsOverScreamAndNeverCompounds)
{
    set ("p5Level", 0.6f);
    push();
    const float first = board.merciless.getLevel();

    morvak::dsp::PedalScream scream;
    scream.prepare (sampleRate, 128);
    scream.update (0.5f, 0.5f, 0.6f, 1.0f, false);
    // 3.1622777 is 10^(10/20), the factor for 10 dB. The separate pedal gives the reference level
    // for the same 0.6 setting.
    EXPECT_NEAR (first, scream.getLevel() * 3.1622777f, 1e-5f);

    // If the boost were applied to the level already stored, each push would add another 10 dB;
    // repeated pushes and a reset must both end at the first value.
    for (int piece = 0; piece < 50; ++piece)
        push();
    board.merciless.reset();
    push();
    EXPECT_FLOAT_EQ (board.merciless.getLevel(), first);
}

TEST_F (ParameterPushTest, SwoleCacheRecomputesAfterAReset)
{
    set ("p7Loudness", 0.9f);
    push();
    const float level = board.swole.getLevel();
    ASSERT_GT (level, 0.0f);

    // Changes the level behind the cache's back. If the next push leaves the zero in place, it
    // skipped the update because the parameter values had not changed.
    board.swole.setLevel (0.0f);
    push();
    EXPECT_EQ (board.swole.getLevel(), 0.0f) << "unchanged values cost only the comparison";

    board.swole.reset();
    push();
    EXPECT_FLOAT_EQ (board.swole.getLevel(), level);
}

TEST_F (ParameterPushTest, ChamberDecayTypeShimmerAndBlend)
{
    set ("fx2Decay", 1.0f);
    set ("fx2Type", 2.0f);
    set ("fx2Blend", 1.0f);
    push();

    const float g = 40.0f;
    const float k = 1.0f; // "Hall" scales the decay by 1
    const auto chamber = effects.chamber.getSettings();
    EXPECT_EQ (chamber.type, 2);
    // With 40 and 1 the formula gives (0.025 + 0.25) * 40 = 11 seconds at full decay.
    EXPECT_NEAR (chamber.decaySeconds, (g * 0.000625f * k + 0.25f) * g * k, 1e-3f);
    EXPECT_FLOAT_EQ (chamber.blend, 1.0f);

    set ("fx2Shimmer", 1.0f);
    push();
    EXPECT_FLOAT_EQ (effects.chamber.getSettings().shimmer, 1.0f);
}

TEST_F (ParameterPushTest, ContourBandsFollowTheirGainsAboveTheThresholds)
{
    set ("fx3b1k", 6.0f);
    set ("fx3b62", 0.04f);
    push();
    // Bands are numbered from zero in frequency order, so 1 kHz is band 5 and 62 Hz is band 1.
    EXPECT_FLOAT_EQ (effects.contour.getBandGain (5), 6.0f);
    EXPECT_TRUE (effects.contour.isBandActive (5));
    EXPECT_FALSE (effects.contour.isBandActive (1)) << "0.04 dB is below the 0.05 dB activity threshold";

    // The contour's curve also depends on the cabinet switch, a parameter outside the effect's own
    // group.
    set ("irenable", 0.0f);
    push();
    EXPECT_FALSE (effects.contour.usesCabinetCurve());
}
} // namespace
