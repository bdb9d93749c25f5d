/*
 * Runs two objects against a second thread that plays the audio thread and checks results that
 * must hold for any interleaving. In the first test the main thread publishes and collects while
 * the other keeps taking the newest value; in the second the audio thread sets a parameter while
 * the main thread delivers. Both join the audio thread before a last collect or deliver, so the
 * checks that follow read settled state.
 */
#include "processor/MidiParameterChanges.h"
#include "processor/ProcessorTestHelpers.h"
#include "processor/RetiringHandOver.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

namespace
{
// Counts the objects destroyed on the thread that marks itself as the audio one.
thread_local bool onAudioThread = false;
std::atomic<int> destroyedOnAudioThread { 0 };

struct Published
{
    explicit Published (int valueToUse) : value (valueToUse) {}
    // The flag is thread-local, so a release on the main thread leaves the counter alone.
    ~Published()
    {
        if (onAudioThread)
            ++destroyedOnAudioThread;
    }
    const int value;
};

TEST (RetiringHandOverConcurrency, PublishRetireAndCollectWhileTheAudioSideLooks)
{
    constexpr int publications = 3000;
    juce::CriticalSection retireLock;
    std::atomic<int> retirements { 0 };
    RetiringHandOver<Published> handOver (retireLock, [&] { ++retirements; });
    handOver.publish (std::make_shared<Published> (0));
    destroyedOnAudioThread = 0;

    std::atomic<bool> published { false };
    std::atomic<int> newestSeen { 0 };
    // A plain bool is enough, since the audio thread alone writes it and the main thread reads it
    // only after the join.
    bool orderKept = true;
    std::thread audio (
        [&]
        {
            onAudioThread = true;
            std::shared_ptr<Published> inUse;
            int last = -1;
            // The loop outlasts the final publish until value 3000 itself has been seen. Starting
            // last at -1 lets value 0 count as in order.
            while (!published.load() || last < publications)
            {
                handOver.tryLoad (inUse);
                if (inUse != nullptr)
                {
                    orderKept = orderKept && inUse->value >= last;
                    last = inUse->value;
                    newestSeen = last;
                }
            }
            // The audio side lets go of the last one it held; the list still holds it.
            inUse.reset();
            onAudioThread = false;
        });

    for (int value = 1; value <= publications; ++value)
    {
        handOver.publish (std::make_shared<Published> (value));
        if (value % 7 == 0)
            handOver.collect();
    }
    published = true;
    audio.join();
    handOver.collect();

    EXPECT_TRUE (orderKept);
    EXPECT_EQ (newestSeen.load(), publications);
    // Value 0 was published before the loop, so each of the 3000 later publishes retires one
    // predecessor.
    EXPECT_EQ (retirements.load(), publications);
    EXPECT_EQ (destroyedOnAudioThread.load(), 0);
    EXPECT_FALSE (handOver.hasRetired());
    EXPECT_EQ (handOver.load()->value, publications);
}

TEST (MidiParameterChangesConcurrency, ChangesFromTheAudioThreadReachTheTreeAndTheLastOneWins)
{
    auto processor = makeProcessorFromFactory();
    ASSERT_NE (processor, nullptr);
    auto& tree = processor->getParameterTree();
    auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (tree.getParameter ("input"));
    ASSERT_NE (parameter, nullptr);

    MidiParameterChanges changes;
    changes.build (processor->getParameters(), &tree);

    constexpr int steps = 2000;
    std::atomic<bool> done { false };
    std::thread audio (
        [&]
        {
            // The last step is 2000 / 2000, exactly 1.0f, the upper end of the normalised range.
            for (int step = 0; step <= steps; ++step)
                changes.set (*parameter, static_cast<float> (step) / steps);
            done = true;
        });

    int deliveries = 0;
    float lastDelivered = -1.0f;
    const auto record = [&] (const juce::String& identifier, float value)
    {
        if (identifier == "input")
        {
            ++deliveries;
            lastDelivered = value;
        }
    };
    while (!done.load())
        changes.deliver (record);
    audio.join();
    // Picks up a change set after the loop's last deliver but before done was read as true.
    changes.deliver (record);

    const float finalValue = parameter->convertFrom0to1 (1.0f);
    // How many of the 2001 changes are delivered separately depends on thread timing, so only the
    // last value is fixed.
    EXPECT_GT (deliveries, 0);
    EXPECT_FLOAT_EQ (lastDelivered, finalValue);
    EXPECT_FLOAT_EQ (tree.getRawParameterValue ("input")->load(), finalValue);
    const auto stored = tree.state.getChildWithProperty ("id", "input");
    ASSERT_TRUE (stored.isValid());
    EXPECT_FLOAT_EQ (static_cast<float> (stored.getProperty ("value")), finalValue);
}
} // namespace
