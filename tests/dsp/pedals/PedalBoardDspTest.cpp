/*
 * Checks a pedal board against the same pedals run by hand one after another, bit for bit. It also
 * checks which pedals a chain value puts on the board, and that a removed pedal fades before the
 * signal passes unchanged. A board is prepared first, then given its chain value; the block loop
 * then sets every pedal's switch and knobs before each process call.
 */
#include "dsp/pedals/PedalTestRig.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace pedaltest;
using morvak::dsp::PedalBoardDsp;

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 128;
const Knobs knobs { 0.7f, 0.4f, 0.6f, 1.0f, 0.8f };

// Enables the pedals in the chain, as the processor does, hands over the knobs and runs a piece.
void playBoard (PedalBoardDsp& board, juce::AudioBuffer<float>& audio)
{
    for (int start = 0; start < audio.getNumSamples(); start += blockSize)
    {
        auto block = slice (audio, start, std::min (blockSize, audio.getNumSamples() - start));

        // Goes over all models, not just those in the chain: a pedal that has left must be told it
        // is off, or its fade-out would not start.
        for (int pedal = 0; pedal < morvak::dsp::numPedalModels; ++pedal)
        {
            board.getPedal (pedal).setEnabled (board.isPedalInChain (pedal));
            configure (board.getPedal (pedal), pedal, knobs, 1);
        }

        board.process (block);
    }
}

// Uses the same block size, knobs and order of calls as playBoard, so that any differing bit comes
// from the board's routing.
void playSeries (const std::vector<TestPedal*>& pedals, juce::AudioBuffer<float>& audio)
{
    for (int start = 0; start < audio.getNumSamples(); start += blockSize)
    {
        auto block = slice (audio, start, std::min (blockSize, audio.getNumSamples() - start));

        for (size_t k = 0; k < pedals.size(); ++k)
        {
            pedals[k]->get().setEnabled (true);
            pedals[k]->configure (knobs, 1);
            pedals[k]->get().processBlock (block);
        }
    }
}
} // namespace

TEST (PedalBoardDsp, SlotOrderIsSeriesOrder)
{
    struct Case
    {
        int chain;
        std::vector<int> series;
    };
    // The lowest hex digit is the first slot, and a digit is the pedal index plus one. 0x7035
    // reads 5, 3, 0, 7 from the low end: pedals 4 and 2, an empty slot, then pedal 6.
    const Case cases[] = {
        { 0x21, { 0, 1 } },      // Scream, then Snarl
        { 0x12, { 1, 0 } },      // Snarl, then Scream
        { 0x7035, { 4, 2, 6 } }, // Merciless, Hyper, (empty), Swole
        { 0x6060, { 5 } },       // OD-X in slot 1; the repeat in slot 3 is empty
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.chain);
        PedalBoardDsp board;
        board.prepare (rate, blockSize);
        board.setChainValue (c.chain);

        std::vector<std::unique_ptr<TestPedal>> owned;
        std::vector<TestPedal*> series;

        for (const auto index : c.series)
        {
            owned.push_back (std::make_unique<TestPedal> (index));
            owned.back()->prepare (rate, blockSize);
            series.push_back (owned.back().get());
        }

        auto viaBoard = whiteNoise (2, 8192, 0.4f, 31);
        auto viaSeries = viaBoard;
        playBoard (board, viaBoard);
        playSeries (series, viaSeries);

        EXPECT_TRUE (bitIdentical (viaBoard, viaSeries));
    }
}

TEST (PedalBoardDsp, KnowsWhichPedalsSitInTheChain)
{
    PedalBoardDsp board;
    EXPECT_EQ (board.getChainValue(), 1);
    EXPECT_TRUE (board.isPedalInChain (0));
    EXPECT_FALSE (board.isPedalInChain (1));

    board.setChainValue (0x3016);
    // From the low end 0x3016 has the digits 6, 1, 0, 3, which are pedals 5, 0, none and 2.
    const bool expected[] = { true, false, true, false, false, true, false };

    for (int pedal = 0; pedal < morvak::dsp::numPedalModels; ++pedal)
        EXPECT_EQ (board.isPedalInChain (pedal), expected[pedal]) << pedal;

    EXPECT_FALSE (board.isPedalInChain (-1)); // empty slots name no pedal

    // Out-of-range values are clamped: 65535 is four empty digits, negatives the empty board.
    for (const auto value : { 70000, -3 })
    {
        board.setChainValue (value);

        for (int pedal = 0; pedal < morvak::dsp::numPedalModels; ++pedal)
            EXPECT_FALSE (board.isPedalInChain (pedal)) << value;
    }
}

TEST (PedalBoardDsp, APedalLeavingTheBoardFadesOutThenCostsNothing)
{
    PedalBoardDsp board;
    board.prepare (rate, blockSize);
    board.setChainValue (0x3); // Hyper alone

    auto playing = whiteNoise (2, 4800, 0.4f, 41);
    playBoard (board, playing);
    // 4800 samples are 100 ms, over twelve time constants of 8 ms. The exact compare also needs
    // the fade to land on 1 and not just come near it.
    EXPECT_EQ (board.hyper.getFade(), 1.0f);

    // Removed from the board: it is disabled, still processed, and fades with an 8 ms constant.
    board.setChainValue (0);
    auto fading = whiteNoise (2, blockSize * 4, 0.4f, 42);
    const auto dry = fading;
    playBoard (board, fading);
    // Four blocks are 512 samples and the time constant is 384, so about exp (-1.33) = 0.26 of the
    // pedal is still heard and the output must differ from the dry input.
    EXPECT_NEAR (board.hyper.getFade(), std::exp (-blockSize * 4 / (0.008 * rate)), 1.0e-3);
    EXPECT_FALSE (bitIdentical (fading, dry));

    // Another 100 ms lets the rest of the fade run out; only the piece after it can be expected to
    // match its input exactly.
    auto later = whiteNoise (2, 4800, 0.4f, 43);
    playBoard (board, later);
    auto after = whiteNoise (2, 4800, 0.4f, 44);
    const auto expected = after;
    playBoard (board, after);
    EXPECT_TRUE (bitIdentical (after, expected));
}
