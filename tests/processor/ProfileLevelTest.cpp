#include "processor/ProcessorRig.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <string>

namespace
{
// The phrase the models' loudness is set by at export: modal-synthesis strings, riffs with palm
// mutes, chords and bent lead notes from very soft to hard picking, 16-bit mono at 48 kHz.
juce::AudioBuffer<float> readReferencePhrase()
{
    const juce::File file (juce::String (GRIMHALDE_SOURCE_DIR) + "/tests/data/reference_phrase.wav");
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (file.createInputStream().release(), true));
    juce::AudioBuffer<float> phrase;
    if (reader == nullptr)
        return phrase;
    phrase.setSize (2, static_cast<int> (reader->lengthInSamples));
    reader->read (&phrase, 0, phrase.getNumSamples(), 0, true, false);
    phrase.copyFrom (1, 0, phrase, 0, 0, phrase.getNumSamples());
    return phrase;
}

struct PhraseLevel
{
    double rmsDb = -200.0;
    double peakDb = -200.0;
};

double toDb (double gain)
{
    return 20.0 * std::log10 (std::max (gain, 1e-10));
}

// A cabinet the level must hold on: "irChoice" 1 to 3 with the cabinet on, or the cabinet off.
struct Road
{
    const char* name;
    int irChoice; // 0: keep the start-up choice
    bool cabinetOn;
};

// Plays the phrase through a processor at its start-up settings with the given cabinet and
// profile, after a second of silence in which the models settle. The built-in responses are
// complete once the processor is prepared.
PhraseLevel playPhrase (const juce::AudioBuffer<float>& phrase, int profile, const Road& road)
{
    constexpr double rate = 48000.0;
    const int silence = static_cast<int> (rate);
    ProcessorRig rig;
    if (!rig.isUsable())
        return {};
    rig.set ("ampProfile", static_cast<float> (profile));
    if (road.irChoice != 0)
        rig.set ("irChoice", static_cast<float> (road.irChoice));
    else
        EXPECT_EQ (rig.get ("irChoice"), 3.0f) << "the start-up cabinet is cabinet C";
    rig.set ("irenable", road.cabinetOn ? 1.0f : 0.0f);
    rig.prepare (rate, 512);

    juce::AudioBuffer<float> input (2, silence + phrase.getNumSamples());
    input.clear();
    for (int channel = 0; channel < 2; ++channel)
        input.copyFrom (channel, silence, phrase, channel, 0, phrase.getNumSamples());
    const auto output = rig.run (input);

    double power = 0.0;
    float peak = 0.0f;
    for (int channel = 0; channel < 2; ++channel)
    {
        const float level = output.getRMSLevel (channel, silence, phrase.getNumSamples());
        power += 0.5 * static_cast<double> (level) * level;
        peak = std::max (peak, output.getMagnitude (channel, silence, phrase.getNumSamples()));
    }
    return { toDb (std::sqrt (power)), toDb (peak) };
}

class ProfileLevel : public testing::TestWithParam<Road>
{
};

TEST_P (ProfileLevel, EveryProfilePlaysTheReferencePhraseEquallyLoudWithoutReachingFullScale)
{
    const auto phrase = readReferencePhrase();
    ASSERT_GT (phrase.getNumSamples(), 48000) << "tests/data/reference_phrase.wav is missing";

    std::array<PhraseLevel, 9> levels;
    for (int profile = 1; profile <= 9; ++profile)
        levels[static_cast<size_t> (profile - 1)] = playPhrase (phrase, profile, GetParam());

    juce::String all;
    all << "\n  " << GetParam().name << ":";
    for (int profile = 1; profile <= 9; ++profile)
        all << "\n  profile " << profile << ": " << juce::String (levels[static_cast<size_t> (profile - 1)].rmsDb, 2)
            << " dBFS RMS, peak " << juce::String (levels[static_cast<size_t> (profile - 1)].peakDb, 2) << " dBFS";

    const double mean =
        std::accumulate (
            levels.begin(), levels.end(), 0.0, [] (double sum, const PhraseLevel& level) { return sum + level.rmsDb; })
        / static_cast<double> (levels.size());
    for (int profile = 1; profile <= 9; ++profile)
    {
        const auto& level = levels[static_cast<size_t> (profile - 1)];
        EXPECT_NEAR (level.rmsDb, mean, 1.5) << "profile " << profile << " plays at " << level.rmsDb
                                             << " dBFS RMS against the profiles' mean of " << mean << all;
        EXPECT_LE (level.peakDb, -1.0) << "profile " << profile << " peaks at " << level.peakDb << " dBFS" << all;
    }
    std::printf ("%s\n", all.toRawUTF8());
}

// Cabinet C is the start-up choice: its case keeps the processor's own "irChoice".
INSTANTIATE_TEST_SUITE_P (EveryCabinet,
                          ProfileLevel,
                          testing::Values (Road { "CabinetA", 1, true },
                                           Road { "CabinetB", 2, true },
                                           Road { "StartUpCabinetC", 0, true },
                                           Road { "NoCabinet", 1, false }),
                          [] (const testing::TestParamInfo<Road>& road) { return std::string (road.param.name); });
} // namespace
