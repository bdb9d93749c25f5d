#include "processor/TunerAnalyser.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
struct Readout
{
    std::atomic<float> frequency { 123.0f };
    std::atomic<int> note { 99 };
    std::atomic<float> cents { 12.0f };
};

class TunerRig
{
public:
    explicit TunerRig (double rate) : sampleRate (rate), analyser (readout.frequency, readout.note, readout.cents)
    {
        analyser.prepare (sampleRate);
    }

    // Feeds the given seconds of a sine (or of two channels) in pieces of the given length.
    void feedSine (double frequency,
                   float amplitude,
                   double seconds,
                   int channels = 1,
                   float rightGain = 1.0f,
                   int pieceLength = 480)
    {
        juce::AudioBuffer<float> piece (channels, pieceLength);
        const int total = static_cast<int> (seconds * sampleRate);

        for (int start = 0; start < total; start += pieceLength)
        {
            const int length = std::min (pieceLength, total - start);
            for (int i = 0; i < length; ++i)
            {
                const auto value = static_cast<float> (
                    amplitude
                    * std::sin (2.0 * juce::MathConstants<double>::pi * frequency * (position + i) / sampleRate));
                piece.setSample (0, i, value);
                if (channels > 1)
                    piece.setSample (1, i, value * rightGain);
            }
            position += length;
            analyser.analysePiece (piece, length, channels);
        }
    }

    double sampleRate;
    Readout readout;
    TunerAnalyser analyser;
    long position = 0;
};

int nearestNote (double frequency)
{
    return static_cast<int> (std::lround (12.0 * std::log2 (frequency / 440.0) + 69.0));
}

double centsFromNote (double frequency, int note)
{
    return 1200.0 * std::log2 (frequency / (440.0 * std::pow (2.0, (note - 69) / 12.0)));
}

TEST (TunerAnalyser, SizesTheAnalysisForTheSampleRate)
{
    struct RateCase
    {
        double rate;
        int decimation, minLag, maxLag, ringSize, hop;
        double analysisRate;
    };

    for (const auto& c : std::vector<RateCase> { { 48000, 4, 12, 315, 720, 240, 12000 },
                                                 { 44100, 3, 14, 386, 882, 294, 14700 },
                                                 { 96000, 8, 12, 315, 720, 240, 12000 },
                                                 { 22050, 1, 22, 580, 1323, 441, 22050 } })
    {
        TunerRig rig (c.rate);
        EXPECT_EQ (rig.analyser.getDecimation(), c.decimation) << c.rate;
        EXPECT_DOUBLE_EQ (rig.analyser.getAnalysisRate(), c.analysisRate) << c.rate;
        EXPECT_EQ (rig.analyser.getMinLag(), c.minLag) << c.rate;
        EXPECT_EQ (rig.analyser.getMaxLag(), c.maxLag) << c.rate;
        EXPECT_EQ (rig.analyser.getRingSize(), c.ringSize) << c.rate;
        EXPECT_EQ (rig.analyser.getHop(), c.hop) << c.rate;
        EXPECT_EQ (rig.readout.frequency.load(), 0.0f) << "prepare publishes no pitch";
        EXPECT_EQ (rig.readout.note.load(), -1);
        EXPECT_EQ (rig.readout.cents.load(), 0.0f);
    }
}

TEST (TunerAnalyser, FindsTheNoteAndCentsOfSinesAcrossTheGuitarRange)
{
    // Open strings in standard and drop-D tuning, a bass low E, notes up the neck and detuned ones.
    const std::vector<double> frequencies { 41.2,   73.42, 82.41, 81.9,  110.0,  146.83, 196.0, 246.94,
                                            329.63, 333.0, 440.0, 446.0, 587.33, 659.26, 880.0 };

    for (const double rate : { 48000.0, 44100.0 })
    {
        for (const double frequency : frequencies)
        {
            TunerRig rig (rate);
            rig.feedSine (frequency, 0.5f, 0.2);

            const int note = nearestNote (frequency);
            EXPECT_EQ (rig.readout.note.load(), note) << frequency << " Hz at " << rate;
            EXPECT_NEAR (rig.readout.cents.load(), centsFromNote (frequency, note), 1.0)
                << frequency << " Hz at " << rate;
            EXPECT_NEAR (rig.readout.frequency.load(), frequency, frequency * 0.000578)
                << frequency << " Hz at " << rate;
        }
    }
}

TEST (TunerAnalyser, A446IsTwentyThreeCentsSharpOfA)
{
    TunerRig rig (48000.0);
    rig.feedSine (446.0, 0.3f, 0.15);
    EXPECT_EQ (rig.readout.note.load(), 69);
    EXPECT_NEAR (rig.readout.cents.load(), 23.4f, 0.5f);
}

TEST (TunerAnalyser, SilenceAndAVeryQuietSignalPublishNoPitch)
{
    for (const float amplitude : { 0.0f, 0.003f })
    {
        TunerRig rig (48000.0);
        rig.feedSine (440.0, 0.5f, 0.2);
        ASSERT_EQ (rig.readout.note.load(), 69);

        rig.feedSine (440.0, amplitude, 0.2);
        EXPECT_EQ (rig.readout.frequency.load(), 0.0f) << "amplitude " << amplitude;
        EXPECT_EQ (rig.readout.note.load(), -1);
        EXPECT_EQ (rig.readout.cents.load(), 0.0f);
    }
}

TEST (TunerAnalyser, AnalysesTheAverageOfTheProcessedChannels)
{
    TunerRig inPhase (48000.0);
    inPhase.feedSine (196.0, 0.5f, 0.2, 2, 0.0f);
    EXPECT_EQ (inPhase.readout.note.load(), nearestNote (196.0));

    TunerRig cancelling (48000.0);
    cancelling.feedSine (196.0, 0.5f, 0.2, 2, -1.0f);
    EXPECT_EQ (cancelling.readout.note.load(), -1) << "opposite channels average to silence";
}

TEST (TunerAnalyser, RestartsWithAnEmptyRingAfterStopping)
{
    TunerRig rig (48000.0);
    rig.feedSine (110.0, 0.5f, 0.2);
    ASSERT_EQ (rig.readout.note.load(), 45);

    rig.analyser.stop();
    EXPECT_EQ (rig.readout.note.load(), -1);

    rig.feedSine (110.0, 0.5f, 0.05);
    EXPECT_EQ (rig.readout.frequency.load(), 0.0f) << "no estimate before the ring has filled again";

    rig.feedSine (110.0, 0.5f, 0.03);
    EXPECT_EQ (rig.readout.note.load(), 45);
}

TEST (TunerAnalyser, PublishesOnceTheRingIsFull)
{
    TunerRig rig (48000.0);
    rig.feedSine (220.0, 0.5f, 0.055, 1, 1.0f, 240);
    EXPECT_EQ (rig.readout.note.load(), -1) << "no estimate before the ring is full";

    rig.feedSine (220.0, 0.5f, 0.01, 1, 1.0f, 240);
    EXPECT_EQ (rig.readout.note.load(), 57);
}

TEST (TunerAnalyser, AnalysisAllocatesNothing)
{
    TunerRig rig (48000.0);
    juce::AudioBuffer<float> piece (2, 512);
    for (int i = 0; i < 512; ++i)
        piece.setSample (0, i, std::sin (0.05f * static_cast<float> (i)));

    AllocationCounter allocations;
    for (int repeat = 0; repeat < 20; ++repeat)
        rig.analyser.analysePiece (piece, 512, 2);
    rig.analyser.stop();
    rig.analyser.analysePiece (piece, 512, 2);

    EXPECT_EQ (allocations.count(), 0u);
}
} // namespace
