/*
 * Copies the current parameter values into the pedals, the echo, the chamber and the contour. The
 * constructor resolves the value pointers by name, and push then only reads through them. The
 * chain value goes first, because whether a pedal is enabled depends on it. Two things carry over
 * from one push to the next: the last usable host tempo and the Swole settings last handed over.
 */
#include "processor/ParameterPush.h"

#include "processor/ParameterDescriptors.h"

#include "dsp/effects/EchoEffect.h"
#include "dsp/effects/FxRack.h"
#include "dsp/pedals/PedalBoardDsp.h"

#include <algorithm>
#include <cmath>

namespace
{
// A missing parameter reads as 0, and so as off in isOn. Relaxed loads are enough because each
// value stands alone; one push may see a new value of one parameter beside an old value of
// another.
float valueOf (const std::atomic<float>* pointer) noexcept
{
    return pointer != nullptr ? pointer->load (std::memory_order_relaxed) : 0.0f;
}

bool isOn (const std::atomic<float>* pointer) noexcept
{
    return valueOf (pointer) > 0.5f;
}

float clamp01 (float value) noexcept
{
    return std::clamp (value, 0.0f, 1.0f);
}

// Rows of pedalParameters. These two and the literal pedal numbers in pushPedals have to agree
// with the pedal numbers in the descriptors.
constexpr int merciless = 4;
constexpr int swole = 6;
} // namespace

ParameterPush::ParameterPush (juce::AudioProcessorValueTreeState& parameters)
{
    // An identifier the state does not know gives a null pointer, which the readers above accept.
    // The values stay owned by the state, so it has to outlive this object.
    const auto lookUp = [&parameters] (std::string_view identifier) -> Pointer
    { return parameters.getRawParameterValue (juce::String (identifier.data(), identifier.size())); };

    // Each pedal's record in the order its update takes it: the switch, then its knobs and mode
    // switches; places the pedal does not use stay without a parameter.
    int band = 0;
    for (const auto& descriptor : parameterDescriptors)
    {
        // A negative pedal or place marks a descriptor that belongs to no pedal record. Other
        // values are used as indices directly, so they must stay below pedalCount and
        // valuesPerPedal.
        if (descriptor.pedal >= 0 && descriptor.pedalValue >= 0)
            pedalParameters[static_cast<size_t> (descriptor.pedal)][static_cast<size_t> (descriptor.pedalValue)] =
                lookUp (descriptor.identifier);
        // Bands are numbered by their order in the table: the first descriptor with this role
        // becomes band 0. Reordering those descriptors therefore moves their gains to other bands.
        if (descriptor.role == ParameterRole::contourBand)
            contourBands[static_cast<size_t> (band++)] = lookUp (descriptor.identifier);
    }

    // pushEcho and pushChamber read these records by position, so a change of order here has to be
    // made there too.
    echoParameters = {
        lookUp ("fx1On"), lookUp ("fx1Time"), lookUp ("fx1Feedback"), lookUp ("fx1Tone"), lookUp ("fx1Mix")
    };
    chamberParameters = {
        lookUp ("fx2On"), lookUp ("fx2Decay"), lookUp ("fx2Tone"), lookUp ("fx2Blend"), lookUp ("fx2Type")
    };
    contourOn = lookUp ("fx3On");

    pedalChain = lookUp ("pedalChain");
    irEnable = lookUp ("irenable");
    echoSync = lookUp ("fx1Sync");
    echoPingPong = lookUp ("fx1PingPong");
    chamberShimmer = lookUp ("fx2Shimmer");
}

void ParameterPush::push (morvak::dsp::PedalBoardDsp& board,
                          morvak::dsp::FxRack& effects,
                          juce::AudioPlayHead* playHead)
{
    // Rounding comes before the cast, which would otherwise cut 2.9999 down to 2. Without the
    // parameter the board keeps the chain it has.
    if (pedalChain != nullptr)
        board.setChainValue (static_cast<int> (std::clamp (std::round (valueOf (pedalChain)), 0.0f, 65535.0f)));

    pushPedals (board);
    pushEcho (effects, playHead);
    pushChamber (effects);
    pushContour (effects);
}

void ParameterPush::pushPedals (morvak::dsp::PedalBoardDsp& board)
{
    for (int pedal = 0; pedal < pedalCount; ++pedal)
    {
        const auto& values = pedalParameters[static_cast<size_t> (pedal)];
        // A pedal runs only if its switch is on and the chain contains it, hence the need for the
        // chain value to be set beforehand.
        board.getPedal (pedal).setEnabled (isOn (values[0]) && board.isPedalInChain (pedal));
    }

    const auto value = [this] (int pedal, int index)
    { return valueOf (pedalParameters[static_cast<size_t> (pedal)][static_cast<size_t> (index)]); };
    const auto on = [this] (int pedal, int index)
    { return isOn (pedalParameters[static_cast<size_t> (pedal)][static_cast<size_t> (index)]); };

    // The second number is the place in the pedal's record, where 0 is the switch already used
    // above. Knob values are handed over for disabled pedals as well.
    board.scream.update (value (0, 1), value (0, 2), value (0, 3), value (0, 4), on (0, 5));
    board.snarl.update (value (1, 1), value (1, 2), value (1, 3), value (1, 4), on (1, 5));
    board.hyper.update (value (2, 1), value (2, 2), value (2, 3), value (2, 4), on (2, 5));
    board.chaos.update (value (3, 1), value (3, 2), value (3, 3), value (3, 4), value (3, 5), on (3, 6));
    board.merciless.update (value (merciless, 1), value (merciless, 2), value (merciless, 3));
    board.odx.update (value (5, 1), value (5, 2), value (5, 3), value (5, 4), on (5, 5));
    pushSwole (board);
}

void ParameterPush::pushSwole (morvak::dsp::PedalBoardDsp& board)
{
    const auto& pointers = pedalParameters[swole];
    // Both switches are stored as exactly 0 or 1, so one comparison of the array covers the knobs
    // and the switches.
    const std::array<float, 6> values { valueOf (pointers[1]),
                                        valueOf (pointers[2]),
                                        valueOf (pointers[3]),
                                        valueOf (pointers[4]),
                                        isOn (pointers[5]) ? 1.0f : 0.0f,
                                        isOn (pointers[6]) ? 1.0f : 0.0f };

    auto& pedal = board.swole;
    // The reset count is part of the test: after a reset of the pedal the settings are sent again
    // even though no control has moved.
    if (swoleCache.valid && swoleCache.resetCount == pedal.getResetCount() && swoleCache.values == values)
        return;

    swoleCache = { values, pedal.getResetCount(), true };

    const float loudness = values[0];
    const float filter = values[1];
    const float sustain = values[2];
    const float mix = values[3];
    const bool crunch = values[4] > 0.5f;
    const bool scoop = values[5] > 0.5f;

    pedal.setCrunch (crunch);
    pedal.setSustainGain (morvak::dsp::PedalSwole::sustainGainFor (clamp01 (sustain)));
    pedal.updateFilter (clamp01 (filter), scoop);
    // The level depends on both switches as well as on loudness, so flipping crunch or scoop has
    // to renew it too.
    pedal.setLevel (morvak::dsp::PedalSwole::levelFor (clamp01 (loudness), crunch, scoop));
    pedal.setMix (clamp01 (mix));
}

void ParameterPush::pushEcho (morvak::dsp::FxRack& effects, juce::AudioPlayHead* playHead)
{
    auto& echo = effects.echo;
    echo.setEnabled (isOn (echoParameters[0]));

    // With no play head, no position, no tempo or a tempo of 1 or less, the stored one stays in
    // use. A host that reported 140 and then goes quiet leaves the echo at 140.
    if (playHead != nullptr)
        if (const auto position = playHead->getPosition())
            if (const auto bpm = position->getBpm(); bpm.hasValue() && *bpm > 1.0)
                hostBpm.store (*bpm, std::memory_order_relaxed);

    // The signal chain sets the stereo flag, and with it the first ping-pong value.
    echo.setPingPong (isOn (echoPingPong));
    echo.setTime (valueOf (echoParameters[1]), isOn (echoSync), hostBpm.load (std::memory_order_relaxed));
    echo.setFeedback (valueOf (echoParameters[2]));
    echo.setMix (valueOf (echoParameters[4]));
    echo.setTone (clamp01 (valueOf (echoParameters[3])));
}

void ParameterPush::pushChamber (morvak::dsp::FxRack& effects)
{
    auto& chamber = effects.chamber;
    chamber.setEnabled (isOn (chamberParameters[0]));
    chamber.setShimmer (isOn (chamberShimmer));
    // The choice arrives as a float: 1.6 rounds to type 2, and anything above 3 ends at 3.
    chamber.chooseType (static_cast<int> (std::clamp (std::round (valueOf (chamberParameters[4])), 0.0f, 3.0f)));
    chamber.setDecay (valueOf (chamberParameters[1]));
    chamber.setBlend (valueOf (chamberParameters[3]));
    chamber.setTone (clamp01 (valueOf (chamberParameters[2])));
}

void ParameterPush::pushContour (morvak::dsp::FxRack& effects)
{
    auto& contour = effects.contour;
    contour.setEnabled (isOn (contourOn));
    // Unlike the other switches, a missing "irenable" counts as on.
    contour.setCabinetCurve (irEnable == nullptr || isOn (irEnable));

    for (size_t band = 0; band < contourBands.size(); ++band)
        contour.setBandGain (static_cast<int> (band), valueOf (contourBands[band]));
}
