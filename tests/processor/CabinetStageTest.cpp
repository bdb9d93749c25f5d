/*
 * Checks the level trim, the choice of engine and the switching fades of a cabinet stage by
 * feeding it constant blocks and reading the gain back from the output. The fixture builds four
 * engines that leave the signal as it is, so what changes in the output comes from the trim and
 * the fade. The stage keeps its fade state from one call to the next, so the number and length of
 * the pieces a test has run decide what it sees. setUpEngines has to come before the first piece.
 */
#include "processor/CabinetStage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
// The gain must be above zero: 0.5 gives about -6.02, but zero gives minus infinity, which no
// tolerance accepts.
float decibels (float gain)
{
    return 20.0f * std::log10 (gain);
}

struct TrimCase
{
    int choice;
    bool ampSectionRan;
    float profile;
    float expectedDb;
};

TEST (CabinetStage, TrimTargetsFollowChoiceProfileAndAmplifierSection)
{
    // Choice 4 expects 0 dB with and without the amplifier section. With the section, choices 1 to
    // 3 each lose 0.58 dB between profile 1 and profile 9, for example from 0.256 to -0.324.
    const std::vector<TrimCase> cases {
        { 0, true, 5, -11.94f }, { 1, true, 1, 0.256f },  { 2, true, 1, -0.006f }, { 3, true, 1, -0.42f },
        { 1, true, 9, -0.324f }, { 2, true, 9, -0.586f }, { 3, true, 9, -1.0f },   { 4, true, 3, 0.0f },
        { 0, false, 5, -6.5f },  { 1, false, 5, 11.56f }, { 2, false, 5, 11.24f }, { 3, false, 5, 11.25f },
        { 4, false, 5, 0.0f },
    };

    for (const auto& trim : cases)
        EXPECT_NEAR (
            decibels (CabinetStage::trimTarget (trim.choice, trim.ampSectionRan, trim.profile)), trim.expectedDb, 0.01f)
            << "choice " << trim.choice << (trim.ampSectionRan ? " with" : " without") << " amplifier, profile "
            << trim.profile;
}

// Engines that pass the signal through (a unit impulse at time 0) with a chosen response length.
class CabinetStageSwitching : public ::testing::Test
{
protected:
    static constexpr double sampleRate = 48000.0;
    static constexpr int blockSize = 512;

    // The zeros after the impulse do not alter the sound, but they lengthen the response and with
    // it the silent wait of a switch.
    std::unique_ptr<CabinetStage::Engine> makeEngine (int responseLength)
    {
        juce::AudioBuffer<float> response (2, responseLength);
        response.clear();
        response.setSample (0, 0, 1.0f);
        response.setSample (1, 0, 1.0f);

        auto engine = std::make_unique<CabinetStage::Engine>();
        engine->setResponse (std::move (response), sampleRate, CabinetStage::Engine::Level::asGiven);
        engine->prepare (sampleRate);
        return engine;
    }

    // Engine slots run from 1 to 4 while owned starts at 0, so choice 2 plays owned[1]. Slot 0
    // stays null. The pointers in engines are borrowed from owned and must be filled before
    // prepare, which receives them.
    void setUpEngines (int responseLength)
    {
        for (auto& engine : owned)
            engine = makeEngine (responseLength);
        for (size_t choice = 1; choice <= 4; ++choice)
            engines[choice] = owned[choice - 1].get();
        stage.prepare (1.0f, true, engines, true, 5.0f);
    }

    // Runs one piece of a constant signal and returns its last sample of channel 0.
    float runPiece (int numSamples, float irChoice, bool irEnabled = true)
    {
        juce::AudioBuffer<float> piece (1, numSamples);
        for (int i = 0; i < numSamples; ++i)
            piece.setSample (0, i, 0.5f);
        stage.process (piece, numSamples, 1, irChoice, irEnabled, engines, true, 5.0f);
        // Compares with exact zero, so a piece that merely fades down to zero does not count as
        // silent.
        lastPieceSilent = piece.getMagnitude (0, 0, numSamples) == 0.0f;
        return piece.getSample (0, numSamples - 1);
    }

    std::array<std::unique_ptr<CabinetStage::Engine>, 4> owned;
    CabinetStage::Engines engines {};
    CabinetStage stage;
    bool lastPieceSilent = false;
};

TEST_F (CabinetStageSwitching, SwitchFadesOutWaitsOnePieceAndFadesIn)
{
    setUpEngines (400);
    using State = CabinetStage::FadeState;

    struct Step
    {
        State state;
        float fadeGain;
        bool silent;
    };
    // A 512-sample piece moves the fade gain by 0.5. Pieces 1 and 2 take it from 1 to 0, piece 3
    // is muted while the 400-sample response settles, and pieces 4 and 5 bring it back to 1.
    // States are read after each piece, so the muted third one already shows fadingIn.
    const std::vector<Step> expected {
        { State::fadingOut, 0.5f, false }, { State::waiting, 0.0f, false }, { State::fadingIn, 0.0f, true },
        { State::fadingIn, 0.5f, false },  { State::idle, 1.0f, false },    { State::idle, 1.0f, false },
    };

    for (size_t piece = 0; piece < expected.size(); ++piece)
    {
        runPiece (blockSize, 2.0f);
        SCOPED_TRACE (piece + 1);
        EXPECT_EQ (stage.fadeState(), expected[piece].state);
        EXPECT_FLOAT_EQ (stage.fadeGain(), expected[piece].fadeGain);
        EXPECT_EQ (lastPieceSilent, expected[piece].silent);
    }
    EXPECT_EQ (stage.responseInUse(), 2);
}

TEST_F (CabinetStageSwitching, ShortSwitchingPieceWaitsForTheResponseOnlyOnce)
{
    constexpr int responseLength = 3361;
    setUpEngines (responseLength);

    runPiece (blockSize, 2.0f);
    runPiece (blockSize, 2.0f);
    ASSERT_EQ (stage.fadeState(), CabinetStage::FadeState::waiting);

    int silentSamples = 0;
    // The wait starts with a 16-sample piece and goes on with 512-sample ones, so it has to add up
    // across unequal pieces. The limit of 100 ends the loop even if the stage never becomes idle.
    int pieceLength = 16;
    for (int piece = 0; piece < 100 && stage.fadeState() != CabinetStage::FadeState::idle; ++piece)
    {
        runPiece (pieceLength, 2.0f);
        if (lastPieceSilent)
            silentSamples += pieceLength;
        pieceLength = blockSize;
    }

    // With a size of 3361, 16 + 6 * 512 = 3088 silent samples are too few, 16 + 7 * 512 = 3600
    // lies below the limit of 3889, and one more piece would exceed it.
    const int settle = juce::jmax (256, owned[1]->getCurrentIRSize());
    EXPECT_GE (silentSamples, settle);
    EXPECT_LT (silentSamples, settle + blockSize + 16);
    EXPECT_EQ (stage.fadeState(), CabinetStage::FadeState::idle);
}

TEST_F (CabinetStageSwitching, SwitchingBackWhileFadingOutTurnsTheFadeWithoutSilence)
{
    setUpEngines (400);
    runPiece (blockSize, 2.0f);
    ASSERT_EQ (stage.fadeState(), CabinetStage::FadeState::fadingOut);

    // The first piece took the gain only to 0.5, so response 1 is still heard and the fade can
    // rise from there.
    for (int piece = 0; piece < 3; ++piece)
    {
        runPiece (blockSize, 1.0f);
        EXPECT_FALSE (lastPieceSilent);
    }
    EXPECT_EQ (stage.fadeState(), CabinetStage::FadeState::idle);
    EXPECT_EQ (stage.responseInUse(), 1);
}

TEST_F (CabinetStageSwitching, ANewChoiceDuringTheFadeInIsStillReached)
{
    setUpEngines (400);
    runPiece (blockSize, 2.0f);
    runPiece (blockSize, 2.0f);
    runPiece (blockSize, 2.0f);
    ASSERT_EQ (stage.fadeState(), CabinetStage::FadeState::fadingIn);
    ASSERT_EQ (stage.fadeGain(), 0.0f);

    // Eight pieces suffice even if the fade-in to choice 2 finishes first: 2 for that, 2 to fade
    // out, 1 silent and 2 to fade in make 7.
    for (int piece = 0; piece < 8; ++piece)
        runPiece (blockSize, 3.0f);

    EXPECT_EQ (stage.responseInUse(), 3);
    EXPECT_EQ (stage.fadeState(), CabinetStage::FadeState::idle);
    EXPECT_FALSE (lastPieceSilent);
}

TEST_F (CabinetStageSwitching, TurningTheCabinetOffFadesToTheUnconvolvedSignal)
{
    setUpEngines (400);
    for (int piece = 0; piece < 8; ++piece)
        runPiece (blockSize, 1.0f, false);

    EXPECT_FALSE (stage.enabledInUse());
    EXPECT_EQ (stage.fadeState(), CabinetStage::FadeState::idle);
    // Choice 0 has a trim of about -11.94 dB here, so the 0.5 input comes out near 0.126.
    EXPECT_NEAR (runPiece (blockSize, 1.0f, false), 0.5f * CabinetStage::trimTarget (0, true, 5.0f), 1e-5f);
}

TEST_F (CabinetStageSwitching, AChoiceWithoutAnEngineActsAsNoCabinet)
{
    setUpEngines (400);
    // With slot 4 empty, 3.6 rounds to 4 and gives 0, while -2 is held to 1 and 2.4 rounds to 2.
    engines[4] = nullptr;
    EXPECT_EQ (CabinetStage::wantedChoice (4.0f, true, engines), 0);
    EXPECT_EQ (CabinetStage::wantedChoice (3.6f, true, engines), 0);
    EXPECT_EQ (CabinetStage::wantedChoice (-2.0f, true, engines), 1);
    EXPECT_EQ (CabinetStage::wantedChoice (9.0f, true, engines), 0);
    EXPECT_EQ (CabinetStage::wantedChoice (2.4f, true, engines), 2);
}

TEST_F (CabinetStageSwitching, PreparationStartsAtTheFullTrimWithoutARamp)
{
    setUpEngines (400);
    const float expected = 0.5f * CabinetStage::trimTarget (1, true, 5.0f);

    // Calls the stage directly because runPiece returns only the last sample, and a ramp would
    // show in the first.
    juce::AudioBuffer<float> piece (1, blockSize);
    juce::FloatVectorOperations::fill (piece.getWritePointer (0), 0.5f, blockSize);
    stage.process (piece, blockSize, 1, 1.0f, true, engines, true, 5.0f);

    EXPECT_NEAR (piece.getSample (0, 0), expected, 1e-5f);
    EXPECT_NEAR (piece.getSample (0, blockSize - 1), expected, 1e-5f);
}
} // namespace
