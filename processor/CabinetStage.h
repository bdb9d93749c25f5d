#pragma once

#include "dsp/blocks/UpdateCache.h"
#include "dsp/convolution/CabinetConvolution.h"

#include <array>

// The audio thread's side of the cabinet: which impulse-response engine convolves the piece, the
// level trim of each choice, and the fade out, silent switch and fade in when the choice changes.
class CabinetStage
{
public:
    // Engines by cabinet choice: 1 to 3 the embedded responses, 4 the user's; index 0 is unused.
    // A null entry means that choice has no engine and acts as no cabinet.
    using Engine = morvak::dsp::CabinetConvolution;
    using Engines = std::array<Engine*, 5>;
    // By choice like Engines: the samples each engine must be fed before a switch lets it be heard
    // (settleSamples of its response); 0 where unknown, which waits for the whole response.
    using SettleLengths = std::array<int, 5>;

    static constexpr int fadePieces = 2;
    static constexpr int minimumWaitPieces = 1;

    // Sets the starting point after preparation: the current choice is taken at once, without a
    // fade, and the trim gain starts at the first piece's full target so no ramp follows.
    void prepare (float irChoice, bool irEnabled, const Engines& engines, bool ampSectionRuns, float ampProfile);

    // Runs the stage on the first `channels` channels of the piece in place. outgoingUser: a
    // replaced user engine still to be faded out (null when none); a new user response then
    // switches like a change of choice. ampShare: the
    // amplifier section's share of the piece, 1 when it ran, 0 when it was skipped, in between
    // while "ampbypass" fades. settle: the engines' settle lengths, or null to wait for each
    // engine's whole response.
    void process (juce::AudioBuffer<float>& piece,
                  int numSamples,
                  int channels,
                  float irChoice,
                  bool irEnabled,
                  const Engines& engines,
                  float ampShare,
                  float ampProfile,
                  Engine* outgoingUser = nullptr,
                  const SettleLengths* settle = nullptr);

    // How long an engine must convolve the current input before a fade to it sounds like it has
    // always played: until all but -60 dB of its response's energy (the larger of its channels)
    // has been fed, so neither the tail it still lacks nor an old history it still carries can be
    // heard. At least 256 samples.
    static int settleSamples (const juce::AudioBuffer<float>& response);

    // The trim target in linear gain for choice i (0 none, 1 to 4) with the amplifier section's
    // share (1 with it, 0 without, between the two along a fade).
    static float trimTarget (int choice, float ampShare, float ampProfile);

    // The wanted choice of a piece: 0 (no cabinet) when the cabinet is off or the choice has no engine.
    static int wantedChoice (float irChoice, bool irEnabled, const Engines& engines);

    // The trim target of the response in use now, with or without the amplifier section.
    float trimTargetInUse (const Engines& engines, bool ampSectionRan, float ampProfile) const;

    enum class FadeState
    {
        idle,
        fadingOut,
        waiting,
        fadingIn
    };

    FadeState fadeState() const noexcept { return state; }
    int responseInUse() const noexcept { return cabinetResponseInUse; }
    bool enabledInUse() const noexcept { return cabinetEnabledInUse; }
    float fadeGain() const noexcept { return cabinetFadeGain; }
    // The engine the last piece was convolved with, or null.
    const Engine* heardEngine() const noexcept { return engineHeard; }

private:
    static float trimTargetOfRoad (int choice, bool ampSectionRan, float ampProfile);
    void switchTo (int wanted, const Engines& engines, const SettleLengths* settle, int numSamples);
    static void convolve (juce::AudioBuffer<float>& piece, int numSamples, int channels, Engine& engine);
    // trimTarget, worked out again only when one of its inputs changes: they come with every
    // piece, and the target costs a table look-up and powers.
    float pieceTrimTarget (int choice, float ampShare, float ampProfile) noexcept;

    int cabinetResponseInUse = 1;
    bool cabinetEnabledInUse = true;
    float cabinetGain = 1.0f;
    int cabinetWaitPieces = 0;
    // The silent wait is counted in samples as well as pieces, so a switch made on a short piece
    // still waits until the new engine has settled, and no longer.
    int cabinetWaitSamples = 0;
    FadeState state = FadeState::idle;
    float cabinetFadeGain = 1.0f;
    // Until the first piece is heard after preparation, the choice preparation was given (0 with
    // the cabinet off) is taken at once when its engine arrives late.
    bool heardSincePrepare = false;
    int preparedChoice = 0;
    const Engine* engineHeard = nullptr;

    morvak::dsp::UpdateCache<3> trimTargetInputs;
    float lastTrimTarget = 1.0f;
};
