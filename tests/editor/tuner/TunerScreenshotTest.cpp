#include "editor/tuner/RackTunerComponent.h"
#include "processor/ProcessorRig.h"

#include <gtest/gtest.h>

// The tuner fed with sines through a whole processor in tuner mode, drawn at the size it has in
// a 2000-pixel-wide editor; the pictures go into the build folder for a look.
namespace
{
juce::File screenshotFolder()
{
    auto folder = juce::File::getSpecialLocation (juce::File::currentExecutableFile)
                      .getParentDirectory()
                      .getChildFile ("screenshots");
    folder.createDirectory();
    return folder;
}

void writePng (const juce::Image& image, const juce::String& name)
{
    const auto file = screenshotFolder().getChildFile (name);
    file.deleteFile();
    juce::FileOutputStream stream (file);
    ASSERT_TRUE (stream.openedOk());
    juce::PNGImageFormat().writeImageToStream (image, stream);
}

// Feeds the processor a sine in 256-sample blocks and advances the tuner by the blocks' time.
void feedSine (ProcessorRig& rig, RackTunerComponent& tuner, double frequency, double seconds, double& nowMs)
{
    const int blockSize = 256;
    const auto tone = rig::sine (2, static_cast<int> (seconds * rig.rate()), rig.rate(), frequency, 0.3f);
    juce::AudioBuffer<float> block (2, blockSize);
    juce::MidiBuffer midi;
    for (int start = 0; start + blockSize <= tone.getNumSamples(); start += blockSize)
    {
        for (int channel = 0; channel < 2; ++channel)
            block.copyFrom (channel, 0, tone, channel, start, blockSize);
        rig.processor().processBlock (block, midi);
        nowMs += 1000.0 * blockSize / rig.rate();
        tuner.advanceDisplay (nowMs);
    }
}
} // namespace

TEST (TunerScreenshot, SinesOf440And445HzThroughTheProcessor)
{
    ProcessorRig rig;
    ASSERT_TRUE (rig.isUsable());
    rig.prepare (48000.0, 256);
    rig.processor().tunerActive.store (true);

    RackTunerComponent tuner (rig.processor());
    tuner.setBounds (0, 0, 1800, 180);
    double now = 0.0;

    feedSine (rig, tuner, 440.0, 0.6, now);
    EXPECT_EQ (tuner.getDisplayState().note, 69);
    EXPECT_TRUE (tuner.getDisplayState().inTune);
    writePng (tuner.createComponentSnapshot (tuner.getLocalBounds(), true, 1.0f), "tuner_440Hz.png");

    feedSine (rig, tuner, 445.0, 1.0, now);
    EXPECT_EQ (tuner.getDisplayState().note, 69);
    EXPECT_EQ (tuner.getDisplayState().centsText(), "+20");
    writePng (tuner.createComponentSnapshot (tuner.getLocalBounds(), true, 1.0f), "tuner_445Hz.png");

    rig.processor().tunerActive.store (false);
}
