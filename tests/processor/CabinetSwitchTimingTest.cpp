#include "processor/CabinetImpulseResponses.h"
#include "processor/CabinetStage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr float profile = 5.0f;

// A 4 s user response whose energy is all but -60 dB spent after about 1.4 s (a room, not a box).
void writeLongResponse (const juce::File& file)
{
    const int frames = static_cast<int> (4.0 * sampleRate);
    juce::Random random (11);
    juce::AudioBuffer<float> response (2, frames);
    for (int c = 0; c < 2; ++c)
        for (int k = 0; k < frames; ++k)
            response.setSample (
                c, k, (2.0f * random.nextFloat() - 1.0f) * std::exp (static_cast<float> (-k / (0.2 * sampleRate))));

    file.deleteFile();
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (new juce::FileOutputStream (file), sampleRate, 2, 24, {}, 0));
    ASSERT_NE (writer, nullptr);
    ASSERT_TRUE (writer->writeFromAudioSampleBuffer (response, 0, frames));
}

double energy (const float* samples, int n)
{
    double sum = 0.0;
    for (int i = 0; i < n; ++i)
        sum += static_cast<double> (samples[i]) * samples[i];
    return sum;
}

// The real engines in a stage, and a second set, fed every piece, that has always played.
class CabinetSwitchTiming : public ::testing::Test
{
protected:
    void SetUp() override
    {
        writeLongResponse (responseFile.getFile());
        for (auto* set : { &cabinets, &reference })
        {
            set->prepare (sampleRate);
            ASSERT_TRUE (set->loadCustomImpulseResponse (responseFile.getFile()));
            set->updateUserEngine();
        }
        for (int choice = 1; choice <= 4; ++choice)
        {
            engines[static_cast<size_t> (choice)] = cabinets.getEngine (choice);
            settle[static_cast<size_t> (choice)] = cabinets.getSettleSamples (choice);
            ASSERT_NE (engines[static_cast<size_t> (choice)], nullptr);
        }
        stage.prepare (1.0f, true, engines, true, profile);
    }

    // One piece of noise at choice `choice`: true when the stage's output was silent. Then
    // `referenceError` holds the stage's distance, in dB below its own level, from the engine of
    // the heard choice that has convolved the whole input (with the choice's trim and the fade).
    bool runPiece (int choice)
    {
        juce::AudioBuffer<float> piece (2, blockSize);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < blockSize; ++i)
                piece.setSample (c, i, 0.25f * (2.0f * noise.nextFloat() - 1.0f));

        std::vector<juce::AudioBuffer<float>> heardByReference;
        for (int candidate = 1; candidate <= 4; ++candidate)
        {
            juce::AudioBuffer<float> copy (piece);
            juce::dsp::AudioBlock<float> block (copy);
            reference.process (candidate, block);
            heardByReference.push_back (std::move (copy));
        }

        const float fadeFrom = stage.fadeGain();
        stage.process (piece, blockSize, 2, static_cast<float> (choice), true, engines, 1.0f, profile, nullptr, &settle);
        const float fadeStep = (stage.fadeGain() - fadeFrom) / static_cast<float> (blockSize);

        const auto& expected = heardByReference[static_cast<size_t> (stage.responseInUse() - 1)];
        const float trim = CabinetStage::trimTarget (stage.responseInUse(), 1.0f, profile);
        std::vector<float> difference (blockSize);
        for (int i = 0; i < blockSize; ++i)
            difference[static_cast<size_t> (i)] =
                piece.getSample (0, i)
                - trim * (fadeFrom + static_cast<float> (i) * fadeStep) * expected.getSample (0, i);
        const double level = energy (piece.getReadPointer (0), blockSize);
        referenceError = level > 0.0 ? 10.0 * std::log10 (level / juce::jmax (1e-30, energy (difference.data(), blockSize)))
                                     : 0.0;
        return level == 0.0;
    }

    // Switches to `choice` and runs until the stage is idle again; returns the silent samples.
    // worstFadeInError: the least referenceError of the pieces from the start of the fade-in.
    int switchAndCountSilence (int choice)
    {
        int silent = 0;
        worstFadeInError = 1000.0;
        for (int piece = 0; piece < 1000; ++piece)
        {
            const bool fadingIn = stage.fadeState() == CabinetStage::FadeState::fadingIn;
            if (runPiece (choice))
                silent += blockSize;
            if (fadingIn)
                worstFadeInError = std::min (worstFadeInError, referenceError);
            if (stage.fadeState() == CabinetStage::FadeState::idle)
                break;
        }
        return silent;
    }

    juce::TemporaryFile responseFile { ".wav" };
    juce::CriticalSection retireLock;
    CabinetImpulseResponses cabinets { retireLock, [] {} };
    CabinetImpulseResponses reference { retireLock, [] {} };
    CabinetStage::Engines engines {};
    CabinetStage::SettleLengths settle {};
    CabinetStage stage;
    juce::Random noise { 3 };
    double referenceError = 0.0;
    double worstFadeInError = 0.0;
};

TEST_F (CabinetSwitchTiming, ASwitchWaitsUntilTheNewResponseHasSettledAndThenSoundsAsIfAlwaysPlayed)
{
    runPiece (1);

    // Each choice in turn (the built-in ones and the long user response, each for the first time),
    // then back to the first cabinet, whose history is old by now.
    for (int choice : { 2, 3, 4, 1 })
    {
        SCOPED_TRACE (choice);
        const int wanted = settle[static_cast<size_t> (choice)];
        const int responseLength = engines[static_cast<size_t> (choice)]->getCurrentIRSize();
        EXPECT_LE (wanted, responseLength);
        EXPECT_GE (wanted, 256);

        const int silent = switchAndCountSilence (choice);
        EXPECT_EQ (silent, (wanted + blockSize - 1) / blockSize * blockSize);
        EXPECT_EQ (stage.responseInUse(), choice);
        EXPECT_GT (worstFadeInError, 55.0);
        runPiece (choice);
        EXPECT_GT (referenceError, 55.0);
    }

    // The long response's wait is its audible part, not its four seconds.
    EXPECT_LT (settle[4], static_cast<int> (1.5 * sampleRate));
    EXPECT_GT (settle[4], static_cast<int> (1.2 * sampleRate));
}

TEST (CabinetSettleSamples, CountsTheResponseUpToItsLastAudibleEnergy)
{
    juce::AudioBuffer<float> response (2, 10000);
    response.clear();
    EXPECT_EQ (CabinetStage::settleSamples (response), 256);

    // One channel rings longer than the other: the longer one decides.
    response.setSample (0, 0, 1.0f);
    response.setSample (1, 0, 1.0f);
    response.setSample (1, 4000, 0.01f); // -40 dB of the energy: audible
    response.setSample (0, 9000, 1.0e-4f); // -80 dB: not
    EXPECT_EQ (CabinetStage::settleSamples (response), 4001);
}
} // namespace
