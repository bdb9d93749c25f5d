#include "processor/ProcessorRig.h"
#include "support/AllocationCounter.h"
#include "support/ScopedDenormalsAllowed.h"

#include <gtest/gtest.h>

#include <random>
#include <tuple>
#include <vector>

// Every section of the road switched on, at every common rate, for mono and stereo inputs and
// block sizes from one sample to beyond the prepared size: the output stays finite and normal,
// and processing allocates nothing.
namespace
{
// A block length of 0 stands for a sequence of random lengths up to the prepared size (with one
// empty block among them).
constexpr int randomLengths = 0;

struct CellResult
{
    std::size_t allocations = 0;
    long firstBadSample = -1;
    int badBlock = -1;
    float peak = 0.0f;
};

// Plucked notes for most of the run, then silence, so the tails decay towards the smallest values.
CellResult runCell (ProcessorRig& rig, int hostBlock, int totalSamples)
{
    const auto input = rig::pluckedNotes (rig.inputChannels(), totalSamples, rig.rate(), 0.4f, 0.03);
    auto signal = input;
    for (int channel = 0; channel < signal.getNumChannels(); ++channel)
        signal.clear (channel, totalSamples * 2 / 3, totalSamples - totalSamples * 2 / 3);

    std::minstd_rand lengths (
        static_cast<unsigned> (hostBlock + rig.inputChannels() * 7 + static_cast<int> (rig.rate())));
    std::uniform_int_distribution<int> randomLength (1, rig.blockSize());

    CellResult result;
    juce::AudioBuffer<float> block (rig.bufferChannels(), std::max (rig.blockSize(), 1));
    juce::MidiBuffer midi;
    // The processor switches denormals off for each piece itself; the host's audio thread may
    // well leave them on, so the grid processes with them on.
    const ScopedDenormalsAllowed denormalsAllowed;

    int blockIndex = 0;
    for (int start = 0; start < totalSamples; ++blockIndex)
    {
        int length = hostBlock;
        if (hostBlock == randomLengths)
            length = blockIndex == 3 ? 0 : randomLength (lengths);
        length = std::min (length, totalSamples - start);

        block.setSize (rig.bufferChannels(), length, false, false, true);
        block.clear();
        for (int channel = 0; channel < rig.inputChannels(); ++channel)
            block.copyFrom (channel, 0, signal, channel, start, length);

        {
            const AllocationCounter counter;
            rig.processor().processBlock (block, midi);
            result.allocations += counter.count();
        }

        const long bad = rig::firstBadSample (block, 2);
        if (bad >= 0 && result.firstBadSample < 0)
        {
            result.firstBadSample = start + bad % std::max (length, 1);
            result.badBlock = blockIndex;
        }
        result.peak = std::max (result.peak, block.getMagnitude (0, length));
        start += length;
    }
    return result;
}

class ProcessorGrid : public ::testing::TestWithParam<std::tuple<double, int>>
{
};

TEST_P (ProcessorGrid, EverySectionOnStaysFiniteNormalAndAllocationFreeForEveryBlockSize)
{
    const double rate = std::get<0> (GetParam());
    const int inputs = std::get<1> (GetParam());

    ProcessorRig rig (inputs, 2);
    ASSERT_TRUE (rig.isUsable());
    rig::switchEverySectionOn (rig);

    for (int hostBlock : { 1, 16, 64, 96, 333, 512, 2048, randomLengths })
    {
        // Prepared for single samples, the cabinet's convolution costs many times real time, so
        // that cell gets a shorter run.
        rig.prepare (rate, hostBlock == randomLengths ? 512 : hostBlock);
        const auto result = runCell (rig, hostBlock, static_cast<int> (rate * (hostBlock == 1 ? 0.03 : 0.12)));
        const auto cell = ::testing::Message()
                          << rate << " Hz, " << inputs << " input channel(s), blocks of "
                          << (hostBlock == randomLengths ? juce::String ("random length") : juce::String (hostBlock));

        EXPECT_EQ (result.firstBadSample, -1) << cell << ": a non-finite or subnormal sample at "
                                              << result.firstBadSample << " (block " << result.badBlock << ")";
        EXPECT_EQ (result.allocations, 0u) << cell;
        EXPECT_GT (result.peak, 1e-3f) << cell << ": silent";
    }
}

std::string cellName (const ::testing::TestParamInfo<std::tuple<double, int>>& info)
{
    return std::to_string (static_cast<int> (std::get<0> (info.param))) + "Hz_"
           + (std::get<1> (info.param) == 1 ? "mono" : "stereo");
}

INSTANTIATE_TEST_SUITE_P (RatesAndLayouts,
                          ProcessorGrid,
                          ::testing::Combine (::testing::Values (44100.0, 48000.0, 88200.0, 96000.0),
                                              ::testing::Values (1, 2)),
                          cellName);

// A host block that holds whatever the host likes, with guard samples behind it that nothing may
// touch.
class GuardedBlock
{
public:
    static constexpr int guard = 64;
    static constexpr float canary = 12345.0f;

    GuardedBlock (int channels, int samples) : length (samples), memory (static_cast<size_t> (channels))
    {
        for (auto& channel : memory)
            channel.assign (static_cast<size_t> (samples + guard), canary);
        for (auto& channel : memory)
            pointers.push_back (channel.data());
    }

    juce::AudioBuffer<float> view() { return { pointers.data(), static_cast<int> (pointers.size()), length }; }

    bool guardsIntact() const
    {
        for (const auto& channel : memory)
            for (int i = length; i < length + guard; ++i)
                if (channel[static_cast<size_t> (i)] != canary)
                    return false;
        return true;
    }

private:
    int length;
    std::vector<std::vector<float>> memory;
    std::vector<float*> pointers;
};

TEST (ProcessorGridLongBlocks, BlocksLongerThanPreparedAreCutIntoPreparedPieces)
{
    // The processor renders an over-long block as pieces of the prepared size, so it sounds
    // exactly like the same signal given in prepared-size blocks. The cabinet is off here only
    // because its responses arrive from a loader thread at no fixed sample.
    constexpr double rate = 48000.0;
    constexpr int prepared = 64;

    for (int longBlock : { 4096, 70000 })
    {
        ProcessorRig longBlocks;
        ProcessorRig shortBlocks;
        ASSERT_TRUE (longBlocks.isUsable() && shortBlocks.isUsable());
        for (auto* rig : { &longBlocks, &shortBlocks })
        {
            rig::switchEverySectionOn (*rig);
            rig->set ("irenable", 0.0f);
            rig->prepare (rate, prepared);
        }

        const auto input = rig::pluckedNotes (2, longBlock, rate, 0.4f, 0.05);
        GuardedBlock guarded (2, longBlock);
        auto block = guarded.view();
        for (int channel = 0; channel < 2; ++channel)
            block.copyFrom (channel, 0, input, channel, 0, longBlock);

        juce::MidiBuffer midi;
        {
            const AllocationCounter counter;
            longBlocks.processor().processBlock (block, midi);
            EXPECT_EQ (counter.count(), 0u) << "block of " << longBlock;
        }
        EXPECT_TRUE (guarded.guardsIntact()) << "block of " << longBlock << " written out of bounds";

        const auto reference = shortBlocks.run (input, prepared);
        for (int channel = 0; channel < 2; ++channel)
            EXPECT_LT (rig::largestError (block, reference, channel, channel, 1.0f, 0, longBlock), 1e-6f)
                << "block of " << longBlock << ", channel " << channel;
        EXPECT_EQ (rig::firstBadSample (block, 2), -1);
    }
}
} // namespace
