#include "processor/ProcessorRig.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <thread>
#include <vector>

// The processor while its audio thread runs and other threads change it: parameters from a host
// automation thread, amplifier profiles with the message loop rebuilding and retiring the model
// windows. These run under ThreadSanitizer.
namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 256;

// Processes the input over and over on its own thread until stopped, the way a host's audio
// callback does, and remembers whether anything it produced was not finite.
class AudioThread
{
public:
    AudioThread (GRIMHALDEAudioProcessor& processorToRun, const juce::AudioBuffer<float>& signal)
        : processor (processorToRun),
          input (signal),
          thread ([this] { run(); })
    {
    }

    ~AudioThread() { stop(); }

    AudioThread (const AudioThread&) = delete;
    AudioThread& operator= (const AudioThread&) = delete;

    void stop()
    {
        running.store (false);
        if (thread.joinable())
            thread.join();
    }

    int blocksProcessed() const { return blocks.load(); }
    bool producedOnlyFiniteSamples() const { return allFinite.load(); }

private:
    void run()
    {
        juce::AudioBuffer<float> block (input.getNumChannels(), blockSize);
        juce::MidiBuffer midi;
        int position = 0;
        while (running.load())
        {
            for (int channel = 0; channel < input.getNumChannels(); ++channel)
                block.copyFrom (channel, 0, input, channel, position, blockSize);
            position = (position + blockSize) % (input.getNumSamples() - blockSize);

            processor.processBlock (block, midi);

            for (int channel = 0; channel < block.getNumChannels(); ++channel)
                for (int i = 0; i < blockSize; ++i)
                    if (!std::isfinite (block.getSample (channel, i)))
                        allFinite.store (false);
            blocks.fetch_add (1);
        }
    }

    GRIMHALDEAudioProcessor& processor;
    const juce::AudioBuffer<float>& input;
    std::atomic<bool> running { true };
    std::atomic<int> blocks { 0 };
    std::atomic<bool> allFinite { true };
    std::thread thread;
};

TEST (ProcessorConcurrency, ParametersChangedFromAnotherThreadWhileProcessing)
{
    ProcessorRig rig;
    ASSERT_TRUE (rig.isUsable());
    rig::switchEverySectionOn (rig);
    rig.prepare (rate, blockSize);
    const auto input = rig::pluckedNotes (2, static_cast<int> (rate), rate);

    // Every parameter except the amplifier profile and "stereo", whose changes rebuild models
    // (the next test covers those).
    std::vector<juce::RangedAudioParameter*> changing;
    for (auto* parameter : rig.processor().getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            if (ranged->getParameterID() != "ampProfile" && ranged->getParameterID() != "stereo")
                changing.push_back (ranged);
    ASSERT_GT (changing.size(), 90u);

    AudioThread audio (rig.processor(), input);
    std::atomic<bool> automating { true };
    std::thread automation (
        [&]
        {
            std::minstd_rand random (3);
            std::uniform_real_distribution<float> value (0.0f, 1.0f);
            while (automating.load())
            {
                auto* parameter = changing[random() % changing.size()];
                parameter->beginChangeGesture();
                parameter->setValueNotifyingHost (value (random));
                parameter->endChangeGesture();
                std::this_thread::yield();
            }
        });

    const auto started = juce::Time::getMillisecondCounter();
    while (audio.blocksProcessed() < 40 && juce::Time::getMillisecondCounter() - started < 20000)
        runMessageLoopFor (20);

    automating.store (false);
    automation.join();
    audio.stop();

    EXPECT_GE (audio.blocksProcessed(), 40);
    EXPECT_TRUE (audio.producedOnlyFiniteSamples());
}

TEST (ProcessorConcurrency, ProfileChangesWhileProcessingEndOnTheLastProfile)
{
    // The audio thread runs while the amplifier profile moves around; the message loop builds,
    // hands over and retires model windows. Afterwards the processor sounds like one prepared
    // with the last profile, fed with the same signal.
    const auto input = rig::pluckedNotes (2, static_cast<int> (0.6 * rate), rate);

    ProcessorRig moving;
    ASSERT_TRUE (moving.isUsable());
    rig::makeRoadLinear (moving);
    moving.set ("ampbypass", 0.0f);
    moving.set ("ampProfile", 2.0f);
    moving.prepare (rate, blockSize);

    {
        AudioThread audio (moving.processor(), input);
        for (float profile : { 3.0f, 8.0f, 1.0f, 5.0f, 5.4f, 6.0f })
        {
            moving.set ("ampProfile", profile);
            runMessageLoopFor (30);
        }

        // Time for the last window to be built, handed over and faded to, and for the retired
        // ones to be collected.
        const int blocksBefore = audio.blocksProcessed();
        const auto started = juce::Time::getMillisecondCounter();
        while (audio.blocksProcessed() < blocksBefore + 60 && juce::Time::getMillisecondCounter() - started < 30000)
            runMessageLoopFor (20);
        audio.stop();
        EXPECT_TRUE (audio.producedOnlyFiniteSamples());
    }
    runMessageLoopFor (60);

    ProcessorRig settled;
    ASSERT_TRUE (settled.isUsable());
    rig::makeRoadLinear (settled);
    settled.set ("ampbypass", 0.0f);
    settled.set ("ampProfile", 6.0f);
    settled.prepare (rate, blockSize);

    // Both get the same signal; once the models' memory of what came before has passed, their
    // outputs agree.
    const auto fromMoving = moving.run (input);
    const auto fromSettled = settled.run (input);
    const int tail = static_cast<int> (rate / 5);
    const int start = input.getNumSamples() - tail;
    const float level = rig::rms (fromSettled, 0, start, tail);
    ASSERT_GT (level, 1e-4f);
    for (int channel = 0; channel < 2; ++channel)
        EXPECT_LT (rig::largestError (fromMoving, fromSettled, channel, channel, 1.0f, start, tail), 0.02f * level)
            << "channel " << channel << ": the profile in use after the changes is not the last one";
}
} // namespace
