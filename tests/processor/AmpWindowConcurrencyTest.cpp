#include "processor/AmpRunner.h"
#include "processor/AmpTestModels.h"
#include "support/MessageLoop.h"

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace
{
// Where windows die: set by the destruction observer.
thread_local bool isAudioThread = false;
std::atomic<int> windowsDestroyedOnAudioThread { 0 };
std::atomic<int> windowsDestroyedElsewhere { 0 };

void countWindowDestruction (const AmpModelWindow&)
{
    if (isAudioThread)
        ++windowsDestroyedOnAudioThread;
    else
        ++windowsDestroyedElsewhere;
}

// The owner's side: a 25 ms timer that collects retired windows while any wait, and an audio
// thread that runs the amplifier on 64-sample pieces as fast as it can.
class AmpWindowConcurrency : public ::testing::Test, private juce::Timer
{
protected:
    void SetUp() override
    {
        AmpModelWindow::setDestructionObserver (countWindowDestruction);
        windowsDestroyedOnAudioThread = 0;
        windowsDestroyedElsewhere = 0;
        shelf.putEveryProfile();
        ASSERT_TRUE (windows.prepare (48000.0, pieceLength, 1, false));
        runner.prepare (48000.0, pieceLength);
        built.push_back (windows.getPublishedWindow());
    }

    void TearDown() override
    {
        stopAudio();
        stopTimer();
        windows.release();
        AmpModelWindow::setDestructionObserver (nullptr);
    }

    void startAudio()
    {
        audio = std::thread (
            [this]
            {
                isAudioThread = true;
                juce::AudioBuffer<float> piece (1, pieceLength);
                int counter = 0;
                while (!stopRequested)
                {
                    for (int i = 0; i < pieceLength; ++i)
                        piece.setSample (0, i, 0.2f * std::sin (0.03f * static_cast<float> (counter++)));
                    windows.updateAmpModelWindow (false, false);
                    runner.processAmpSection (piece, pieceLength, 1, false);
                    ++piecesProcessed;
                }
                isAudioThread = false;
            });
    }

    void stopAudio()
    {
        stopRequested = true;
        if (audio.joinable())
            audio.join();
    }

    // Waits, keeping the message loop running, until the audio thread has processed this many
    // more pieces; false on timing out.
    bool waitForPieces (int count, int timeoutMs = 10000)
    {
        const int target = piecesProcessed + count;
        const auto deadline = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (timeoutMs);
        while (piecesProcessed < target)
        {
            if (juce::Time::getMillisecondCounter() > deadline)
                return false;
            runMessageLoopFor (1);
        }
        return true;
    }

    void publish (int centre)
    {
        auto window = windows.buildAmpModelWindow (centre, false, windows.getPublishedWindow());
        ASSERT_NE (window, nullptr);
        built.push_back (window);
        windows.publishAmpModelWindow (std::move (window));
    }

    static constexpr int pieceLength = 64;

    amptest::ModelShelf shelf;
    juce::CriticalSection retireLock;
    AmpWindowManager windows { retireLock, [this] { startTimer (25); }, shelf.opener() };
    AmpRunner runner { windows };
    std::vector<std::weak_ptr<AmpModelWindow>> built;

    std::thread audio;
    std::atomic<bool> stopRequested { false };
    std::atomic<int> piecesProcessed { 0 };

private:
    void timerCallback() override
    {
        windows.collectRetiredModels();
        if (!windows.hasRetiredWindows())
            stopTimer();
    }
};

TEST_F (AmpWindowConcurrency, TheAudioThreadNeitherFreesAWindowNorWaitsForTheRetireLock)
{
    startAudio();
    for (int step = 0; step < 24; ++step)
    {
        publish (1 + step % 9);
        ASSERT_TRUE (waitForPieces (3));
    }

    {
        // While the retire lock is held here, the audio thread still takes new windows and fades.
        const juce::ScopedLock lock (retireLock);
        const int profileBefore = windows.getPublishedWindow()->centreProfile;
        publish (profileBefore == 9 ? 8 : profileBefore + 1);
        EXPECT_TRUE (waitForPieces (200, 2000)) << "the audio thread waited for the retire lock";
    }

    stopAudio();
    runMessageLoopFor (100);
    EXPECT_EQ (windowsDestroyedOnAudioThread, 0);
    EXPECT_GT (windowsDestroyedElsewhere, 10) << "retired windows are freed by the timer";
}

TEST_F (AmpWindowConcurrency, RapidProfileChangesEndOnTheLastProfileAndEveryRetiredWindowIsFreed)
{
    // Requests come in faster than windows load; as the processor's asynchronous update does, each
    // build is for the newest request, and a request already built is not built again.
    shelf.setOpenDelay (2);
    std::atomic<int> requested { 1 };
    std::atomic<bool> requestsDone { false };
    std::thread requester (
        [&]
        {
            for (int profile : { 2, 3, 4, 5, 6, 7, 8, 9, 8, 7, 6, 5, 4, 3, 2, 1, 2 })
            {
                requested = profile;
                std::this_thread::sleep_for (std::chrono::milliseconds (1));
            }
            requestsDone = true;
        });

    startAudio();
    int builds = 0;
    while (!requestsDone || windows.getPublishedWindow()->centreProfile != requested)
    {
        const int target = requested;
        if (windows.getPublishedWindow()->centreProfile != target)
        {
            publish (target);
            ++builds;
        }
        runMessageLoopFor (1);
    }
    requester.join();
    EXPECT_GE (builds, 1);

    // The audio side settles on the last request within a few crossfades.
    ASSERT_TRUE (waitForPieces (300));
    stopAudio();
    EXPECT_EQ (windows.getProfileInUse(), 2);
    EXPECT_EQ (windows.getCurrentWindow()->centreProfile, 2);
    EXPECT_FALSE (windows.isCrossfadePending());

    // The timer frees every window but the published one and the one the audio side holds.
    runMessageLoopFor (150);
    for (const auto& window : built)
    {
        if (const auto alive = window.lock())
        {
            EXPECT_TRUE (alive == windows.getPublishedWindow() || alive == windows.getCurrentWindow())
                << "a window of centre " << alive->centreProfile << " was never freed";
        }
    }
    EXPECT_EQ (windowsDestroyedOnAudioThread, 0);

    windows.release();
    for (const auto& window : built)
        EXPECT_TRUE (window.expired());
}
} // namespace
