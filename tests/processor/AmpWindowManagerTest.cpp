/*
 * Runs the building side and the audio side of AmpWindowManager on one thread, so the order of
 * calls is exact in each test. A window of three neighbouring profiles is built, then installed or
 * published, and the audio side's update step takes it at once, fades to it or leaves it waiting.
 * Replaced windows stay in a retire list until a collecting call finds no other holder. Models
 * come from a shelf that counts file openings, which shows what was shared and what was loaded.
 * The last test uses the embedded profiles instead and is skipped when they are absent.
 */
#include "processor/AmpWindowManager.h"
#include "processor/AmpTestModels.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace
{
using amptest::CapturingLogger;
using amptest::ModelShelf;

// The window always spans three profiles, so at the ends it stops sliding and the centre moves off
// the middle slot: centre 9 keeps 7, 8, 9 with the centre in the third slot. A centre out of range
// is clamped first, so 12 gives the same window as 9, and -4 the same as 1.
TEST (AmpModelWindowSlots, HoldTheCentreAndItsNeighboursWithinOneToNine)
{
    const std::vector<std::pair<int, std::array<int, 4>>> cases {
        // centre asked for -> centre kept, first, second, third slot profile
        { 1, { 1, 1, 2, 3 } }, { 2, { 2, 1, 2, 3 } }, { 5, { 5, 4, 5, 6 } },  { 8, { 8, 7, 8, 9 } },
        { 9, { 9, 7, 8, 9 } }, { 0, { 1, 1, 2, 3 } }, { -4, { 1, 1, 2, 3 } }, { 12, { 9, 7, 8, 9 } },
    };
    for (const auto& [centre, expected] : cases)
    {
        const AmpModelWindow window (centre);
        EXPECT_EQ (window.centreProfile, expected[0]) << centre;
        for (size_t slot = 0; slot < 3; ++slot)
            EXPECT_EQ (window.slots[slot].profile, expected[slot + 1]) << centre << ", slot " << slot;
        // Zero marks a window that was never installed or published; the first one installed
        // becomes generation 1.
        EXPECT_EQ (window.generation, 0u);
    }
}

class AmpWindowBuilding : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Every profile needs a file before a build, and reset gives the sample rate and block
        // size by which the models' buffers are sized.
        shelf.putEveryProfile();
        windows.reset (44100.0, 512);
    }

    // Only builds: the result is neither published nor current until a test hands it on. With no
    // previous window there is nothing to share, so every model is loaded from the shelf.
    std::shared_ptr<AmpModelWindow>
    build (int centre, bool stereo, const std::shared_ptr<AmpModelWindow>& previous = {})
    {
        return windows.buildAmpModelWindow (centre, stereo, previous);
    }

    // The reference points into the window, so it is good only while something holds that window.
    const AmpModelSlot& slotOf (const std::shared_ptr<AmpModelWindow>& window, int profile)
    {
        const auto* slot = window->findSlot (profile);
        EXPECT_NE (slot, nullptr) << "profile " << profile;
        return *slot;
    }

    // The order of these members matters: the manager takes the lock, the callback and the shelf's
    // opener when it is constructed, so it is declared last and is destroyed before them.
    ModelShelf shelf;
    juce::CriticalSection retireLock;
    // Goes up once for each publication that replaces a window; installing the first window leaves
    // it at zero.
    int retirements = 0;
    AmpWindowManager windows { retireLock, [this] { ++retirements; }, shelf.opener() };
};

TEST_F (AmpWindowBuilding, AWindowWithoutPreviousLoadsEachOfItsProfilesOnce)
{
    for (const bool stereo : { false, true })
    {
        shelf.clearCounts();
        const auto window = build (5, stereo);
        ASSERT_NE (window, nullptr);
        for (int profile : { 4, 5, 6 })
        {
            EXPECT_EQ (shelf.opened (juce::String::formatted ("amp%02d.nam", profile)), 1) << profile;
            const auto& slot = slotOf (window, profile);
            EXPECT_NE (slot.left, nullptr);
            EXPECT_EQ (slot.right != nullptr, stereo);
            // Two channels must never share one model instance, since a model carries the history
            // of the signal it has processed.
            EXPECT_NE (slot.left, slot.right);
            // 512 * 48000 / 44100 is 557.28, which must be rounded up: a buffer of 557 would be
            // too short for the converted block.
            EXPECT_EQ (slot.left->GetMaxBufferSize(), 558) << "one 512-sample block at 44.1 kHz, as 48 kHz samples";
        }
        // The total stays at three for stereo too: one opening of a file serves both the left and
        // the right instance.
        EXPECT_EQ (shelf.openedInTotal(), 3);
    }
}

// Going from centre 5 to 6 turns profiles 4, 5, 6 into 5, 6, 7. Profile 5 is shared, 7 is new, and
// 6 is loaded again although the previous window has it, which makes two openings.
TEST_F (AmpWindowBuilding, MovingTheCentreSharesTheNeighboursAndLoadsTheNewCentreAfresh)
{
    const auto previous = build (5, false);
    shelf.clearCounts();

    const auto next = build (6, false, previous);
    ASSERT_NE (next, nullptr);
    EXPECT_EQ (slotOf (next, 5).left, slotOf (previous, 5).left);
    EXPECT_NE (slotOf (next, 6).left, slotOf (previous, 6).left)
        << "a model already heard as a neighbour is not the new centre";
    EXPECT_EQ (shelf.opened ("amp06.nam"), 1);
    EXPECT_EQ (shelf.opened ("amp07.nam"), 1);
    EXPECT_EQ (shelf.openedInTotal(), 2);

    shelf.clearCounts();
    // Centres 8 and 9 both give the profiles 7, 8, 9, so the change of centre alone causes the
    // second load of profile 9.
    build (9, false, build (8, false, next));
    EXPECT_EQ (shelf.opened ("amp09.nam"), 2) << "loaded as a neighbour of 8, then afresh as the centre";
}

// With an unchanged centre even the centre model is shared, unlike after a move. The left
// instances must be the same ones, because the audio side relies on that to take the new window
// without a crossfade.
TEST_F (AmpWindowBuilding, TheSameCentreForStereoSharesEveryLeftModelAndLoadsOnlyTheRightOnes)
{
    const auto mono = build (5, false);
    shelf.clearCounts();

    const auto stereo = build (5, true, mono);
    ASSERT_NE (stereo, nullptr);
    for (int profile : { 4, 5, 6 })
    {
        EXPECT_EQ (slotOf (stereo, profile).left, slotOf (mono, profile).left) << profile;
        EXPECT_NE (slotOf (stereo, profile).right, nullptr) << profile;
    }
    EXPECT_EQ (shelf.openedInTotal(), 3);

    shelf.clearCounts();
    const auto monoAgain = build (5, false, stereo);
    EXPECT_EQ (shelf.openedInTotal(), 0);
    EXPECT_TRUE (monoAgain->everySlotHasRight()) << "building for mono removes no right-channel model";
}

struct WindowFailure
{
    // Serves as the suffix of the test's name, so it must be unique and hold only letters, digits
    // or underscores.
    const char* what;
    bool fileMissing;      // else the file is not a model
    bool rebuildForStereo; // the mono window is rebuilt for stereo, so only right models load
};

class AmpWindowBuildFailure : public AmpWindowBuilding, public ::testing::WithParamInterface<WindowFailure>
{
};

// A failed build gives a null window, and publishing null must change nothing: same published
// window, same generation, no retirement and nothing for the audio side to fade to.
TEST_P (AmpWindowBuildFailure, LogsTheFileAndLeavesThePublishedWindowInPlace)
{
    const auto& failure = GetParam();
    // The first window is built while the file is still good, so the window in use does not depend
    // on the damage done below.
    windows.installFirstWindow (build (5, false));
    const auto inUse = windows.getPublishedWindow();

    // Profile 4 is the new centre of a window moving down, and the first slot to need a right model.
    if (failure.fileMissing)
        shelf.remove ("amp04.nam");
    else
        shelf.put ("amp04.nam", "{ this is not a model }");

    // Created only after the good build, so its lines can come from the failing build alone.
    CapturingLogger logger;
    auto built = failure.rebuildForStereo ? build (5, true, inUse) : build (4, false, inUse);
    EXPECT_EQ (built, nullptr);
    windows.publishAmpModelWindow (std::move (built));

    // Fatal on purpose, as the next check indexes the last line.
    ASSERT_FALSE (logger.lines.isEmpty());
    EXPECT_EQ (logger.lines[logger.lines.size() - 1], "GRIMHALDE amp window load failed for amp04.nam");
    if (failure.fileMissing)
    {
        EXPECT_EQ (logger.lines.size(), 1) << logger.lines.joinIntoString ("\n");
    }
    else
    {
        // A broken file gives two lines, first the loader's with its reason and then the window's.
        // A missing file never reaches the parsing, so it gives just the second.
        ASSERT_EQ (logger.lines.size(), 2) << logger.lines.joinIntoString ("\n");
        EXPECT_TRUE (logger.lines[0].startsWith ("GRIMHALDE NAM load failed for amp04.nam: ")) << logger.lines[0];
    }

    EXPECT_EQ (windows.getPublishedWindow(), inUse);
    EXPECT_EQ (windows.getPublishedWindow()->generation, 1u);
    EXPECT_EQ (retirements, 0);
    windows.updateAmpModelWindow (false, false);
    EXPECT_EQ (windows.getCurrentWindow(), inUse);
    EXPECT_FALSE (windows.isCrossfadePending());
}

INSTANTIATE_TEST_SUITE_P (Failures,
                          AmpWindowBuildFailure,
                          ::testing::Values (WindowFailure { "MissingCentre", true, false },
                                             WindowFailure { "BrokenCentre", false, false },
                                             WindowFailure { "MissingRightModel", true, true },
                                             WindowFailure { "BrokenRightModel", false, true }),
                          [] (const auto& paramInfo) { return std::string (paramInfo.param.what); });

// Preparation sets the published and the current window together, so no update step is needed
// before audio starts. A later preparation replaces both and empties the retire list.
TEST_F (AmpWindowBuilding, PreparationMakesTheFirstWindowCurrentAsGenerationOne)
{
    ASSERT_TRUE (windows.prepare (48000.0, 256, 3, false));
    EXPECT_EQ (windows.getPublishedWindow(), windows.getCurrentWindow());
    EXPECT_EQ (windows.getCurrentWindow()->generation, 1u);
    EXPECT_EQ (windows.getCurrentWindow()->centreProfile, 3);
    EXPECT_EQ (windows.getProfileInUse(), 3);
    // At 48 kHz the session already runs at the models' rate, so the block size of 256 is used
    // unconverted.
    EXPECT_EQ (slotOf (windows.getCurrentWindow(), 3).left->GetMaxBufferSize(), 256);
    EXPECT_FALSE (windows.hasRetiredWindows());

    // No update runs in this loop, so the audio side stays on generation 1 while the published
    // window is replaced three times. The centre is the same each time, yet each publication
    // counts.
    for (std::uint64_t expected : { 2u, 3u, 4u })
    {
        windows.publishAmpModelWindow (build (4, false, windows.getPublishedWindow()));
        EXPECT_EQ (windows.getPublishedWindow()->generation, expected);
    }
    EXPECT_EQ (retirements, 3);

    ASSERT_TRUE (windows.prepare (48000.0, 256, 7, false));
    EXPECT_EQ (windows.getPublishedWindow()->generation, 1u) << "the count starts again at each preparation";
    EXPECT_FALSE (windows.hasRetiredWindows());

    // Unlike a failed build, a failed preparation leaves no window at all; the one from the
    // previous preparation is not kept.
    shelf.remove ("amp07.nam");
    EXPECT_FALSE (windows.prepare (48000.0, 256, 7, false));
    EXPECT_EQ (windows.getPublishedWindow(), nullptr);
    EXPECT_EQ (windows.getCurrentWindow(), nullptr);
}

TEST_F (AmpWindowBuilding, ARetiredWindowIsFreedOnceOnlyTheRetireListHoldsIt)
{
    windows.installFirstWindow (build (5, false));
    // A weak pointer, because a shared one would itself keep the window alive and spoil the check
    // for its release.
    std::weak_ptr<AmpModelWindow> first = windows.getPublishedWindow();
    windows.publishAmpModelWindow (build (6, false, windows.getPublishedWindow()));
    EXPECT_EQ (retirements, 1);

    windows.collectRetiredModels();
    EXPECT_FALSE (first.expired()) << "still the audio side's current window";
    EXPECT_TRUE (windows.hasRetiredWindows());

    // The update starts the fade from 5 to 6, and completing it makes the second window current.
    // Only then does the audio side let go of the first, so the next collection can free it.
    windows.updateAmpModelWindow (false, false);
    windows.completeCrossfade();
    windows.collectRetiredModels();
    EXPECT_TRUE (first.expired());
    EXPECT_FALSE (windows.hasRetiredWindows());
}

// The audio side's choices, piece by piece, between the window in use and the newest published.
using AmpWindowHandOver = AmpWindowBuilding;

// Publishing alone does not touch the audio side. With no current window there is nothing to fade
// from, so the update takes the new one directly.
TEST_F (AmpWindowHandOver, TheFirstPublishedWindowIsTakenAtOnce)
{
    windows.publishAmpModelWindow (build (4, false));
    EXPECT_EQ (windows.getCurrentWindow(), nullptr);

    windows.updateAmpModelWindow (false, false);
    EXPECT_EQ (windows.getCurrentWindow(), windows.getPublishedWindow());
    EXPECT_EQ (windows.getProfileInUse(), 4);
    EXPECT_FALSE (windows.isCrossfadePending());
}

// The listener hears of a profile when it comes into use, not when a fade towards it begins.
// Profile 6 is therefore never reported: its fade is cut short and the audio side goes from 5
// straight to 7.
TEST_F (AmpWindowHandOver, ANewProfileIsFadedToAndTakenAtOnceWhileTheModelsAreBypassed)
{
    std::vector<int> adoptions;
    windows.setAdoptionListener ([&adoptions] (int profile) { adoptions.push_back (profile); });

    windows.installFirstWindow (build (5, false));
    const auto five = windows.getCurrentWindow();
    windows.publishAmpModelWindow (build (6, false, five));
    windows.updateAmpModelWindow (false, false);
    EXPECT_TRUE (windows.isCrossfadePending());
    EXPECT_EQ (windows.getIncomingWindow(), windows.getPublishedWindow());
    EXPECT_EQ (windows.getCurrentWindow(), five);
    EXPECT_EQ (windows.getProfileInUse(), 5);
    EXPECT_TRUE (adoptions.empty());

    // A position in mid-fade, so that the reset to zero below shows something.
    windows.setCrossfadePosition (300);
    windows.publishAmpModelWindow (build (7, false, windows.getPublishedWindow()));
    windows.updateAmpModelWindow (true, false);
    EXPECT_EQ (windows.getCurrentWindow(), windows.getPublishedWindow());
    EXPECT_EQ (windows.getProfileInUse(), 7);
    EXPECT_FALSE (windows.isCrossfadePending());
    EXPECT_EQ (windows.getIncomingWindow(), nullptr);
    EXPECT_EQ (windows.getCrossfadePosition(), 0);
    EXPECT_EQ (adoptions, std::vector<int> { 7 });
}

// The fade runs backwards from where it stands, at 200, instead of starting again, so the mix does
// not jump.
TEST_F (AmpWindowHandOver, AWindowBackOnTheProfileInUseTurnsTheCrossfadeRound)
{
    windows.installFirstWindow (build (5, false));
    const auto five = windows.getCurrentWindow();
    windows.publishAmpModelWindow (build (6, false, five));
    windows.updateAmpModelWindow (false, false);
    windows.setCrossfadePosition (200);

    windows.publishAmpModelWindow (build (5, false, windows.getPublishedWindow()));
    windows.updateAmpModelWindow (false, false);
    EXPECT_EQ (windows.getCrossfadeStep(), -1);
    EXPECT_EQ (windows.getCrossfadePosition(), 200);

    // Stands for the backward fade reaching its start. The repeated updates check that the
    // published window, of the same profile but with another centre instance, does not start a new
    // fade.
    windows.abandonCrossfade();
    for (int piece = 0; piece < 3; ++piece)
        windows.updateAmpModelWindow (false, false);
    EXPECT_EQ (windows.getCurrentWindow(), five)
        << "the newer window's centre model is another instance; the one in use goes on";
    EXPECT_FALSE (windows.isCrossfadePending());
}

// A fade has two ends, so a third profile cannot join it: 7 waits while 5 fades to 6. Completing
// the fade does not pick it up either; the next update does.
TEST_F (AmpWindowHandOver, AWindowForAProfileFurtherOnWaitsUntilTheCrossfadeEnds)
{
    windows.installFirstWindow (build (5, false));
    windows.publishAmpModelWindow (build (6, false, windows.getPublishedWindow()));
    windows.updateAmpModelWindow (false, false);
    const auto six = windows.getIncomingWindow();

    windows.publishAmpModelWindow (build (7, false, windows.getPublishedWindow()));
    windows.updateAmpModelWindow (false, false);
    EXPECT_EQ (windows.getIncomingWindow(), six);
    EXPECT_EQ (windows.getCrossfadeStep(), 1);

    windows.completeCrossfade();
    EXPECT_EQ (windows.getCurrentWindow(), six);
    EXPECT_EQ (windows.getProfileInUse(), 6);
    windows.updateAmpModelWindow (false, false);
    EXPECT_EQ (windows.getIncomingWindow(), windows.getPublishedWindow());
    EXPECT_EQ (windows.getIncomingWindow()->centreProfile, 7);
}

// The rebuild shares its left instances with the window in use, so what is heard does not change
// and no fade is needed.
TEST_F (AmpWindowHandOver, AddedRightChannelModelsAreTakenWithoutACrossfade)
{
    windows.installFirstWindow (build (5, false));
    windows.publishAmpModelWindow (build (5, true, windows.getPublishedWindow()));

    windows.updateAmpModelWindow (false, true);
    EXPECT_EQ (windows.getCurrentWindow(), windows.getPublishedWindow());
    EXPECT_TRUE (windows.getCurrentWindow()->everySlotHasRight());
    EXPECT_FALSE (windows.isCrossfadePending());
}

TEST_F (AmpWindowHandOver, AStereoRebuildOfTheIncomingWindowReplacesItMidCrossfade)
{
    windows.installFirstWindow (build (5, false));
    windows.publishAmpModelWindow (build (6, false, windows.getPublishedWindow()));
    windows.updateAmpModelWindow (false, false);
    windows.setCrossfadePosition (100);

    windows.publishAmpModelWindow (build (6, true, windows.getPublishedWindow()));
    windows.updateAmpModelWindow (false, false);
    EXPECT_EQ (windows.getIncomingWindow(), windows.getPublishedWindow());
    EXPECT_EQ (windows.getCrossfadePosition(), 100) << "the same models: the crossfade goes on where it was";
}

// The mono window for 6 loads its centre and profile 7 without right models, so it cannot serve
// two channels. The audio side stays on the stereo window for 5 until a complete one is published.
TEST_F (AmpWindowHandOver, OnStereoBusesAMonoWindowWaitsForItsStereoRebuild)
{
    windows.installFirstWindow (build (5, true));
    windows.publishAmpModelWindow (build (6, false, windows.getPublishedWindow()));
    windows.updateAmpModelWindow (false, true);
    EXPECT_FALSE (windows.isCrossfadePending());

    windows.publishAmpModelWindow (build (6, true, windows.getPublishedWindow()));
    windows.updateAmpModelWindow (false, true);
    EXPECT_TRUE (windows.isCrossfadePending());
    EXPECT_TRUE (windows.getIncomingWindow()->everySlotHasRight());
}

// The profile is the same, but the left instances differ from those in use, so switching at once
// could be heard and a fade is needed.
TEST_F (AmpWindowHandOver, OnStereoBusesAStereoWindowOfTheSameProfileReplacesAMonoOneByCrossfade)
{
    windows.installFirstWindow (build (5, false));
    shelf.clearCounts();
    windows.publishAmpModelWindow (build (5, true)); // built without the previous window: new instances
    EXPECT_EQ (shelf.openedInTotal(), 3);

    windows.updateAmpModelWindow (false, false);
    EXPECT_FALSE (windows.isCrossfadePending()) << "mono buses do not need the right models";

    windows.updateAmpModelWindow (false, true);
    EXPECT_TRUE (windows.isCrossfadePending());
}

TEST_F (AmpWindowHandOver, ReleaseForgetsEveryWindow)
{
    windows.installFirstWindow (build (5, false));
    std::vector<std::weak_ptr<AmpModelWindow>> built { windows.getPublishedWindow() };
    // After the loop the manager holds a window in each role: 5 is current, 6 is incoming and 7 is
    // published and waiting. Release has to let go of all three.
    for (int centre : { 6, 7 })
    {
        windows.publishAmpModelWindow (build (centre, false, windows.getPublishedWindow()));
        built.push_back (windows.getPublishedWindow());
        windows.updateAmpModelWindow (false, false);
    }

    windows.release();
    EXPECT_EQ (windows.getPublishedWindow(), nullptr);
    EXPECT_EQ (windows.getCurrentWindow(), nullptr);
    EXPECT_EQ (windows.getIncomingWindow(), nullptr);
    EXPECT_FALSE (windows.hasRetiredWindows());
    for (const auto& window : built)
        EXPECT_TRUE (window.expired());
}
} // namespace

namespace
{
TEST (AmpWindowEmbeddedProfiles, BuildAWindowAroundAnyProfile)
{
    if (embeddedModelResources() ("amp05.nam") == nullptr)
        GTEST_SKIP() << "the amplifier profiles are not embedded yet";

    juce::CriticalSection retireLock;
    // No opener is passed here, so the models come from the manager's default source instead of a
    // shelf.
    AmpWindowManager windows (retireLock, nullptr);
    ASSERT_TRUE (windows.prepare (44100.0, 512, 5, false));
    for (const auto& slot : windows.getCurrentWindow()->slots)
        EXPECT_NE (slot.left, nullptr) << "profile " << slot.profile;
}
} // namespace
