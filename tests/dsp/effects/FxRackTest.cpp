#include "dsp/effects/FxRack.h"

#include "dsp/effects/EffectTestSignals.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <random>

using morvak::dsp::FxRack;

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int pieceSize = 256;

// A rack with all three effects on: an echo with feedback, a chamber with shimmer, a contour
// with a boosted band.
void startRack (FxRack& rack)
{
    rack.prepare (sampleRate, pieceSize);

    rack.echo.setEnabled (true);
    rack.echo.setDelaySamples (2400.0);
    rack.echo.setFeedback (0.6f / 0.99f);
    rack.echo.setMix (0.4f); // half wet

    rack.chamber.setEnabled (true);
    rack.chamber.setBlend (0.375f); // half wet
    rack.chamber.setShimmer (true);

    rack.contour.setEnabled (true);
    rack.contour.setBandGain (6, 6.0f);
}
} // namespace

TEST (FxRack, BypassedEffectsFadeOutThenPassThePieceUnchanged)
{
    FxRack rack;
    startRack (rack);

    std::mt19937 random (12);
    juce::AudioBuffer<float> piece (2, pieceSize);
    for (int p = 0; p < 40; ++p)
    {
        effect_test::fillNoise (piece, random, 0.4f);
        rack.process (piece);
    }

    // What "fxbypass" does: the three enabled flags go off and each effect fades out.
    rack.echo.setEnabled (false);
    rack.chamber.setEnabled (false);
    rack.contour.setEnabled (false);
    for (int p = 0; p < 24; ++p)
    {
        effect_test::fillNoise (piece, random, 0.4f);
        rack.process (piece);
    }

    const auto echoLine = rack.echo.getLine (0);
    effect_test::fillNoise (piece, random, 0.4f);
    const juce::AudioBuffer<float> input (piece);
    rack.process (piece);

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < pieceSize; ++i)
            ASSERT_EQ (piece.getSample (c, i), input.getSample (c, i));
    EXPECT_EQ (rack.echo.getLine (0), echoLine);
}

TEST (FxRack, ProcessDoesNotAllocate)
{
    FxRack rack;
    startRack (rack);
    std::mt19937 random (13);
    juce::AudioBuffer<float> piece (2, pieceSize);
    effect_test::fillNoise (piece, random, 0.4f);

    AllocationCounter allocations;
    for (int p = 0; p < 40; ++p)
        rack.process (piece);
    EXPECT_EQ (allocations.count(), 0u);
}
