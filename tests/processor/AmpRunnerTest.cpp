/*
 * Drives the amplifier section with models whose output is the input times a known gain, so
 * latency, fade curve and channel routing can be read from the output samples. The shared rig
 * holds a window manager and the runner built on it. Tests install a first window and publish
 * others while audio passes. Before each piece the manager updates its window, then the runner
 * processes the piece in place, which also moves a running crossfade along. The last test takes
 * its models from in-memory files instead and counts allocations.
 */
#include "processor/AmpRunner.h"
#include "processor/AmpTestModels.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <tuple>
#include <vector>

namespace
{
using amptest::makeScaledCopyWindow;
using amptest::ScaledCopyModel;

constexpr double pi = juce::MathConstants<double>::pi;

// Profile 6 inverts the signal, every other profile passes it: a change from 5 to 6 must pass
// through silence, and a hard switch would jump by twice the signal.
float invertingSix (int profile)
{
    return profile == 6 ? -1.0f : 1.0f;
}

class AmpRunnerRig : public ::testing::Test
{
protected:
    void start (double rate, int blockSize, std::shared_ptr<AmpModelWindow> first)
    {
        // The first window is handed over ready-made, because the rig's opener yields no stream to
        // load one from. The buffer has two channels even for mono runs, and pieces must not
        // exceed blockSize.
        windows.reset (rate, blockSize);
        windows.installFirstWindow (std::move (first));
        runner.prepare (rate, blockSize);
        piece.setSize (2, blockSize);
    }

    // Runs a mono signal through the section in pieces of the given length; before each piece,
    // beforePiece (when set) is told where the piece starts.
    std::vector<float>
    runMono (const std::vector<float>& input, int pieceLength, const std::function<void (size_t)>& beforePiece = {})
    {
        std::vector<float> output (input.size());
        for (size_t start = 0; start < input.size(); start += static_cast<size_t> (pieceLength))
        {
            // The callback comes before the window update, so a window published for a piece is
            // taken up by that same piece.
            if (beforePiece)
                beforePiece (start);
            // The last piece may be short: 5248 samples in pieces of 256 end with one of 128.
            const int n = static_cast<int> (std::min (input.size() - start, static_cast<size_t> (pieceLength)));
            windows.updateAmpModelWindow (false, false);
            piece.copyFrom (0, 0, input.data() + start, n);
            EXPECT_TRUE (runner.processAmpSection (piece, n, 1, false));
            std::copy (piece.getReadPointer (0),
                       piece.getReadPointer (0) + n,
                       output.begin() + static_cast<std::ptrdiff_t> (start));
        }
        return output;
    }

    // Publishes a window for the profile when the piece starting at `at` comes.
    std::function<void (size_t)> publishAt (size_t at, int centre, float (*gain) (int) = nullptr)
    {
        // The start is compared for equality, so `at` must be a multiple of the piece length or
        // nothing is published. The returned function captures the rig and must not outlive it.
        return [this, at, centre, gain] (size_t start)
        {
            if (start == at)
                windows.publishAmpModelWindow (makeScaledCopyWindow (centre, false, gain));
        };
    }

    juce::CriticalSection retireLock;
    // Members are built in this order: the manager needs the lock, and the runner needs the
    // manager. Destruction runs in reverse.
    AmpWindowManager windows { retireLock, nullptr, [] (const juce::String&) {
                                  return std::unique_ptr<juce::InputStream>();
                              } };
    AmpRunner runner { windows };
    juce::AudioBuffer<float> piece;
};

class AmpRunnerCrossfade : public AmpRunnerRig, public ::testing::WithParamInterface<double>
{
};

TEST_P (AmpRunnerCrossfade, FollowsTheRaisedCosineOverTheStatedNumberOfPoints)
{
    const double rate = GetParam();
    constexpr int pieceLength = 256;
    start (rate, pieceLength, makeScaledCopyWindow (5, false, invertingSix));

    const int length = runner.getCrossfadeLength();
    // 0.024 * 48000 gives 1152 points, and 0.024 * 44100 = 1058.4 rounds to 1058. The lower bound
    // of 64 does not come into play at these rates.
    EXPECT_EQ (length, std::max (64, static_cast<int> (std::lround (0.024 * rate))));

    const size_t change = 8 * pieceLength;
    const auto output = runMono (std::vector<float> (change + static_cast<size_t> (length) + 2048, 1.0f),
                                 pieceLength,
                                 publishAt (change, 6, invertingSix));

    // The converters carry a constant exactly; the incoming one starts from silence for its latency,
    // while the fade has barely begun.
    const float tolerance = rate == 48000.0 ? 1e-6f : 3e-3f;
    for (int i = 0; i < length + 1024; ++i)
    {
        // The first sample of the change is already point 1, and after the last point the fade
        // stays complete. With a constant input of 1 the outgoing profile gives 1 and the incoming
        // one -1, so the mix is 1 - 2 * fadeIn. At 48000 Hz, i = 575 is point 576 of 1152: fadeIn
        // is 0.5 and the output 0.
        const int point = std::min (i + 1, length);
        const double fadeIn = 0.5 - 0.5 * std::cos (pi * point / length);
        ASSERT_NEAR (output[change + static_cast<size_t> (i)], 1.0 - 2.0 * fadeIn, tolerance)
            << "sample " << i << " of the change";
    }
    EXPECT_EQ (windows.getProfileInUse(), 6);
    EXPECT_FALSE (windows.isCrossfadePending());
}

TEST_P (AmpRunnerCrossfade, NeverStepsFurtherThanTheSignalItselfDoes)
{
    const double rate = GetParam();
    constexpr int pieceLength = 128;
    std::vector<float> sine (16384);
    for (size_t i = 0; i < sine.size(); ++i)
        sine[i] = 0.5f * static_cast<float> (std::sin (2.0 * pi * 1000.0 * static_cast<double> (i) / rate));

    auto largestStep = [] (const std::vector<float>& signal, size_t from)
    {
        float largest = 0.0f;
        for (size_t i = from + 1; i < signal.size(); ++i)
            largest = std::max (largest, std::abs (signal[i] - signal[i - 1]));
        return largest;
    };

    start (rate, pieceLength, makeScaledCopyWindow (5, false, invertingSix));
    // Steps are measured only after the reported latency and a small margin, so the onset of the
    // delayed signal does not count as one.
    const size_t settled = static_cast<size_t> (runner.getLatencySamples()) + 64;
    const float withoutChange = largestStep (runMono (sine, pieceLength), settled);

    // Starts over from profile 5, so that the second run differs from the first only in the
    // published change.
    start (rate, pieceLength, makeScaledCopyWindow (5, false, invertingSix));
    const auto changed = runMono (sine, pieceLength, publishAt (32 * pieceLength, 6, invertingSix));
    ASSERT_EQ (windows.getProfileInUse(), 6);

    // At 48000 Hz the sine moves by at most about 0.065 per sample, while a hard inversion at its
    // peak would jump by 1.0. The factor leaves 0.1 % for rounding and the fade's own slope.
    EXPECT_LE (largestStep (changed, settled), withoutChange * 1.001f);
}

INSTANTIATE_TEST_SUITE_P (Rates, AmpRunnerCrossfade, ::testing::Values (48000.0, 44100.0));

class AmpRunnerDelay : public AmpRunnerRig, public ::testing::WithParamInterface<std::tuple<double, int>>
{
};

TEST_P (AmpRunnerDelay, StaysTheReportedLatencyThroughProfileChanges)
{
    // Only the first piece has the varied length, and 500 samples follow each time after it. The
    // delay must therefore not depend on how the first call was sized. The block size of 4096
    // covers the longest first piece.
    const auto [rate, firstPiece] = GetParam();
    constexpr int blockSize = 4096;
    start (rate, blockSize, makeScaledCopyWindow (5, false));

    // Changes 5 -> 6 at sample 6000 and 6 -> 5 at 14000 (each a crossfade of about 1000 samples);
    // impulses before, during and after each.
    const std::vector<size_t> impulses { 2000, 6500, 10000, 14300, 19000 };
    std::vector<float> input (24000, 0.0f);
    for (auto at : impulses)
        input[at] = 1.0f;

    const size_t changeAt[] = { 6000, 14000 };
    const int changeTo[] = { 6, 5 };
    std::vector<float> output;
    size_t position = 0;
    int next = firstPiece;
    size_t changes = 0;
    while (position < input.size())
    {
        // A change waits for the first piece that starts at or after its position. With a first
        // piece of 100 the pieces start at 100, 600 and so on, so the change due at 6000 comes at
        // 6100, still ahead of the impulse at 6500.
        if (changes < 2 && position >= changeAt[changes])
            windows.publishAmpModelWindow (makeScaledCopyWindow (changeTo[changes++], false));

        const int n = static_cast<int> (std::min<size_t> (static_cast<size_t> (next), input.size() - position));
        windows.updateAmpModelWindow (false, false);
        piece.copyFrom (0, 0, input.data() + position, n);
        runner.processAmpSection (piece, n, 1, false);
        output.insert (output.end(), piece.getReadPointer (0), piece.getReadPointer (0) + n);
        position += static_cast<size_t> (n);
        next = 500;
    }
    ASSERT_EQ (changes, 2u);
    EXPECT_EQ (windows.getProfileInUse(), 5);
    EXPECT_FALSE (windows.isCrossfadePending());

    const int latency = runner.getLatencySamples();
    for (auto at : impulses)
    {
        // The delay is the centre of gravity of the response, since conversion spreads an impulse
        // over several samples. Equal halves at offsets 10 and 11 would give 10.5. Impulses lie at
        // least 3500 samples apart, so the 400 samples read here belong to one of them.
        double sum = 0.0, moment = 0.0;
        for (size_t i = at; i < at + 400; ++i)
        {
            sum += output[i];
            moment += static_cast<double> (i - at) * output[i];
        }
        // An impulse carries the whole band, which the interpolators pass with a ripple that depends
        // on where it falls between the samples of the two rates.
        EXPECT_NEAR (sum, 1.0, 0.03) << "impulse at " << at;
        EXPECT_NEAR (moment / sum, latency, 0.5) << "impulse at " << at;
    }
}

INSTANTIATE_TEST_SUITE_P (RatesAndFirstPieces,
                          AmpRunnerDelay,
                          ::testing::Combine (::testing::Values (44100.0, 48000.0, 48001.0, 88200.0, 96000.0),
                                              ::testing::Values (1, 100, 512, 4096)));

// Left and right get different gains, so the output level tells which model processed a channel.
std::shared_ptr<AmpModelWindow> windowWithChannelGains (bool withRight)
{
    auto window = std::make_shared<AmpModelWindow> (5);
    for (auto& slot : window->slots)
    {
        slot.left = std::make_shared<ScaledCopyModel> (2.0f);
        if (withRight)
            slot.right = std::make_shared<ScaledCopyModel> (3.0f);
    }
    return window;
}

struct ChannelCase
{
    const char* what;
    int processedChannels;
    bool stereoMainBuses;
    bool windowHasRight;
    bool expectMono;
    float leftOut; // for inputs 0.1 left and 0.3 right
    float rightOut;
};

class AmpRunnerChannels : public AmpRunnerRig, public ::testing::WithParamInterface<ChannelCase>
{
};

TEST_P (AmpRunnerChannels, RunOneInstancePerChannelOnlyWhenEverythingIsStereo)
{
    const auto& c = GetParam();
    start (48000.0, 64, windowWithChannelGains (c.windowHasRight));

    // The window update and the processing call must be given the same bus layout.
    windows.updateAmpModelWindow (false, c.stereoMainBuses);
    juce::FloatVectorOperations::fill (piece.getWritePointer (0), 0.1f, 64);
    juce::FloatVectorOperations::fill (piece.getWritePointer (1), 0.3f, 64);
    EXPECT_EQ (runner.processAmpSection (piece, 64, c.processedChannels, c.stereoMainBuses), c.expectMono);

    for (int i = 0; i < 64; ++i)
    {
        ASSERT_FLOAT_EQ (piece.getSample (0, i), c.leftOut) << i;
        ASSERT_FLOAT_EQ (piece.getSample (1, i), c.rightOut) << i;
    }
}

// With 0.1 left and 0.3 right, full stereo gives 0.1 * 2 = 0.2 and 0.3 * 3 = 0.9. One input
// channel gives 0.2 on both sides. Where two channels share the left model, their mean of 0.2 is
// doubled to 0.4 on both sides.
INSTANTIATE_TEST_SUITE_P (Layouts,
                          AmpRunnerChannels,
                          ::testing::Values (ChannelCase { "StereoEverywhere", 2, true, true, false, 0.2f, 0.9f },
                                             ChannelCase { "OneInputChannel", 1, true, true, true, 0.2f, 0.2f },
                                             ChannelCase { "NoRightModels", 2, true, false, true, 0.4f, 0.4f },
                                             ChannelCase { "MonoBuses", 2, false, true, true, 0.4f, 0.4f }),
                          [] (const auto& paramInfo) { return std::string (paramInfo.param.what); });

using AmpRunnerSection = AmpRunnerRig;

TEST_F (AmpRunnerSection, ACrossfadeTurnedRoundEndsOnTheWindowItStartedFrom)
{
    constexpr int pieceLength = 64;
    start (48000.0, pieceLength, makeScaledCopyWindow (5, false, invertingSix));
    const auto five = windows.getCurrentWindow();

    std::vector<int> positions;
    runMono (std::vector<float> (12 * pieceLength, 1.0f),
             pieceLength,
             [&] (size_t start)
             {
                 if (start == 2 * pieceLength)
                     windows.publishAmpModelWindow (makeScaledCopyWindow (6, false, invertingSix));
                 if (start == 4 * pieceLength)
                     windows.publishAmpModelWindow (makeScaledCopyWindow (5, false, invertingSix));
                 // Recorded before the piece runs, so each entry shows where the previous piece
                 // left the fade. Profile 6 arrives at piece 2 and the fade reaches 128 by piece
                 // 4, where 5 is published again; it then steps back through 64 to 0.
                 positions.push_back (windows.getCrossfadePosition());
             });

    EXPECT_EQ (positions, (std::vector<int> { 0, 0, 0, 64, 128, 64, 0, 0, 0, 0, 0, 0 }));
    // The same object is expected, not merely the same profile: the second window of centre 5 is a
    // different one.
    EXPECT_EQ (windows.getCurrentWindow(), five);
    EXPECT_EQ (windows.getIncomingWindow(), nullptr);
    EXPECT_FALSE (windows.isCrossfadePending());
}

TEST_F (AmpRunnerSection, RunsWithoutAllocatingThroughResamplingAndACrossfade)
{
    amptest::ModelShelf shelf;
    shelf.putEveryProfile();
    // A separate manager is needed here, as the rig's own cannot open model files.
    AmpWindowManager loadingWindows (retireLock, nullptr, shelf.opener());
    AmpRunner loadingRunner (loadingWindows);

    constexpr int pieceLength = 256;
    ASSERT_TRUE (loadingWindows.prepare (44100.0, pieceLength, 5, true));
    loadingRunner.prepare (44100.0, pieceLength);
    juce::AudioBuffer<float> stereoPiece (2, pieceLength);

    auto runPieces = [&] (int count)
    {
        for (int p = 0; p < count; ++p)
        {
            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < pieceLength; ++i)
                    stereoPiece.setSample (
                        channel, i, 0.3f * std::sin (0.02f * static_cast<float> (p * pieceLength + i)));
            loadingWindows.updateAmpModelWindow (false, true);
            // Every third piece has one input channel, so the run also switches between mono and
            // stereo processing.
            loadingRunner.processAmpSection (stereoPiece, pieceLength, p % 3 == 0 ? 1 : 2, true);
        }
    };

    runPieces (4);
    // Building a window allocates, so it is done before counting begins.
    loadingWindows.publishAmpModelWindow (
        loadingWindows.buildAmpModelWindow (6, true, loadingWindows.getPublishedWindow()));

    AllocationCounter allocations;
    // 12 pieces of 256 are 3072 samples, more than the 1058 of the crossfade at 44100 Hz, so the
    // whole fade falls within the counted stretch.
    runPieces (12);
    EXPECT_EQ (allocations.count(), 0u);
    EXPECT_EQ (loadingWindows.getProfileInUse(), 6);
}
} // namespace
