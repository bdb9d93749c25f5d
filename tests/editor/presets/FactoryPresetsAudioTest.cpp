#include "editor/presets/FactoryPresets.h"
#include "editor/presets/PresetList.h"
#include "processor/ProcessorRig.h"
#include "processor/ProcessorState.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr double rate = 48000.0;

float decibels (float gain)
{
    return 20.0f * std::log10 (std::max (gain, 1e-12f));
}

// Every factory preset, applied in turn to one running processor the way the editor applies it,
// then played as a guitarist would after choosing it: a moment of silence while the sound
// changes over, then a phrase of plucked notes peaking near -18 dBFS, the usual alignment level of an interface. The output is finite,
// clearly audible and below full scale after the output stage.
TEST (FactoryPresetsAudio, EveryPresetPlaysAPhraseAudiblyBelowFullScale)
{
    ProcessorRig rig;
    ASSERT_TRUE (rig.isUsable());
    rig.prepare (rate, 256); // the cabinet responses are complete when it returns

    FactoryPresetTable table;
    buildFactoryPresets (table);
    const auto phrase = rig::pluckedNotes (2, static_cast<int> (rate * 2.0), rate, 0.125f);
    juce::AudioBuffer<float> changeOver (2, static_cast<int> (rate * 0.5));
    changeOver.clear();

    for (const auto& entry : buildPresetList (table, {}))
    {
        ASSERT_TRUE (ProcessorState::installPreset (entry.state, entry.name, rig.processor().getParameterTree()));
        // The amplifier models of the new profile load on the message thread.
        rig.processor().handleUpdateNowIfNeeded();
        rig.run (changeOver);

        const auto output = rig.run (phrase);
        EXPECT_EQ (rig::firstBadSample (output, 2), -1) << entry.name;

        const float peak = output.getMagnitude (0, output.getNumSamples());
        const float level =
            std::max (rig::rms (output, 0, 0, output.getNumSamples()), rig::rms (output, 1, 0, output.getNumSamples()));
        EXPECT_GT (level, 0.01f) << entry.name << " plays at " << decibels (level) << " dBFS RMS";

        EXPECT_LT (peak, 1.0f) << entry.name << " peaks at " << decibels (peak) << " dBFS";
    }
}
} // namespace
