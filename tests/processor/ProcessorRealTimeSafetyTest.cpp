#include "processor/ProcessorRig.h"
#include "support/AllocationCounter.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <set>
#include <thread>
#include <xmmintrin.h>

// The audio thread allocates nothing, takes no lock and waits on nobody: not when a MIDI binding
// moves a parameter whose change needs new models ("ampProfile", "stereo") or a pedal knob, and
// not while another thread holds the lock that the framework takes around a parameter's
// listeners (as an editor does while it attaches). The host still hears of every such change.
namespace
{
constexpr double rate = 48000.0;
constexpr int block = 256;

// A listener that, once armed, holds the parameter's listener lock: the framework calls it with
// that lock taken, and it waits there until released.
class LockHoldingListener : public juce::AudioProcessorParameter::Listener
{
public:
    void parameterValueChanged (int, float) override
    {
        if (!armed.exchange (false))
            return;
        holding.set_value();
        releaseFuture.wait();
    }
    void parameterGestureChanged (int, bool) override {}

    std::atomic<bool> armed { true };
    std::promise<void> holding;
    std::promise<void> release;
    std::shared_future<void> releaseFuture { release.get_future().share() };
};

// Records which parameters the host was told of, and whether every call came on the message thread.
class HostListener : public juce::AudioProcessorListener
{
public:
    // The lock-holding threads also change parameters, so calls can come from several threads.
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override
    {
        const std::lock_guard<std::mutex> guard (mutex);
        onMessageThread = onMessageThread && juce::MessageManager::existsAndIsCurrentThread();
        changed.insert (index);
    }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    std::mutex mutex;
    std::set<int> changed;
    bool onMessageThread = true;
};

// Runs the input through in blocks, the messages going with the first; counts the allocations
// that processBlock makes when asked to.
juce::AudioBuffer<float> processBlocks (GRIMHALDEAudioProcessor& processor,
                                        const juce::AudioBuffer<float>& input,
                                        juce::MidiBuffer midi = {},
                                        std::size_t* allocations = nullptr)
{
    auto output = input;
    for (int start = 0; start < output.getNumSamples(); start += block)
    {
        juce::AudioBuffer<float> piece (output.getArrayOfWritePointers(),
                                        output.getNumChannels(),
                                        start,
                                        std::min (block, output.getNumSamples() - start));
        const AllocationCounter counter;
        processor.processBlock (piece, midi);
        if (allocations != nullptr)
            *allocations += counter.count();
        midi.clear();
    }
    return output;
}

class ProcessorRealTimeSafety : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (rig.isUsable());
        rig::makeRoadLinear (rig);
        rig.set ("ampbypass", 0.0f);
        rig.set ("ampProfile", 2.0f);
        rig.set ("p1On", 1.0f);
        rig.prepare (rate, block);
        rig.processor().addListener (&host);
    }

    void TearDown() override { rig.processor().removeListener (&host); }

    // Binds controller `number` on channel 1 to the entry the editor arms for this parameter.
    void learn (const juce::String& parameterId, int number)
    {
        auto& table = rig.processor().midiBindings;
        table.armLearn (table.findEntryForParameter (parameterId), false);
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::controllerEvent (1, number, 0), 0);
        juce::AudioBuffer<float> buffer (2, block);
        buffer.clear();
        rig.processor().processBlock (buffer, midi);
        ASSERT_EQ (table.learnTarget.load(), -1) << parameterId;
    }

    juce::RangedAudioParameter& parameter (const juce::String& identifier)
    {
        return *rig.processor().getParameterTree().getParameter (identifier);
    }

    ProcessorRig rig;
    HostListener host;
};
} // namespace

TEST_F (ProcessorRealTimeSafety, BoundControllersNeitherWaitForTheListenerLockNorAllocate)
{
    learn ("ampProfile", 20);
    learn ("stereo", 21);
    learn ("p1Drive", 22);
    const auto signal = rig::pluckedNotes (2, block * 8, rate);
    processBlocks (rig.processor(), signal);

    // Another thread holds the listener lock of each bound parameter.
    const std::array<const char*, 3> bound { "ampProfile", "stereo", "p1Drive" };
    std::vector<std::unique_ptr<LockHoldingListener>> holders;
    std::vector<std::thread> holdingThreads;
    for (const char* identifier : bound)
    {
        auto& held = parameter (identifier);
        auto holder = std::make_unique<LockHoldingListener>();
        held.addListener (holder.get());
        auto holdingFuture = holder->holding.get_future();
        holdingThreads.emplace_back ([&held] { held.setValueNotifyingHost (held.getValue() > 0.5f ? 0.2f : 0.8f); });
        holdingFuture.wait();
        holders.push_back (std::move (holder));
    }

    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 20, 96), 10); // profile 7
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 21, 0), 20);
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 22, 127), 30);

    std::size_t allocations = 0;
    auto audio = std::async (std::launch::async, [&] { processBlocks (rig.processor(), signal, midi, &allocations); });
    const bool returned = audio.wait_for (std::chrono::seconds (2)) == std::future_status::ready;

    for (auto& holder : holders)
        holder->release.set_value();
    for (auto& thread : holdingThreads)
        thread.join();
    audio.wait();
    for (size_t i = 0; i < bound.size(); ++i)
        parameter (bound[i]).removeListener (holders[i].get());

    EXPECT_TRUE (returned) << "processBlock waited for a lock another thread held";
    EXPECT_EQ (allocations, 0u);

    // The audio road took the values at once; the host hears of them from the message thread.
    EXPECT_EQ (rig.get ("ampProfile"), parameter ("ampProfile").convertFrom0to1 (96.0f / 127.0f));
    EXPECT_EQ (rig.get ("stereo"), 0.0f);
    EXPECT_NEAR (rig.get ("p1Drive"), parameter ("p1Drive").convertFrom0to1 (1.0f), 1e-6f);

    host.changed.clear();
    host.onMessageThread = true;
    runMessageLoopFor (100);
    for (const char* identifier : bound)
        EXPECT_EQ (host.changed.count (parameter (identifier).getParameterIndex()), 1u) << identifier;
    EXPECT_TRUE (host.onMessageThread);

    // The saved state carries the values the controllers set.
    juce::MemoryBlock state;
    rig.processor().getStateInformation (state);
    ProcessorRig restored;
    ASSERT_TRUE (restored.isUsable());
    restored.processor().setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    EXPECT_NEAR (restored.get ("ampProfile"), rig.get ("ampProfile"), 1e-4f);
    EXPECT_EQ (restored.get ("stereo"), 0.0f);
    EXPECT_NEAR (restored.get ("p1Drive"), rig.get ("p1Drive"), 1e-6f);
}

TEST_F (ProcessorRealTimeSafety, AProfileChosenByMidiIsBuiltAndHeard)
{
    rig.set ("p1On", 0.0f);
    learn ("ampProfile", 20);

    ProcessorRig reference;
    ASSERT_TRUE (reference.isUsable());
    rig::makeRoadLinear (reference);
    reference.set ("ampbypass", 0.0f);
    reference.set ("ampProfile", 7.0f);
    reference.prepare (rate, block);

    const auto signal = rig::pluckedNotes (2, static_cast<int> (rate), rate);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 20, 96), 0);
    processBlocks (rig.processor(), signal, midi);

    // The window of profile 7 loads on the message thread; then the road fades over to it.
    runMessageLoopFor (1500);
    const auto heard = processBlocks (rig.processor(), signal);
    const auto expected = processBlocks (reference.processor(), signal);

    const int tail = signal.getNumSamples() / 2;
    double difference = 0.0, level = 0.0;
    for (int i = tail; i < signal.getNumSamples(); ++i)
    {
        difference += std::pow (heard.getSample (0, i) - expected.getSample (0, i), 2.0);
        level += std::pow (expected.getSample (0, i), 2.0);
    }
    ASSERT_GT (level, 1e-6);
    EXPECT_LT (difference / level, 1e-6) << "the road does not play the profile the controller chose";
}

// The SSE control and status register holds the flush-to-zero and denormals-are-zero bits.
TEST (ProcessorPreparation, GivesTheCallingThreadItsFloatingPointModeBack)
{
    ProcessorRig rig;
    ASSERT_TRUE (rig.isUsable());
    for (const bool denormalsDisabled : { false, true })
    {
        juce::FloatVectorOperations::disableDenormalisedNumberSupport (denormalsDisabled);
        const auto before = _mm_getcsr();
        rig.prepare (44100.0, 128);
        EXPECT_EQ (_mm_getcsr(), before) << "denormals disabled " << denormalsDisabled;
    }
    juce::FloatVectorOperations::disableDenormalisedNumberSupport (false);
}

TEST (ProcessorPreparation, TheSameProfileSoundsBitForBitTheSameAfterALaterPreparation)
{
    ProcessorRig rig;
    ASSERT_TRUE (rig.isUsable());
    rig::makeRoadLinear (rig);
    rig.set ("ampbypass", 0.0f);
    rig.set ("ampProfile", 5.0f);
    const auto signal = rig::pluckedNotes (2, 24000, rate, 0.5f);

    rig.prepare (rate, block);
    const auto first = rig.run (signal);
    rig.prepare (rate, block);
    const auto later = rig.run (signal);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < signal.getNumSamples(); ++i)
            ASSERT_EQ (first.getSample (channel, i), later.getSample (channel, i))
                << "channel " << channel << " sample " << i;
}
