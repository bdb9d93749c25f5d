#include "dsp/pedals/PedalTestRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace pedaltest;

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 128;

// Runs the audio in blocks, handing the knobs over before every block as the processor does.
void play (TestPedal& pedal, int pedalIndex, juce::AudioBuffer<float>& audio, const Knobs& knobs, int voicing)
{
    for (int start = 0; start < audio.getNumSamples(); start += blockSize)
    {
        auto block = slice (audio, start, std::min (blockSize, audio.getNumSamples() - start));
        configure (pedal.get(), pedalIndex, knobs, voicing);
        pedal.get().processBlock (block);
    }
}

const Knobs middle { 0.5f, 0.5f, 0.5f, 1.0f, 1.0f };

// Mix knobs fully wet, so the circuit alone is measured.
Knobs wet (int pedalIndex, Knobs knobs)
{
    if (mixKnob (pedalIndex) >= 0)
        knobs[(size_t) mixKnob (pedalIndex)] = 1.0f;

    return knobs;
}

double smallSignalGain (int pedalIndex, const Knobs& knobs, int voicing, double frequency, float amplitude)
{
    TestPedal pedal (pedalIndex);
    pedal.prepare (rate, blockSize);
    pedal.get().setEnabled (true);
    auto audio = sine (2, (int) rate, frequency, rate, amplitude);
    play (pedal, pedalIndex, audio, wet (pedalIndex, knobs), voicing);
    return componentAmplitude (audio, (int) (0.4 * rate), (int) (0.6 * rate), frequency, rate) / amplitude;
}

struct GainRelation
{
    const char* name;
    int pedalA;
    Knobs knobsA;
    int voicingA;
    int pedalB;
    Knobs knobsB;
    int voicingB;
    double frequency;
    double minimumDb; // of B over A
    double maximumDb;
};

// At small signals every clipper is on its unity slope, so two settings that differ in one
// control differ by that control's gain alone. Where a shelf decides, the expected figure is the
// shelf's response at the test frequency (the full shelf gain is only reached far from its corner).
const GainRelation gainRelations[] = {
    { "MercilessIsTenDecibelsOverScream",
      0,
      { 0.5f, 0.5f, 0.5f, 1.0f },
      0,
      4,
      { 0.5f, 0.5f, 0.5f },
      0,
      1000.0,
      9.98,
      10.02 },
    { "MercilessAtFullDriveToo", 0, { 1.0f, 0.2f, 0.9f, 1.0f }, 0, 4, { 1.0f, 0.2f, 0.9f }, 0, 300.0, 9.98, 10.02 },
    { "ScreamFocusLiftsTheMids",
      0,
      { 0.5f, 0.5f, 0.5f, 1.0f },
      0,
      0,
      { 0.5f, 0.5f, 0.5f, 1.0f },
      1,
      1150.0,
      3.0,
      30.0 },
    { "SnarlOrangeToneTiltsUpAbove",
      1,
      { 0.5f, 0.5f, 0.5f, 1.0f },
      1,
      1,
      { 0.5f, 1.0f, 0.5f, 1.0f },
      1,
      8000.0,
      10.75,
      10.95 },
    { "SnarlOrangeToneTiltsDownBelow",
      1,
      { 0.5f, 0.5f, 0.5f, 1.0f },
      1,
      1,
      { 0.5f, 1.0f, 0.5f, 1.0f },
      1,
      120.0,
      -5.96,
      -5.76 },
    { "HyperSquareToneSpansTheHighShelf",
      2,
      { 0.0f, 0.0f, 0.0f, 1.0f },
      1,
      2,
      { 0.0f, 1.0f, 0.0f, 1.0f },
      1,
      12000.0,
      23.62,
      23.82 },
    { "ChaosLowBoostsAtItsBand",
      3,
      { 0.0f, 0.5f, 0.5f, 0.5f, 1.0f },
      0,
      3,
      { 0.0f, 1.0f, 0.5f, 0.5f, 1.0f },
      0,
      86.8,
      14.9,
      15.1 },
    { "ChaosHighCutsAtItsBands",
      3,
      { 0.0f, 0.5f, 0.5f, 0.5f, 1.0f },
      0,
      3,
      { 0.0f, 0.5f, 0.0f, 0.5f, 1.0f },
      0,
      1100.0,
      -30.0,
      -12.0 },
    { "OdxBassBoostsAtOneHundredHertz",
      5,
      { 0.0f, 0.5f, 0.5f, 0.5f },
      0,
      5,
      { 0.0f, 0.5f, 0.5f, 1.0f },
      0,
      100.0,
      23.8,
      24.2 },
    { "OdxBassCutsAtOneHundredHertz",
      5,
      { 0.0f, 0.5f, 0.5f, 0.5f },
      0,
      5,
      { 0.0f, 0.5f, 0.5f, 0.0f },
      0,
      100.0,
      -24.2,
      -23.8 },
    { "OdxToneLiftsTheTreble",
      5,
      { 0.0f, 0.5f, 0.5f, 0.5f },
      0,
      5,
      { 0.0f, 1.0f, 0.5f, 0.5f },
      0,
      12000.0,
      7.69,
      7.89 },
    { "SwoleSustainSpansFortyFourDecibels",
      6,
      { 0.0f, 0.5f, 0.5f, 1.0f },
      1,
      6,
      { 1.0f, 0.5f, 0.5f, 1.0f },
      1,
      1000.0,
      43.9,
      44.1 },
};

class PedalGainRelation : public ::testing::TestWithParam<GainRelation>
{
};
} // namespace

TEST_P (PedalGainRelation, HoldsAtSmallSignals)
{
    const auto& relation = GetParam();
    const auto amplitude = 1.0e-5f;
    const auto gainA =
        smallSignalGain (relation.pedalA, relation.knobsA, relation.voicingA, relation.frequency, amplitude);
    const auto gainB =
        smallSignalGain (relation.pedalB, relation.knobsB, relation.voicingB, relation.frequency, amplitude);
    const auto differenceDb = 20.0 * std::log10 (gainB / gainA);

    EXPECT_GE (differenceDb, relation.minimumDb);
    EXPECT_LE (differenceDb, relation.maximumDb);
}

INSTANTIATE_TEST_SUITE_P (Pedals,
                          PedalGainRelation,
                          ::testing::ValuesIn (gainRelations),
                          [] (const ::testing::TestParamInfo<GainRelation>& paramInfo)
                          { return std::string (paramInfo.param.name); });

TEST (PedalResponse, DcIsRemoved)
{
    for (const auto& voicing : allVoicings())
    {
        SCOPED_TRACE (voicing.name);
        TestPedal pedal (voicing.pedalIndex);
        pedal.prepare (rate, blockSize);
        pedal.get().setEnabled (true);

        juce::AudioBuffer<float> dc (2, (int) rate);

        for (int channel = 0; channel < 2; ++channel)
            juce::FloatVectorOperations::fill (dc.getWritePointer (channel), 0.5f, dc.getNumSamples());

        play (pedal, voicing.pedalIndex, dc, middle, voicing.voicing);

        const auto tail = (int) (0.25 * rate);
        double sum = 0.0;

        for (int i = dc.getNumSamples() - tail; i < dc.getNumSamples(); ++i)
            sum += dc.getSample (0, i);

        EXPECT_LT (std::abs (sum / tail), 1.0e-5);
    }
}

TEST (PedalResponse, MercilessLevelStaysTenDecibelsOverScreamHoweverOftenItIsUpdated)
{
    // The processor hands the knobs over on every piece; the +10 dB must be applied to each
    // recomputed level, never again to the level already set.
    morvak::dsp::PedalScream scream;
    morvak::dsp::PedalMerciless merciless;
    scream.prepare (rate, blockSize);
    merciless.prepare (rate, blockSize);
    auto audio = whiteNoise (2, blockSize, 0.1f, 2);

    const float settings[][3] = { { 0.5f, 0.5f, 0.5f }, { 0.5f, 0.5f, 0.9f }, { 0.1f, 0.7f, 0.9f } };

    for (const auto& s : settings)
    {
        for (int piece = 0; piece < 200; ++piece)
        {
            if (piece == 100)
            {
                scream.reset();
                merciless.reset();
            }

            scream.update (s[0], s[1], s[2], 1.0f, false);
            merciless.update (s[0], s[1], s[2]);
            merciless.processBlock (audio);

            ASSERT_FLOAT_EQ (merciless.getLevel(), scream.getLevel() * 3.1622777f) << "piece " << piece;
            ASSERT_EQ (merciless.getMix(), 1.0f);
        }
    }
}

TEST (PedalResponse, SameKnobsAfterANewPrepareStillRetuneThePedal)
{
    // A pedal prepared again for another rate is handed the very same values; its update must
    // not take them for unchanged, or its filters would stay tuned for the old rate.
    for (const auto& voicing : allVoicings())
    {
        SCOPED_TRACE (voicing.name);
        const Knobs knobs { 0.6f, 0.3f, 0.7f, 0.8f, 0.4f };

        TestPedal reused (voicing.pedalIndex);
        reused.prepare (rate, blockSize);
        reused.get().setEnabled (true);
        auto first = whiteNoise (2, 4096, 0.3f, 21);
        play (reused, voicing.pedalIndex, first, knobs, voicing.voicing);
        reused.prepare (2.0 * rate, blockSize);

        TestPedal fresh (voicing.pedalIndex);
        fresh.prepare (2.0 * rate, blockSize);
        fresh.get().setEnabled (true);

        auto viaReused = whiteNoise (2, 8192, 0.3f, 22);
        auto viaFresh = viaReused;
        play (reused, voicing.pedalIndex, viaReused, knobs, voicing.voicing);
        play (fresh, voicing.pedalIndex, viaFresh, knobs, voicing.voicing);

        EXPECT_EQ (std::memcmp (viaReused.getReadPointer (0), viaFresh.getReadPointer (0), sizeof (float) * 8192), 0);
    }
}

TEST (PedalResponse, OdxFeedbackCornerFollowsItsCapacitorFormula)
{
    // 1 / (2 pi x 51 pF x (10 kOhm + 1 MOhm x drive^1.7)): 312.07 kHz at no drive (clamped to
    // 20 kHz where it is used), 3.09 kHz at full drive.
    EXPECT_NEAR (morvak::dsp::PedalOdx::feedbackCutoff (0.0f), 312069.0, 1.0);
    EXPECT_NEAR (morvak::dsp::PedalOdx::feedbackCutoff (1.0f), 3089.7, 0.1);
    EXPECT_NEAR (morvak::dsp::PedalOdx::feedbackCutoff (0.5f),
                 1.0 / (2.0 * juce::MathConstants<double>::pi * 51.0e-12 * (1.0e4 + 1.0e6 * std::pow (0.5, 1.7))),
                 0.5);
}
