#include "dsp/pedals/PedalTestRig.h"
#include "processor/ProcessorRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

// Recordings of every section's output over a fixed phrase, for proving that a restructuring of
// the code leaves the sound alone. With GRIMHALDE_RECORDINGS set to a folder, each recording is
// written there when the folder does not hold it yet, and otherwise compared with the one there:
// every sample must match within GRIMHALDE_RECORDINGS_TOLERANCE (default 0, the same bits).
// Without the variable the suite is skipped.
namespace
{
constexpr double rate = 48000.0;

struct Recording
{
    std::string name;
    std::function<juce::AudioBuffer<float>()> render;
};

// Plucked notes for three quarters of the phrase, then silence for the tails.
juce::AudioBuffer<float> phrase (int channels, double sampleRate, float peak)
{
    const int length = static_cast<int> (1.6 * sampleRate);
    auto signal = rig::pluckedNotes (channels, length, sampleRate, peak, 0.2);
    for (int channel = 0; channel < channels; ++channel)
        signal.clear (channel, length * 3 / 4, length - length * 3 / 4);
    return signal;
}

// One pedal model by itself, at a low and a high level, then a knob move halfway through.
juce::AudioBuffer<float> renderPedal (const pedaltest::Voicing& voicing)
{
    pedaltest::TestPedal pedal (voicing.pedalIndex);
    pedal.prepare (rate, 256);
    pedal.configure ({ 0.6f, 0.4f, 0.7f, 0.8f, 0.5f }, voicing.voicing);
    pedal.get().setEnabled (true);

    auto signal = phrase (2, rate, 0.9f);
    juce::AudioBuffer<float> quiet (2, signal.getNumSamples());
    quiet.makeCopyOf (signal);
    quiet.applyGain (0.02f);

    juce::AudioBuffer<float> output (2, 2 * signal.getNumSamples());
    output.copyFrom (0, 0, quiet, 0, 0, quiet.getNumSamples());
    output.copyFrom (1, 0, quiet, 1, 0, quiet.getNumSamples());
    output.copyFrom (0, quiet.getNumSamples(), signal, 0, 0, signal.getNumSamples());
    output.copyFrom (1, quiet.getNumSamples(), signal, 1, 0, signal.getNumSamples());

    for (int start = 0, block = 0; start < output.getNumSamples(); ++block)
    {
        if (start >= output.getNumSamples() * 3 / 4 && start < output.getNumSamples() * 3 / 4 + 256)
            pedal.configure ({ 0.9f, 0.7f, 0.5f, 0.6f, 0.8f }, voicing.voicing);
        const int length = std::min (block % 3 == 0 ? 256 : 97, output.getNumSamples() - start);
        auto piece = pedaltest::slice (output, start, length);
        pedal.get().processBlock (piece);
        start += length;
    }
    return output;
}

using Settings = std::function<void (ProcessorRig&)>;

// The whole processor with some sections in use; the second settings are applied halfway.
juce::AudioBuffer<float>
renderProcessor (int inputs, double sampleRate, const Settings& settings, const Settings& change)
{
    ProcessorRig rig (inputs, 2);
    if (!rig.isUsable())
    {
        ADD_FAILURE() << "processor unusable";
        return {};
    }
    settings (rig);
    rig.prepare (sampleRate, 512);

    const auto input = phrase (inputs, sampleRate, 0.5f);
    const int half = input.getNumSamples() / 2;
    juce::AudioBuffer<float> first (inputs, half);
    juce::AudioBuffer<float> second (inputs, input.getNumSamples() - half);
    for (int channel = 0; channel < inputs; ++channel)
    {
        first.copyFrom (channel, 0, input, channel, 0, half);
        second.copyFrom (channel, 0, input, channel, half, second.getNumSamples());
    }

    const auto a = rig.run (first, 512);
    change (rig);
    const auto b = rig.run (second, 173);

    juce::AudioBuffer<float> output (2, input.getNumSamples());
    for (int channel = 0; channel < 2; ++channel)
    {
        output.copyFrom (channel, 0, a, channel, 0, half);
        output.copyFrom (channel, half, b, channel, 0, b.getNumSamples());
    }
    return output;
}

// Only the named pedal, in slot 1; no amplifier, cabinet, gate or effects.
Settings pedalAlone (int pedalIndex)
{
    return [pedalIndex] (ProcessorRig& rig)
    {
        rig::makeRoadLinear (rig);
        rig.set ("pedalChain", static_cast<float> (pedalIndex + 1));
        rig.set ("p" + juce::String (pedalIndex + 1) + "On", 1.0f);
    };
}

void nothing (ProcessorRig&) {}

std::vector<Recording> allRecordings()
{
    std::vector<Recording> recordings;

    for (const auto& voicing : pedaltest::allVoicings())
        recordings.push_back ({ "pedal_" + voicing.name, [voicing] { return renderPedal (voicing); } });

    static const char* const pedalKnobs[7][3] {
        { "p1Drive", "p1Tone", "p1Mode" },      { "p2Dist", "p2Tone", "p2Mode" },   { "p3Fuzz", "p3Burn", "p3Mode" },
        { "p4Dist", "p4High", "p4Mode" },       { "p5Drive", "p5Tone", "p5Level" }, { "p6Drive", "p6Bass", "p6Push" },
        { "p7Sustain", "p7Filter", "p7Scoop" },
    };
    for (int pedal = 0; pedal < 7; ++pedal)
        recordings.push_back ({ "road_pedal" + std::to_string (pedal + 1),
                                [pedal]
                                {
                                    return renderProcessor (2,
                                                            rate,
                                                            pedalAlone (pedal),
                                                            [pedal] (ProcessorRig& rig)
                                                            {
                                                                rig.set (pedalKnobs[pedal][0], 0.9f);
                                                                rig.set (pedalKnobs[pedal][1], 0.2f);
                                                                rig.set (pedalKnobs[pedal][2], 1.0f);
                                                            });
                                } });

    recordings.push_back ({ "road_echo",
                            []
                            {
                                return renderProcessor (
                                    2,
                                    rate,
                                    [] (ProcessorRig& rig)
                                    {
                                        rig::makeRoadLinear (rig);
                                        rig.set ("fx1On", 1.0f);
                                        rig.set ("fx1Time", 0.2f);
                                        rig.set ("fx1Feedback", 0.7f);
                                        rig.set ("fx1Tone", 0.3f);
                                        rig.set ("fx1Mix", 0.5f);
                                    },
                                    [] (ProcessorRig& rig)
                                    {
                                        rig.set ("fx1Time", 0.45f);
                                        rig.set ("fx1PingPong", 0.0f);
                                        rig.set ("fx1Tone", 0.8f);
                                    });
                            } });
    recordings.push_back ({ "road_echo_sync",
                            []
                            {
                                return renderProcessor (
                                    2,
                                    rate,
                                    [] (ProcessorRig& rig)
                                    {
                                        rig::makeRoadLinear (rig);
                                        rig.set ("fx1On", 1.0f);
                                        rig.set ("fx1Sync", 1.0f);
                                        rig.set ("fx1Time", 0.5f);
                                        rig.set ("fx1Feedback", 0.5f);
                                    },
                                    [] (ProcessorRig& rig) { rig.set ("fxEchoStereo", 0.0f); });
                            } });

    for (int type = 0; type < 4; ++type)
        recordings.push_back ({ "road_chamber_type" + std::to_string (type),
                                [type]
                                {
                                    return renderProcessor (
                                        2,
                                        rate,
                                        [type] (ProcessorRig& rig)
                                        {
                                            rig::makeRoadLinear (rig);
                                            rig.set ("fx2On", 1.0f);
                                            rig.set ("fx2Type", static_cast<float> (type));
                                            rig.set ("fx2Decay", 0.6f);
                                            rig.set ("fx2Tone", 0.4f);
                                            rig.set ("fx2Blend", 0.6f);
                                        },
                                        [] (ProcessorRig& rig)
                                        {
                                            rig.set ("fx2Decay", 0.8f);
                                            rig.set ("fx2Shimmer", 1.0f);
                                            rig.set ("fxChamberStereo", 0.0f);
                                        });
                                } });

    recordings.push_back (
        { "road_contour",
          []
          {
              return renderProcessor (
                  2,
                  rate,
                  [] (ProcessorRig& rig)
                  {
                      rig::makeRoadLinear (rig);
                      rig.set ("fx3On", 1.0f);
                      static const char* const bands[] { "fx3b31", "fx3b62", "fx3b125", "fx3b250", "fx3b500",
                                                         "fx3b1k", "fx3b2k", "fx3b4k",  "fx3b8k",  "fx3b16k" };
                      for (int band = 0; band < 10; ++band)
                          rig.set (bands[band], static_cast<float> ((band % 2 == 0 ? 1 : -1) * (band + 2)));
                  },
                  [] (ProcessorRig& rig)
                  {
                      rig.set ("fx3b1k", 9.0f);
                      rig.set ("irenable", 1.0f);
                  });
          } });

    const auto everySection = [] (ProcessorRig& rig) { rig::switchEverySectionOn (rig); };
    const auto moveEverySection = [] (ProcessorRig& rig)
    {
        rig.set ("irChoice", 3.0f);
        rig.set ("ampProfile", 6.0f);
        rig.set ("eq_mid", 4.0f);
        rig.set ("presence", -3.0f);
        rig.set ("fx2Type", 0.0f);
        rig.set ("fx3b250", 5.0f);
        rig.set ("transpose", 7.0f);
    };
    recordings.push_back (
        { "road_every_section_stereo", [=] { return renderProcessor (2, rate, everySection, moveEverySection); } });
    recordings.push_back (
        { "road_every_section_mono", [=] { return renderProcessor (1, rate, everySection, moveEverySection); } });
    recordings.push_back (
        { "road_every_section_44k1", [=] { return renderProcessor (2, 44100.0, everySection, moveEverySection); } });
    recordings.push_back ({ "road_every_section_bypass_toggles",
                            [=]
                            {
                                return renderProcessor (2,
                                                        rate,
                                                        everySection,
                                                        [] (ProcessorRig& rig)
                                                        {
                                                            rig.set ("fxbypass", 1.0f);
                                                            rig.set ("pedalbypass", 1.0f);
                                                            rig.set ("irenable", 0.0f);
                                                        });
                            } });
    recordings.push_back ({ "road_every_section_tuner", [=] {
                               return renderProcessor (
                                   2, rate, everySection, [] (ProcessorRig& rig) { rig.set ("bypass", 1.0f); });
                           } });
    recordings.push_back ({ "road_defaults", [] { return renderProcessor (2, rate, nothing, nothing); } });

    return recordings;
}

std::vector<float> interleaved (const juce::AudioBuffer<float>& buffer)
{
    std::vector<float> samples;
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        samples.insert (
            samples.end(), buffer.getReadPointer (channel), buffer.getReadPointer (channel) + buffer.getNumSamples());
    return samples;
}
} // namespace

TEST (SectionRecording, EverySectionRendersTheSameAsRecorded)
{
    const char* folderName = std::getenv ("GRIMHALDE_RECORDINGS");
    const char* toleranceText = std::getenv ("GRIMHALDE_RECORDINGS_TOLERANCE");
    const double tolerance = toleranceText != nullptr ? std::atof (toleranceText) : 0.0;

    if (folderName == nullptr)
        GTEST_SKIP() << "GRIMHALDE_RECORDINGS names no folder";

    for (const auto& recording : allRecordings())
    {
        const auto samples = interleaved (recording.render());
        ASSERT_FALSE (samples.empty()) << recording.name;

        const juce::File file = juce::File (folderName).getChildFile (recording.name + ".f32");
        if (!file.existsAsFile())
        {
            file.getParentDirectory().createDirectory();
            ASSERT_TRUE (file.replaceWithData (samples.data(), samples.size() * sizeof (float)))
                << file.getFullPathName();
            std::cout << "recorded " << recording.name << "\n";
            continue;
        }

        juce::MemoryBlock stored;
        ASSERT_TRUE (file.loadFileAsData (stored));
        ASSERT_EQ (stored.getSize(), samples.size() * sizeof (float)) << recording.name;
        const auto* reference = static_cast<const float*> (stored.getData());

        double largest = 0.0;
        std::size_t differing = 0;
        for (std::size_t i = 0; i < samples.size(); ++i)
        {
            if (std::memcmp (&samples[i], &reference[i], sizeof (float)) != 0)
                ++differing;
            largest =
                std::max (largest, std::abs (static_cast<double> (samples[i]) - static_cast<double> (reference[i])));
        }
        std::cout << recording.name << ": "
                  << (differing == 0
                          ? std::string ("bit-identical")
                          : std::to_string (differing) + " samples differ, largest by " + std::to_string (largest))
                  << "\n";
        EXPECT_LE (largest, tolerance) << recording.name;
    }
}
