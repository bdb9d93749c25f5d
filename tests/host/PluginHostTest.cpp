/*
 * These tests drive the built plug-in purely through JUCE's hosting interface. Each one creates
 * its own instance with loadBuiltPlugin, so no plug-in state passes from one test to the next.
 * Settings go in by display name through applySettings, or as a saved state block. Audio tests
 * then set the channel layout, call prepareToPlay, run blocks and release the resources, in that
 * order. Main keeps the JUCE framework alive around the whole run, since the latency test also
 * needs its message loop.
 */
#include "support/DelayMeasurement.h"

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

// Last: Xlib defines macros (None, Bool, ...) that clash with names in the headers above.
#include "support/XErrorLogging.h"

// Loads the built VST3 bundle the way a host does, through the framework's VST3 hosting.
namespace
{
using namespace delay_measurement;

// A null result always comes with a reason to print: the text set here, or what JUCE writes into
// error when creation fails. The rate and block size are handed over at creation, yet tests that
// play audio still call prepareToPlay themselves.
std::unique_ptr<juce::AudioPluginInstance> loadBuiltPlugin (double rate, int blockSize, juce::String& error)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> descriptions;
    format.findAllTypesForFile (descriptions, GRIMHALDE_VST3_BUNDLE);

    // Indexing an empty OwnedArray yields null, which the dereference below could not take.
    if (descriptions.isEmpty())
    {
        error = "no plug-in type found in " + juce::String (GRIMHALDE_VST3_BUNDLE);
        return {};
    }

    return format.createInstanceFromDescription (*descriptions[0], rate, blockSize, error);
}

// A parameter as the host sees it, by its display name, set to a normalised value.
struct HostSetting
{
    // Compared with the parameter's full display name, so renaming a parameter in the plug-in
    // breaks the tests that set it.
    const char* name;
    // Callers convert from the parameter's own unit first: a gate of -70 on a scale from -100 to 0
    // becomes (-70 + 100) / 100 = 0.3.
    float normalised;
};

// Applies the settings in order and stops at the first unknown name, which goes into missing.
// Settings before that one stay applied, so a caller should give up on the instance when this
// returns false.
bool applySettings (juce::AudioPluginInstance& plugin, const std::vector<HostSetting>& settings, juce::String& missing)
{
    for (const auto& setting : settings)
    {
        // The search runs through the whole list without stopping, so if two parameters shared a
        // name the later one would be set.
        juce::AudioProcessorParameter* found = nullptr;
        for (auto* parameter : plugin.getParameters())
            if (parameter->getName (100) == setting.name)
                found = parameter;

        if (found == nullptr)
        {
            missing = setting.name;
            return false;
        }
        found->setValueNotifyingHost (setting.normalised);
    }
    return true;
}

// Runs the line through the plug-in in host blocks, stereo, and returns the left output.
std::vector<float> playLine (juce::AudioPluginInstance& plugin, double rate, int blockSize, double seconds)
{
    // The length rarely fills whole blocks: 1.5 s at 48 kHz is 72000 samples, which is 140 blocks
    // of 512 and a last one of 320.
    const int total = static_cast<int> (seconds * rate);
    std::vector<float> left (static_cast<size_t> (total), 0.0f);
    juce::AudioBuffer<float> block (2, blockSize);
    juce::MidiBuffer midi;

    for (int start = 0; start < total; start += blockSize)
    {
        const int length = std::min (blockSize, total - start);
        // The buffer must be exactly as long as the block, because the plug-in takes its sample
        // count from it. The last argument keeps the memory already allocated when the final block
        // is shorter.
        block.setSize (2, length, false, false, true);
        for (int i = 0; i < length; ++i)
        {
            // Time comes from the absolute sample position, so the line runs on smoothly over
            // block borders and is the same music at any rate: sample 22050 at 44.1 kHz and sample
            // 24000 at 48 kHz are both 0.5 s.
            const auto value = static_cast<float> (guitarLineAt ((start + i) / rate));
            block.setSample (0, i, value);
            block.setSample (1, i, value);
        }
        plugin.processBlock (block, midi);
        // Whatever the plug-in leaves in the MIDI buffer would otherwise be fed to it again as
        // input with the next block.
        midi.clear();
        std::copy (block.getReadPointer (0), block.getReadPointer (0) + length, left.begin() + start);
    }
    return left;
}

TEST (HostedPlugin, ShowsItsIdentityAndParameters)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> descriptions;
    format.findAllTypesForFile (descriptions, GRIMHALDE_VST3_BUNDLE);

    ASSERT_EQ (descriptions.size(), 1);
    const auto& description = *descriptions[0];
    EXPECT_EQ (description.name, "GRIMHALDE");
    EXPECT_EQ (description.manufacturerName, "CorvelSound");
    EXPECT_EQ (description.version, "2.5");
    EXPECT_FALSE (description.isInstrument);
    EXPECT_TRUE (description.category.contains ("Fx"));

    juce::String error;
    auto plugin = loadBuiltPlugin (48000.0, 512, error);
    ASSERT_NE (plugin, nullptr) << error;
    EXPECT_EQ (plugin->getName(), "GRIMHALDE");

    // The host sees our 99 parameters first; the VST3 wrapper appends its bypass parameter and the
    // parameters through which VST3 hosts deliver MIDI controllers.
    const auto& hosted = plugin->getParameters();
    // An assertion rather than an expectation, because the next two lines index the list up to 98.
    ASSERT_GE (hosted.size(), 99);
    EXPECT_EQ (hosted[0]->getName (100), "Input");
    EXPECT_EQ (hosted[98]->getName (100), "Chamber Shimmer");

    int notMidiControllers = 0;
    for (auto* parameter : hosted)
        if (!parameter->getName (100).startsWith ("MIDI CC"))
            ++notMidiControllers;
    // Adding a parameter to the plug-in changes this total, and one appended at the end would also
    // mean that index 98 is no longer the last of its own. The figures here have to move together.
    EXPECT_EQ (notMidiControllers, 99 + 1);
    EXPECT_TRUE (plugin->acceptsMidi());
    EXPECT_FALSE (plugin->producesMidi());
    EXPECT_TRUE (plugin->hasEditor());
}

TEST (HostedPlugin, ProcessesABlockOfSilence)
{
    juce::String error;
    auto plugin = loadBuiltPlugin (48000.0, 512, error);
    ASSERT_NE (plugin, nullptr) << error;

    plugin->setPlayConfigDetails (2, 2, 48000.0, 512);
    plugin->prepareToPlay (48000.0, 512);

    juce::AudioBuffer<float> buffer (2, 512);
    buffer.clear();
    juce::MidiBuffer midi;
    plugin->processBlock (buffer, midi);

    // Checked sample by sample before the level, since a NaN can slip through the comparisons of a
    // peak search.
    for (int channel = 0; channel < 2; ++channel)
        for (int sample = 0; sample < 512; ++sample)
            ASSERT_TRUE (std::isfinite (buffer.getSample (channel, sample)));

    // A bound of 1e-3 is -60 dB relative to full scale. It leaves room for a faint noise floor
    // instead of demanding exact zeros.
    EXPECT_LT (buffer.getMagnitude (0, 512), 1e-3f);
    plugin->releaseResources();
}
TEST (HostedPlugin, PlaysAGuitarLineWithAPresetLikeSettingSanely)
{
    juce::String error;
    auto plugin = loadBuiltPlugin (48000.0, 512, error);
    ASSERT_NE (plugin, nullptr) << error;

    juce::String missing;
    // The fractions turn plain values into normalised ones: profile 3 on a scale that starts at 1
    // and spans 8 steps is (3 - 1) / 8 = 0.25. Everything is set before prepareToPlay, so the
    // plug-in is prepared with this chain already chosen.
    ASSERT_TRUE (applySettings (*plugin,
                                { { "Pedal Chain", 1.0f / 65535.0f }, // Scream in the first slot
                                  { "Scream On", 1.0f },
                                  { "Scream Drive", 0.6f },
                                  { "Amp Profile", (3.0f - 1.0f) / 8.0f },
                                  { "Gate", (-70.0f + 100.0f) / 100.0f },
                                  { "IR Enable", 1.0f },
                                  { "IR Choice", 0.0f },
                                  { "Echo On", 1.0f },
                                  { "Echo Mix", 0.25f },
                                  { "Echo Feedback", 0.35f },
                                  { "Chamber On", 1.0f },
                                  { "Chamber Blend", 0.3f },
                                  { "Contour On", 1.0f } },
                                missing))
        << "no parameter named " << missing;

    plugin->setPlayConfigDetails (2, 2, 48000.0, 512);
    plugin->prepareToPlay (48000.0, 512);
    const auto output = playLine (*plugin, 48000.0, 512, 3.0);
    plugin->releaseResources();

    double energy = 0.0;
    float peak = 0.0f;
    int overFullScale = 0;
    for (size_t i = 0; i < output.size(); ++i)
    {
        // Stops at the first bad sample. Without this a NaN would vanish from the peak, because
        // std::max keeps its first argument when the comparison is false.
        ASSERT_TRUE (std::isfinite (output[i])) << "sample " << i;
        energy += static_cast<double> (output[i]) * output[i];
        peak = std::max (peak, std::abs (output[i]));
        overFullScale += std::abs (output[i]) > 1.0f ? 1 : 0;
    }
    const double level = std::sqrt (energy / static_cast<double> (output.size()));

    // The three limits are wide on purpose, as they judge sanity and not sound. The RMS must
    // exceed 0.003, about -50 dB, and the peak must stay below 4.0, about +12 dB. Of the 144000
    // samples in 3 s, fewer than 144000 / 50 = 2880 may pass full scale.
    EXPECT_GT (level, 3e-3) << "the line comes out silent";
    EXPECT_LT (peak, 4.0f) << "the line comes out wildly clipped";
    EXPECT_LT (overFullScale, static_cast<int> (output.size() / 50)) << "more than 2% of the samples above full scale";
}

TEST (HostedPlugin, ReportedLatencyIsTheDelayOfTheAmplifierAwayFrom48kHz)
{
    // The amplifier models run at 48 kHz. The same line played at 48 kHz (no conversion) and at
    // 44.1 kHz (converted there and back) differs only by the conversion's delay, which is what
    // the plug-in must report. Pedals, cabinet and effects are out of the road, the gate too.
    const std::vector<HostSetting> amplifierOnly { { "Amp Bypass", 0.0f },  { "IR Enable", 0.0f },
                                                   { "Gate Bypass", 1.0f }, { "Scream On", 0.0f },
                                                   { "Echo On", 0.0f },     { "Chamber On", 0.0f },
                                                   { "Contour On", 0.0f },  { "Transpose On", 0.0f } };
    // Index 0 is the 48 kHz reference and index 1 the 44.1 kHz run in all three arrays.
    std::vector<float> lines[2];
    int reportedLatency[2] = { -1, -1 };
    const double rates[2] = { 48000.0, 44100.0 };

    for (int which = 0; which < 2; ++which)
    {
        juce::String error;
        auto plugin = loadBuiltPlugin (rates[which], 512, error);
        ASSERT_NE (plugin, nullptr) << error;
        juce::String missing;
        ASSERT_TRUE (applySettings (*plugin, amplifierOnly, missing)) << "no parameter named " << missing;

        plugin->setPlayConfigDetails (2, 2, rates[which], 512);
        plugin->prepareToPlay (rates[which], 512);
        // A VST3 plug-in announces a new latency through its host context, which the host's
        // message thread takes up: let it run before reading the value.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (200);
        reportedLatency[which] = plugin->getLatencySamples();
        // Both lines get the same 4 kHz low-pass, so that the comparison rests on the band both
        // rates carry well and not on what the conversion does near the top.
        lines[which] = lowPassedWithoutDelay (playLine (*plugin, rates[which], 512, 1.6), rates[which], 4000.0);
        plugin->releaseResources();
    }

    // The reference has to report no latency of its own. Otherwise the delay between the two lines
    // would not be the whole latency of the 44.1 kHz instance.
    EXPECT_EQ (reportedLatency[0], 0);
    // The figures are samples at 44.1 kHz: 8820 is 0.2 s and 1.5 * 44100 = 66150 is 1.5 s, both
    // inside the 1.6 s (70560 samples) that were played.
    const auto delay = estimateDelay (lines[1], 44100.0, lines[0], 48000.0, 8820, static_cast<int> (1.5 * 44100.0));
    // A delay means something only when the lines match, so the correlation is judged first.
    EXPECT_GT (delay.correlation, 0.9) << "the two rates do not sound alike";
    // The measured delay may fall between samples while the plug-in reports a whole number, hence
    // the tolerance of one sample.
    EXPECT_NEAR (delay.samples, reportedLatency[1], 1.0) << "reported " << reportedLatency[1] << " samples at 44.1 kHz";
}

// A stereo response file of `seconds` at 48 kHz: a click, then a decaying noise tail.
juce::File writeLongResponse (const juce::File& folder, double seconds)
{
    const int length = static_cast<int> (seconds * 48000.0);
    juce::AudioBuffer<float> response (2, length);
    // The fixed seed writes the same response on every run. Both channels draw from this one
    // generator in turn, so their tails differ. The tail falls by a factor of e every 6000 samples
    // (0.125 s), which leaves about 0.0003 of it after one second.
    std::minstd_rand noise (3);
    std::uniform_real_distribution<float> value (-1.0f, 1.0f);
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < length; ++i)
            response.setSample (channel, i, i == 0 ? 0.9f : 0.3f * value (noise) * std::exp (-i / 6000.0f));

    auto file = folder.getChildFile ("long-response.wav");
    // JUCE's file output stream appends to an existing file, so an old one has to go first.
    file.deleteFile();
    juce::WavAudioFormat wav;
    // The writer takes over the stream. Its destructor, run on return, completes and closes the
    // file before the caller can use it.
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (file.createOutputStream().release(), 48000.0, 2, 24, {}, 0));
    if (writer != nullptr)
        writer->writeFromAudioSampleBuffer (response, 0, length);
    return file;
}

TEST (HostedPlugin, AnOfflineBounceOfAStateWithALongUserResponsePlaysFromTheStartTheSameEveryTime)
{
    // This only picks an unused name in the temporary folder; the next line makes the directory.
    const auto folder = juce::File::createTempFile ("bounce");
    folder.createDirectory();
    const auto responseFile = writeLongResponse (folder, 4.0);

    // The session's state: the user response on, as a host has saved it.
    juce::MemoryBlock state;
    {
        juce::String error;
        auto plugin = loadBuiltPlugin (48000.0, 512, error);
        ASSERT_NE (plugin, nullptr) << error;
        juce::String missing;
        ASSERT_TRUE (applySettings (*plugin, { { "IR Enable", 1.0f }, { "IR Choice", 1.0f } }, missing)) << missing;
        juce::MemoryBlock saved;
        plugin->getStateInformation (saved);
        // Gives null unless the state block is XML in JUCE's binary wrapping, so this test depends
        // on the plug-in saving its state that way.
        auto xml = juce::AudioProcessor::getXmlFromBinary (saved.getData(), static_cast<int> (saved.getSize()));
        ASSERT_NE (xml, nullptr);
        // The path is no parameter, so applySettings cannot set it. It is written into the saved
        // XML, which is then packed again as the block both bounces restore.
        xml->setAttribute ("customIrPath", responseFile.getFullPathName());
        juce::AudioProcessor::copyXmlToBinary (*xml, state);
    }

    // Two bounces: prepared, the state restored, rendered at once and faster than real time.
    std::vector<float> bounces[2];
    for (auto& bounce : bounces)
    {
        juce::String error;
        auto plugin = loadBuiltPlugin (48000.0, 512, error);
        ASSERT_NE (plugin, nullptr) << error;
        // Set before prepareToPlay, so the plug-in already knows it is rendering offline when it
        // prepares.
        plugin->setNonRealtime (true);
        plugin->setPlayConfigDetails (2, 2, 48000.0, 512);
        plugin->prepareToPlay (48000.0, 512);
        // Restored after preparing and followed at once by rendering, with no wait and no turn of
        // the message loop. The response therefore has to be in place without either.
        plugin->setStateInformation (state.getData(), static_cast<int> (state.getSize()));
        bounce = playLine (*plugin, 48000.0, 512, 1.5);
        plugin->releaseResources();
    }
    // The state refers to the response by path, so the folder must stay until both bounces are
    // done.
    folder.deleteRecursively();

    // The line sounds from its first milliseconds on; no block of the first second is silent.
    for (int start = 0; start + 480 <= 48000; start += 480)
    {
        // Each window is 480 samples, 10 ms, and 100 of them cover the first second. An RMS of
        // 1e-4 is -80 dB, and start / 48.0 turns the sample index into milliseconds: 960 gives 20
        // ms.
        double energy = 0.0;
        for (int i = start; i < start + 480; ++i)
            energy += static_cast<double> (bounces[0][static_cast<size_t> (i)]) * bounces[0][static_cast<size_t> (i)];
        ASSERT_GT (std::sqrt (energy / 480.0), 1e-4) << "silent from " << start / 48.0 << " ms";
    }

    ASSERT_EQ (bounces[0].size(), bounces[1].size());
    // Exact equality, with no tolerance: a response that came in at a slightly different moment,
    // or noise with a varying seed, would show up here.
    for (size_t i = 0; i < bounces[0].size(); ++i)
        ASSERT_EQ (bounces[0][i], bounces[1][i]) << "the bounces differ from sample " << i;
}
} // namespace

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    installXErrorLogging();
    // Stays alive until RUN_ALL_TESTS has returned, so every plug-in instance a test creates is
    // destroyed while JUCE is still running.
    juce::ScopedJuceInitialiser_GUI framework;
    return RUN_ALL_TESTS();
}
