#include "processor/ProcessorRig.h"

#include <gtest/gtest.h>

#include <cmath>

// A new user response loaded while the old one plays takes over the way a change of cabinet
// does: the old response fades out (its tail is not cut), the new one fades in.
namespace
{
constexpr double rate = 48000.0;
constexpr int block = 256;

juce::File writeResponse (const juce::File& folder, const juce::String& name, float decaySamples, unsigned seed)
{
    juce::AudioBuffer<float> response (2, 4800);
    std::minstd_rand noise (seed);
    std::uniform_real_distribution<float> value (-1.0f, 1.0f);
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < response.getNumSamples(); ++i)
            response.setSample (channel, i, (i == 0 ? 1.0f : 0.4f * value (noise)) * std::exp (-i / decaySamples));

    auto file = folder.getChildFile (name);
    file.deleteFile();
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (new juce::FileOutputStream (file), rate, 2, 24, {}, 0));
    if (writer != nullptr)
        writer->writeFromAudioSampleBuffer (response, 0, response.getNumSamples());
    return file;
}

} // namespace

TEST (ProcessorUserResponse, ANewResponseUnderASineFadesOverInsteadOfCutting)
{
    const auto folder = juce::File::createTempFile ("responses");
    folder.createDirectory();

    ProcessorRig rig;
    ASSERT_TRUE (rig.isUsable());
    rig::makeRoadLinear (rig);
    rig.set ("irenable", 1.0f);
    rig.set ("irChoice", 4.0f);
    ASSERT_TRUE (rig.processor().loadCustomImpulseResponse (writeResponse (folder, "first.wav", 300.0f, 1)));
    rig.prepare (rate, block);

    const auto sine = rig::sine (2, block * 80, rate, 440.0, 0.3f);
    juce::AudioBuffer<float> before (2, block * 40), after (2, block * 40);
    for (int channel = 0; channel < 2; ++channel)
    {
        before.copyFrom (channel, 0, sine, channel, 0, block * 40);
        after.copyFrom (channel, 0, sine, channel, block * 40, block * 40);
    }
    const auto played = rig.run (before);
    ASSERT_TRUE (rig.processor().loadCustomImpulseResponse (writeResponse (folder, "second.wav", 40.0f, 2)));
    const auto reloaded = rig.run (after);
    folder.deleteRecursively();

    // The old response goes on sounding into the first piece after the reload, and no sample
    // jumps by more than the old road's steps plus a two-piece fade's share of its level.
    const float steady = rig::largestStep (played, block * 20, block * 40);
    const float level = played.getMagnitude (0, block * 20, block * 20);
    ASSERT_GT (level, 1e-3f);
    EXPECT_GT (reloaded.getMagnitude (0, 0, block), 0.4f * level) << "the old response was cut";
    EXPECT_LE (rig::largestStep (reloaded, 0, block * 40), steady + 2.0f * level / block);
    EXPECT_GT (reloaded.getMagnitude (0, block * 30, block * 10), 0.1f * level) << "the new response never fades in";
}
