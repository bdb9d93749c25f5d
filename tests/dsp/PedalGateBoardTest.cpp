#include "dsp/PedalGate.h"
#include "dsp/pedals/PedalBoardDsp.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace morvak::dsp
{
namespace
{

constexpr double rate = 48000.0;
constexpr int blockSize = 256;

// A Scream at full drive in slot 0 behind the gate, set up as the processor does per piece.
class PedalGateBoardFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        board.prepare (rate, blockSize);
        board.setChainValue (1);
        gate.prepare (rate, blockSize);
        gate.setThresholdDecibels (-50.0f);
    }

    // Plays pieces of noise at the given peak level and returns the output's peak over the last
    // 100 ms.
    float play (float level, double seconds, bool gateActive)
    {
        juce::AudioBuffer<float> piece (2, blockSize);
        float peak = 0.0f;
        const int pieces = static_cast<int> (seconds * rate / blockSize);
        const int measured = static_cast<int> (0.1 * rate / blockSize);
        for (int p = 0; p < pieces; ++p)
        {
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < blockSize; ++i)
                    piece.setSample (c, i, level * noise (random));
            board.scream.setEnabled (true);
            board.scream.update (1.0f, 0.5f, 1.0f, 1.0f, false);
            gate.setActive (gateActive);
            gate.process (piece, board);
            if (p >= pieces - measured)
                peak = std::max (peak, piece.getMagnitude (0, blockSize));
        }
        return peak;
    }

    PedalBoardDsp board;
    PedalGate gate;
    std::mt19937 random { 5 };
    std::uniform_real_distribution<float> noise { -1.0f, 1.0f };
};

TEST_F (PedalGateBoardFixture, SilencesTheBoardWhileItsInputIsQuiet)
{
    // A noise floor at -70 dB, well below the -50 dB threshold: the drive lifts it by some 20 dB,
    // and the gate keyed by the board's input shuts it off.
    const float ungated = play (3e-4f, 0.5, false);
    EXPECT_GT (ungated, 1e-3f);
    EXPECT_LT (play (3e-4f, 1.5, true), ungated * 1e-3f);
}

TEST_F (PedalGateBoardFixture, PassesTheBoardUntouchedWhileItsInputIsLoud)
{
    PedalBoardDsp reference;
    reference.prepare (rate, blockSize);
    reference.setChainValue (1);
    gate.setActive (true);

    juce::AudioBuffer<float> piece (2, blockSize), expected (2, blockSize);
    std::size_t allocations = 0;
    for (int p = 0; p < 100; ++p)
    {
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < blockSize; ++i)
                piece.setSample (
                    c, i, 0.3f * std::sin (0.05f * static_cast<float> (p * blockSize + i)) + 0.01f * noise (random));
        expected.makeCopyOf (piece, true);
        for (PedalBoardDsp* b : { &board, &reference })
        {
            b->scream.setEnabled (true);
            b->scream.update (1.0f, 0.5f, 1.0f, 1.0f, false);
        }
        {
            AllocationCounter counter;
            gate.process (piece, board);
            allocations += counter.count();
        }
        reference.process (expected);
        if (p < 10)
            continue; // the level follower rises from silence first
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < blockSize; ++i)
                ASSERT_NEAR (piece.getSample (c, i), expected.getSample (c, i), 1e-4f)
                    << "piece " << p << " sample " << i;
    }
    EXPECT_EQ (allocations, 0u);
}

} // namespace
} // namespace morvak::dsp
