/*
 * Drives one whole editor through its rig and reads the outcome of a page change, a bypass click
 * or a tuner click in several places at once: the processor's parameters, its tunerActive flag,
 * the visibility of components and the editor's timer interval. The tests call setPage or a tab's
 * callback directly, so no mouse event takes part. The editor opens on page 1, so a test that
 * wants a slide has to ask for another page first. Once a slide runs, it is moved on by timer
 * ticks or by a time handed to advance.
 */
#include "editor/support/EditorRig.h"
#include "editor/support/EditorTestAccess.h"

#include <gtest/gtest.h>

// The page switch, the tab lamps, the bypass right-clicks and the tuner tab of a whole editor
// (not on the desktop).

namespace
{
using Access = EditorTestAccess;

class EditorPages : public ::testing::Test
{
protected:
    // Reads rig.editor afresh at each call, so it yields the new editor once the last test has
    // replaced the pointer.
    GRIMHALDEAudioProcessorEditor& editor() { return *rig.editor; }
    PageSlideComponent& slide() { return *Access::pageSlide (editor()); }

    EditorRig rig;
};
} // namespace

TEST_F (EditorPages, APageChangeWritesUiPageTurnsTheTunerOffAndSlidesFromItsSide)
{
    struct Step
    {
        int page, dirX, dirY;
    };
    // The direction belongs to the page arrived at: 2 comes from the right, 0 from the left, 1
    // from the top. Each step names a page other than the one shown, because asking for the shown
    // page starts no slide.
    for (const auto& step : { Step { 2, 1, 0 }, Step { 0, -1, 0 }, Step { 1, 0, -1 } })
    {
        // Switched on again in each step, since the step before turned it off and the check below
        // would otherwise prove nothing.
        rig.processor->tunerActive.store (true);
        Access::setPage (editor(), step.page);

        EXPECT_EQ (Access::currentPage (editor()), step.page);
        EXPECT_EQ (rig.get ("uiPage"), static_cast<float> (step.page));
        EXPECT_FALSE (rig.processor->tunerActive.load());
        EXPECT_FALSE (Access::tunerOverlay (editor()).tuner->isVisible());
        ASSERT_TRUE (slide().isVisible());
        EXPECT_EQ (slide().direction.dirX, step.dirX);
        EXPECT_EQ (slide().direction.dirY, step.dirY);
        EXPECT_FLOAT_EQ (slide().progress, 0.0f);
        EXPECT_TRUE (slide().oldSnapshot.isValid());
        EXPECT_TRUE (slide().newSnapshot.isValid());
        // The timer runs at 16 ms, about 60 ticks a second, while a slide moves, against 33 ms at
        // rest.
        EXPECT_EQ (editor().getTimerInterval(), 16);
        EXPECT_EQ (slide().getBounds(), juce::Rectangle<int> (0, 102, 1024, 690 - 102));
    }
}

TEST_F (EditorPages, TheShownPageTabDoesNothing)
{
    rig.processor->tunerActive.store (true);
    // The flag was stored directly on the processor, so a tick lets the editor pick it up before
    // the page call.
    Access::timerTick (editor());
    Access::setPage (editor(), 1);
    EXPECT_TRUE (rig.processor->tunerActive.load());
    EXPECT_FALSE (slide().isVisible());
    EXPECT_TRUE (Access::tunerOverlay (editor()).tuner->isVisible());

    Access::setPage (editor(), 7);
    EXPECT_EQ (Access::currentPage (editor()), 2) << "a page above 2 is limited";
    Access::setPage (editor(), -3);
    EXPECT_EQ (Access::currentPage (editor()), 0);
}

TEST_F (EditorPages, TheSlideEndsAfter300MsAndTheTimerReturnsTo33)
{
    Access::setPage (editor(), 2);
    const double start = slide().startMs;
    // The limit of 1000 ms ends the loop if the slide never finishes, so the test fails instead of
    // hanging.
    while (slide().isVisible() && juce::Time::getMillisecondCounterHiRes() - start < 1000.0)
    {
        runMessageLoopFor (10);
        Access::timerTick (editor());
    }
    const double took = juce::Time::getMillisecondCounterHiRes() - start;
    EXPECT_FALSE (slide().isVisible());
    EXPECT_GE (took, 300.0);
    EXPECT_TRUE (slide().oldSnapshot.isNull());
    Access::timerTick (editor());
    EXPECT_EQ (editor().getTimerInterval(), 33);

    // It ends at 300 ms, not later (the times are given: a loaded machine ticks late).
    Access::setPage (editor(), 0);
    const double secondStart = slide().startMs;
    // 299 and 300 ms are counted from the slide's own start, so they give the last running and the
    // first finished moment whatever the real clock says.
    EXPECT_TRUE (slide().advance (secondStart + 299.0));
    EXPECT_FALSE (slide().advance (secondStart + 300.0));
    EXPECT_FALSE (slide().isVisible());
}

TEST_F (EditorPages, ASecondChangeCutsTheFirstSlide)
{
    Access::setPage (editor(), 2);
    const double firstStart = slide().startMs;
    // A third of the way through (the time is given: a loaded machine would let it finish).
    ASSERT_TRUE (slide().advance (firstStart + 100.0));
    ASSERT_TRUE (slide().isVisible());
    ASSERT_GT (slide().progress, 0.0f);

    Access::setPage (editor(), 0);
    EXPECT_TRUE (slide().isVisible());
    EXPECT_EQ (slide().direction.dirX, -1);
    EXPECT_FLOAT_EQ (slide().progress, 0.0f);
    // The second slide needs its own start time; with the first one's it would end too early.
    EXPECT_GT (slide().startMs, firstStart);
}

TEST_F (EditorPages, EachPageShowsItsOwnControls)
{
    auto& amp = Access::ampPage (editor());
    // Page 1 comes last because the editor opens on it: the amplifier controls must first go away
    // and then return.
    for (int page : { 0, 2, 1 })
    {
        Access::setPage (editor(), page);
        const bool ampShown = page == 1;
        EXPECT_EQ (amp.ampKnobs[0]->isVisible(), ampShown);
        EXPECT_EQ (amp.cabButtons[0].isVisible(), ampShown);
        EXPECT_EQ (amp.grillGlow->isVisible(), ampShown);
        EXPECT_EQ (amp.cord->isVisible(), ampShown);
        EXPECT_EQ (amp.headLogoButton.isVisible(), ampShown);
        int shownCabinets = 0;
        // Counted instead of looked up by index, so the check holds whichever cabinet is selected.
        for (auto& background : amp.cabBackgrounds)
            shownCabinets += background->isVisible() ? 1 : 0;
        EXPECT_EQ (shownCabinets, ampShown ? 1 : 0) << page;
        EXPECT_TRUE (Access::topStrip (editor()).logoButton.isVisible());
    }
}

TEST_F (EditorPages, RightClicksToggleTheSectionBypasses)
{
    const char* ids[] = { "pedalbypass", "ampbypass", "fxbypass" };
    auto& tabs = Access::pageButtons (editor());
    for (int i = 0; i < 3; ++i)
    {
        ASSERT_LT (rig.get (ids[i]), 0.5f);
        tabs[static_cast<size_t> (i)].onRightClick();
        EXPECT_GT (rig.get (ids[i]), 0.5f) << ids[i];
        EXPECT_EQ (Access::currentPage (editor()), 1) << "the page does not change";
        EXPECT_EQ (tabs[static_cast<size_t> (i)].lastLedState, i == 1 ? 3 : 2);
        // JUCE keeps a component's alpha in 8 bits: 0.35 reads back as 89/255, about 0.349, and
        // needs the tolerance, while 1.0 is exact.
        EXPECT_NEAR (Access::pageTextImages (editor())[static_cast<size_t> (i)].getAlpha(), 0.35f, 0.002f);

        // The second toggle goes through toggleBypass instead of the tab, so both ways in are seen
        // to flip the same parameter.
        Access::toggleBypass (editor(), i);
        EXPECT_LT (rig.get (ids[i]), 0.5f);
        EXPECT_FLOAT_EQ (Access::pageTextImages (editor())[static_cast<size_t> (i)].getAlpha(), 1.0f);
    }
    EXPECT_FALSE (static_cast<bool> (tabs[3].onRightClick)) << "the tuner tab has no right-click action";
    Access::toggleBypass (editor(), 3);
}

TEST_F (EditorPages, TheTunerTabTogglesTheTunerAndLightsWhileItRuns)
{
    auto& tunerTab = Access::pageButtons (editor())[3];
    // Only the callback runs, not the button's own click handling, so the toggle state checked
    // below must come from the editor.
    tunerTab.onClick();
    EXPECT_TRUE (rig.processor->tunerActive.load());
    EXPECT_TRUE (tunerTab.getToggleState());
    EXPECT_TRUE (Access::tunerOverlay (editor()).tuner->isVisible());
    EXPECT_TRUE (Access::tunerOverlay (editor()).tunerDimmer->isVisible());

    tunerTab.onClick();
    EXPECT_FALSE (rig.processor->tunerActive.load());
    EXPECT_FALSE (tunerTab.getToggleState());
    EXPECT_FALSE (Access::tunerOverlay (editor()).tuner->isVisible());
    EXPECT_FALSE (Access::tunerOverlay (editor()).tunerDimmer->isVisible());
}

TEST_F (EditorPages, ANewEditorAlwaysOpensOnTheAmplifierPage)
{
    Access::setPage (editor(), 2);
    rig.closeEditor();
    ASSERT_EQ (rig.get ("uiPage"), 2.0f);

    rig.editor.reset (dynamic_cast<GRIMHALDEAudioProcessorEditor*> (rig.processor->createEditorIfNeeded()));
    ASSERT_NE (rig.editor, nullptr);
    EXPECT_EQ (Access::currentPage (editor()), 1);
    // Opening neither follows nor overwrites the stored page: the editor shows 1 while the
    // parameter still holds 2.
    EXPECT_EQ (rig.get ("uiPage"), 2.0f);
    EXPECT_TRUE (Access::pageButtons (editor())[1].getToggleState());
    EXPECT_FALSE (Access::pageButtons (editor())[2].getToggleState());
}
