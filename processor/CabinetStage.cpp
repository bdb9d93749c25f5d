#include "processor/CabinetStage.h"

#include "dsp/blocks/Decibels.h"
#include "dsp/blocks/ProfileTable.h"
#include "processor/CabinetImpulseResponses.h"
#include "processor/PieceRamp.h"

#include <cmath>

namespace
{
using morvak::dsp::decibelsToGain;
using morvak::dsp::readProfileTable;

// Trim along the amplifier profile (1 to 9 spread over 11 points), in dB.
constexpr std::array<float, 11> profileTrimDb { -4.31f, -5.11f, -5.92f, -4.79f, -4.88f, -5.2f,
                                                -4.42f, -5.71f, -5.2f,  -5.07f, -4.89f };
// Offsets by choice 0 (none) to 3, in dB, with and without the amplifier section.
constexpr std::array<float, 4> offsetWithAmpDb { -5.15f, 3.84f, 4.1f, 3.89f };
constexpr std::array<float, 4> offsetWithoutAmpDb { 4.5f, 11.56f, 11.24f, 11.25f };
// Level trims of choices 0 to 3 (10^0.2105, 10^0.0363, 10^0.0102, 1) applied with the amplifier.
const std::array<float, 4> choiceTrimGains {
    std::pow (10.0f, 0.2105f), std::pow (10.0f, 0.0363f), std::pow (10.0f, 0.0102f), 1.0f
};

int clampedChoice (float irChoice)
{
    if (!(irChoice == irChoice))
        return 1;

    return juce::jlimit (1, 4, static_cast<int> (irChoice + 0.5f));
}
} // namespace

int CabinetStage::wantedChoice (float irChoice, bool irEnabled, const Engines& engines)
{
    const int choice = clampedChoice (irChoice);
    return (irEnabled && engines[static_cast<size_t> (choice)] != nullptr) ? choice : 0;
}

float CabinetStage::trimTarget (int choice, float ampShare, float ampProfile)
{
    if (ampShare >= 1.0f)
        return trimTargetOfRoad (choice, true, ampProfile);
    if (ampShare <= 0.0f)
        return trimTargetOfRoad (choice, false, ampProfile);
    return ampShare * trimTargetOfRoad (choice, true, ampProfile)
           + (1.0f - ampShare) * trimTargetOfRoad (choice, false, ampProfile);
}

float CabinetStage::trimTargetOfRoad (int choice, bool ampSectionRan, float ampProfile)
{
    // Without a response the signal is about 11 dB louder, so it is brought down by 10^-0.55.
    float target = choice != 0 ? 1.0f : std::pow (10.0f, -0.55f);

    if (choice == 4)
        return target;

    const auto index = static_cast<size_t> (choice);

    if (ampSectionRan)
    {
        const float trimDb = choice >= 1 ? readProfileTable (profileTrimDb, ampProfile) : 0.0f;
        target *= choiceTrimGains[index];
        target *= decibelsToGain (trimDb + offsetWithAmpDb[index]);
    }
    else
    {
        target *= decibelsToGain (offsetWithoutAmpDb[index]);
    }

    return target;
}

float CabinetStage::pieceTrimTarget (int choice, float ampShare, float ampProfile) noexcept
{
    // The target depends on nothing but these inputs, so no reset ever forces a recomputation.
    if (!trimTargetInputs.isUnchanged (0, { static_cast<float> (choice), ampShare, ampProfile }))
        lastTrimTarget = trimTarget (choice, ampShare, ampProfile);

    return lastTrimTarget;
}

float CabinetStage::trimTargetInUse (const Engines& engines, bool ampSectionRan, float ampProfile) const
{
    const bool engineInUse = cabinetEnabledInUse && engines[static_cast<size_t> (cabinetResponseInUse)] != nullptr;
    return trimTargetOfRoad (engineInUse ? cabinetResponseInUse : 0, ampSectionRan, ampProfile);
}

void CabinetStage::prepare (
    float irChoice, bool irEnabled, const Engines& engines, bool ampSectionRuns, float ampProfile)
{
    const int choice = clampedChoice (irChoice);
    cabinetResponseInUse = choice;
    cabinetEnabledInUse = irEnabled && engines[static_cast<size_t> (choice)] != nullptr;

    cabinetGain = trimTarget (cabinetEnabledInUse ? choice : 0, ampSectionRuns, ampProfile);
    cabinetWaitPieces = 0;
    cabinetWaitSamples = 0;
    state = FadeState::idle;
    cabinetFadeGain = 1.0f;
    heardSincePrepare = false;
    preparedChoice = irEnabled ? choice : 0;
    engineHeard = nullptr;
}

int CabinetStage::settleSamples (const juce::AudioBuffer<float>& response)
{
    // Below this share of the energy, what is still missing or stale lies 60 dB under the signal.
    constexpr double inaudibleTailShare = 1.0e-6;
    constexpr int minimumSettleSamples = 256;

    int settle = 0;
    for (int channel = 0; channel < response.getNumChannels(); ++channel)
    {
        const float* samples = response.getReadPointer (channel);
        const int length = response.getNumSamples();

        double total = 0.0;
        for (int i = 0; i < length; ++i)
            total += static_cast<double> (samples[i]) * samples[i];

        // The settle point is the first sample after which the tail's energy is inaudible.
        const double inaudible = total * inaudibleTailShare;
        double tail = 0.0;
        int end = length;
        while (end > 0 && tail + static_cast<double> (samples[end - 1]) * samples[end - 1] <= inaudible)
        {
            tail += static_cast<double> (samples[end - 1]) * samples[end - 1];
            --end;
        }
        settle = juce::jmax (settle, end);
    }
    return juce::jmax (minimumSettleSamples, settle);
}

void CabinetStage::switchTo (int wanted, const Engines& engines, const SettleLengths* settle, int numSamples)
{
    cabinetEnabledInUse = wanted != 0;
    if (wanted != 0)
        cabinetResponseInUse = wanted;

    // The new engine convolves the input through the whole wait, so once its response's audible
    // part has been fed it sounds as if it had always played; the engine has no latency.
    int waitSamples = numSamples;
    if (auto* engine = wanted != 0 ? engines[static_cast<size_t> (wanted)] : nullptr)
    {
        const int known = settle != nullptr ? (*settle)[static_cast<size_t> (wanted)] : 0;
        waitSamples = known > 0 ? known : juce::jmax (256, engine->getCurrentIRSize());
    }

    cabinetWaitSamples = waitSamples;
    cabinetWaitPieces = minimumWaitPieces;
}

void CabinetStage::convolve (juce::AudioBuffer<float>& piece, int numSamples, int channels, Engine& engine)
{
    juce::dsp::AudioBlock<float> block (
        piece.getArrayOfWritePointers(), static_cast<size_t> (channels), static_cast<size_t> (numSamples));
    engine.process (juce::dsp::ProcessContextReplacing<float> (block));
}

void CabinetStage::process (juce::AudioBuffer<float>& piece,
                            int numSamples,
                            int channels,
                            float irChoice,
                            bool irEnabled,
                            const Engines& engines,
                            float ampShare,
                            float ampProfile,
                            Engine* outgoingUser,
                            const SettleLengths* settle)
{
    if (numSamples <= 0)
        return;

    channels = juce::jlimit (0, piece.getNumChannels(), channels);

    const int wanted = wantedChoice (irChoice, irEnabled, engines);
    int current = cabinetEnabledInUse ? cabinetResponseInUse : 0;

    // The choice preparation was given, whose engine arrived only after it (a user response that
    // a state restore loaded), is taken at once: nothing has been heard that a fade would spare.
    if (!heardSincePrepare && state == FadeState::idle && wanted != current && wanted == preparedChoice)
    {
        cabinetEnabledInUse = wanted != 0;
        if (wanted != 0)
            cabinetResponseInUse = wanted;
        cabinetGain = trimTarget (cabinetEnabledInUse ? cabinetResponseInUse : 0, ampShare, ampProfile);
        current = wanted;
        outgoingUser = nullptr;
    }

    // A new user response while the old one plays: the old one fades out like a changed choice.
    const auto userChoice = static_cast<size_t> (CabinetImpulseResponses::userCabinetChoice);
    const bool userReplaced = current == CabinetImpulseResponses::userCabinetChoice && outgoingUser != nullptr
                              && outgoingUser != engines[userChoice];
    const bool differs = wanted != current || userReplaced;

    switch (state)
    {
        case FadeState::idle:
            if (differs)
                state = FadeState::fadingOut;
            break;
        case FadeState::fadingOut:
            if (!differs)
                state = FadeState::fadingIn;
            break;
        case FadeState::fadingIn:
            if (differs)
            {
                if (cabinetFadeGain > 0.0f)
                {
                    state = FadeState::fadingOut;
                }
                else
                {
                    // Still silent from the last switch: switch again at once, or the stage
                    // would wait and fade in over and over without ever reaching the new choice.
                    state = FadeState::waiting;
                    switchTo (wanted, engines, settle, numSamples);
                }
            }
            break;
        case FadeState::waiting:
            if (differs)
                switchTo (wanted, engines, settle, numSamples);
            else if (cabinetWaitPieces <= 0 && cabinetWaitSamples <= 0)
                cabinetWaitPieces = 1;
            break;
    }

    Engine* engine = cabinetEnabledInUse ? engines[static_cast<size_t> (cabinetResponseInUse)] : nullptr;
    // Until the switch, the replaced user engine goes on sounding while it fades.
    if (userReplaced && state != FadeState::waiting)
        engine = outgoingUser;
    if (engine != nullptr && channels > 0)
        convolve (piece, numSamples, channels, *engine);
    engineHeard = engine;
    heardSincePrepare = true;

    const int choiceIndex = engine != nullptr ? cabinetResponseInUse : 0;
    cabinetGain =
        applyPieceRamp (piece, channels, numSamples, cabinetGain, pieceTrimTarget (choiceIndex, ampShare, ampProfile));

    const float fadeStep = 1.0f / static_cast<float> (juce::jmax (1, fadePieces));

    switch (state)
    {
        case FadeState::fadingOut:
        {
            const float target = juce::jmax (cabinetFadeGain - fadeStep, 0.0f);
            cabinetFadeGain = applyPieceRamp (piece, channels, numSamples, cabinetFadeGain, target);
            if (cabinetFadeGain <= 0.0f)
            {
                state = FadeState::waiting;
                cabinetWaitPieces = 0;
                cabinetWaitSamples = 0;
            }
            break;
        }
        case FadeState::waiting:
            for (int channel = 0; channel < channels; ++channel)
                piece.clear (channel, 0, numSamples);
            --cabinetWaitPieces;
            cabinetWaitSamples -= numSamples;
            if (cabinetWaitPieces <= 0 && cabinetWaitSamples <= 0)
                state = FadeState::fadingIn;
            break;
        case FadeState::fadingIn:
        {
            const float target = juce::jmin (cabinetFadeGain + fadeStep, 1.0f);
            cabinetFadeGain = applyPieceRamp (piece, channels, numSamples, cabinetFadeGain, target);
            if (cabinetFadeGain >= 1.0f)
            {
                state = FadeState::idle;
                cabinetFadeGain = 1.0f;
            }
            break;
        }
        case FadeState::idle:
            break;
    }
}
