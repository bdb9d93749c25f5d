/*
 * Drives the editor's timer callback by hand and checks what one or more ticks do to the displays.
 * Tests change parameters or processor fields as an outside source would, call tick(), and read
 * the widgets through EditorTestAccess. The tuner tests also depend on time: one waits in real
 * time, another passes chosen times to the overlay's update. The stacking order of tuner, dimmer
 * and information overlay is checked through child indices, where a higher index is further in
 * front.
 */
#include "editor/support/EditorRig.h"
#include "editor/support/EditorTestAccess.h"
#include "editor/tuner/TunerSlide.h"

#include <gtest/gtest.h>

#include <limits>

// The editor timer catching up with changes made outside the editor, and its displays.

namespace
{
using Access = EditorTestAccess;

class EditorTimer : public ::testing::Test
{
protected:
    // Looked up through the rig on every call, because a test may replace the editor; a reference
    // from before that would dangle.
    GRIMHALDEAudioProcessorEditor& editor() { return *rig.editor; }
    // Runs the callback synchronously, so its effects can be checked at once without waiting for
    // the real timer.
    void tick() { Access::timerTick (editor()); }

    EditorRig rig;
};
} // namespace

TEST_F (EditorTimer, FollowsOutsideChangesWithinOneTick)
{
    auto& amp = Access::ampPage (editor());
    auto& top = Access::topStrip (editor());
    auto& tabs = Access::pageButtons (editor());

    rig.set ("ampProfile", 7.0f);
    // The parameter says "on" while the switch shows "bypassed", so 0 has to turn the switch on
    // and dim the knob.
    rig.set ("transposeon", 0.0f);
    rig.set ("irChoice", 2.6f);
    rig.set ("irenable", 1.0f);
    rig.set ("gatebypass", 1.0f);
    rig.set ("ampbypass", 1.0f);
    rig.processor->tunerActive.store (true);
    rig.processor->midiBindings.bindingsChanged = true;
    tick();

    EXPECT_EQ (amp.ampProfileLeds->frameIndex, 6);
    EXPECT_TRUE (top.transposeBypassSwitch.getToggleState());
    // A component stores its opacity in steps of 1/255, so 0.35 can come back up to about 0.00196
    // off.
    EXPECT_NEAR (top.transposeKnob->getAlpha(), 0.35f, 0.002f);
    EXPECT_TRUE (amp.cabButtons[2].getToggleState()) << "2.6 rounds to CAB C";
    EXPECT_FALSE (amp.cabButtons[1].getToggleState());
    EXPECT_TRUE (amp.cabBackgrounds[2]->isVisible());
    EXPECT_TRUE (top.gateBypassSwitch.getToggleState());
    EXPECT_NEAR (top.gateKnob->getAlpha(), 0.35f, 0.002f);
    EXPECT_EQ (tabs[1].lastLedState, 3) << "the shown page's tab lit and dimmed by its bypass";
    EXPECT_TRUE (tabs[3].getToggleState());
    EXPECT_TRUE (Access::tunerOverlay (editor()).tuner->isVisible());
    // The tick consumes the flag; left set, it would report the same change again on the next one.
    EXPECT_FALSE (rig.processor->midiBindings.bindingsChanged.load());

    rig.set ("irenable", 0.0f);
    rig.set ("ampProfile", 1.0f);
    rig.processor->tunerActive.store (false);
    tick();
    // With irenable off the stored choice of 2.6 no longer counts. This state uses button 4 but
    // background 3, so the two arrays cannot share one index here, unlike for CAB C.
    EXPECT_TRUE (amp.cabButtons[4].getToggleState());
    EXPECT_TRUE (amp.cabBackgrounds[3]->isVisible());
    EXPECT_EQ (amp.ampProfileLeds->frameIndex, 0);
    EXPECT_FALSE (Access::tunerOverlay (editor()).tuner->isVisible()) << "no slide-out";
    EXPECT_FALSE (Access::tunerOverlay (editor()).tunerDimmer->isVisible());
}

TEST_F (EditorTimer, MetersLimitBrokenLevels)
{
    auto& meters = Access::topStrip (editor()).meterComponents;
    auto& processor = *rig.processor;
    const float nan = std::numeric_limits<float>::quiet_NaN();

    // The meters are ordered input left, input right, output left, output right. Values above 1
    // stop at the last of 12 frames, while negative values and NaN give frame 0.
    processor.inputMeterLeft = 1.5f;
    processor.inputMeterRight = nan;
    processor.outputMeterLeft = -0.2f;
    processor.outputMeterRight = 1.5f;
    tick();
    EXPECT_EQ (meters[0]->frameIndex, 11);
    EXPECT_EQ (meters[1]->frameIndex, 0);
    EXPECT_EQ (meters[2]->frameIndex, 0);
    EXPECT_EQ (meters[3]->frameIndex, 11);

    processor.outputMeterLeft = nan;
    processor.outputMeterRight = 0.5f;
    // The second tick starts from a full right output meter, so it also shows the frame coming
    // down: 0.5 x 11 = 5.5 rounds to 6.
    tick();
    EXPECT_EQ (meters[2]->frameIndex, 0);
    EXPECT_EQ (meters[3]->frameIndex, 6);
}

TEST_F (EditorTimer, TheGrillGlowFollowsTheInputAndFadesToExactlyZero)
{
    auto& glow = *Access::ampPage (editor()).grillGlow;
    rig.processor->inputMeterLeft = 0.2f;
    rig.processor->inputMeterRight = 0.8f;
    rig.processor->outputMeterLeft = 0.0f;
    // Each tick covers a fifth of the remaining distance, so after 80 ticks about 0.8^80, or 2e-8,
    // of it is left, far inside the tolerance.
    for (int i = 0; i < 80; ++i)
        tick();
    EXPECT_NEAR (Access::grillGlow (editor()).grillGlowLevel, std::pow (0.8f, 0.6f), 1e-4f);
    EXPECT_NEAR (glow.getGlowAlpha(), std::pow (0.8f, 0.6f), 0.003f);

    rig.processor->inputMeterLeft = 0.0f;
    rig.processor->inputMeterRight = 0.0f;
    rig.processor->outputMeterLeft = 1.0f; // the glow follows the input, not the output
    int ticks = 0;
    // The test for exactly zero can end only because the level is cut off near silence; the limit
    // of 200 ticks keeps a failure from looping for long.
    while (Access::grillGlow (editor()).grillGlowLevel != 0.0f && ticks < 200)
    {
        tick();
        ++ticks;
    }
    EXPECT_EQ (Access::grillGlow (editor()).grillGlowLevel, 0.0f);
    EXPECT_EQ (glow.getGlowAlpha(), 0.0f);
}

TEST_F (EditorTimer, TheTunerSlidesInOver280MsAndSitsOnTopOfThePages)
{
    auto& overlay = Access::tunerOverlay (editor());
    Access::toggleTuner (editor());
    const auto& canvas = Access::canvas (editor());
    // The slide begins at design y -180, one tuner height above the canvas, so the tuner starts
    // just out of sight.
    EXPECT_EQ (overlay.tuner->getY(), canvas.toPixels (-180.0f) + canvas.offsetY);
    EXPECT_TRUE (overlay.tunerSlideRunning);
    EXPECT_EQ (editor().getTimerInterval(), 16);

    const double start = overlay.tunerSlideStartMs;
    // The loop both serves messages and ticks by hand, and gives up after a second if the slide
    // does not finish.
    while (overlay.tunerSlideRunning && juce::Time::getMillisecondCounterHiRes() - start < 1000.0)
    {
        runMessageLoopFor (10);
        tick();
    }
    EXPECT_GE (juce::Time::getMillisecondCounterHiRes() - start, 280.0);
    EXPECT_EQ (overlay.tuner->getBounds(), canvas.toScreenBounds ({ 100, 520, 1800, 180 }));
    // The slower interval of 33 ms is checked one tick after the slide has ended, not in the tick
    // that ends it.
    tick();
    EXPECT_EQ (editor().getTimerInterval(), 33);

    const int tunerIndex = editor().getIndexOfChildComponent (overlay.tuner.get());
    // The dimmer has to sit directly below the tuner: any lower, and a page between them would
    // escape the dimming.
    EXPECT_EQ (editor().getIndexOfChildComponent (overlay.tunerDimmer.get()), tunerIndex - 1);
    for (int i = tunerIndex + 1; i < editor().getNumChildComponents(); ++i)
        EXPECT_TRUE (editor().getChildComponent (i)->isAlwaysOnTop()) << "child " << i << " above the tuner";
}

TEST_F (EditorTimer, AnEditorOpenedInTunerModeSlidesTheTunerIn)
{
    // The old editor goes first, and tunerActive is set before the new one is made, so the slide
    // can only come from the state found at creation.
    rig.closeEditor();
    rig.processor->tunerActive.store (true);
    // openedMs and readyMs bracket the creation, so a slide start between them must have been set
    // during it.
    const double openedMs = juce::Time::getMillisecondCounterHiRes();
    rig.editor.reset (dynamic_cast<GRIMHALDEAudioProcessorEditor*> (rig.processor->createEditorIfNeeded()));
    const double readyMs = juce::Time::getMillisecondCounterHiRes();

    auto& overlay = Access::tunerOverlay (editor());
    EXPECT_TRUE (overlay.tuner->isVisible());
    EXPECT_GE (overlay.tunerSlideStartMs, openedMs) << "the slide starts while the editor is made";
    EXPECT_LE (overlay.tunerSlideStartMs, readyMs);
    const auto& canvas = Access::canvas (editor());
    const auto resting = canvas.toScreenBounds ({ 100, 520, 1800, 180 });
    // Where the slide stood when the editor was ready. The quartic ease brings the tuner within a
    // pixel of its rest well before 280 ms, so a loaded machine may already show it resting.
    const auto readyBounds = canvas.toScreenBounds ({ TunerSlide::designX,
                                                      TunerSlide::designYAfter (readyMs - overlay.tunerSlideStartMs),
                                                      TunerSlide::designWidth,
                                                      TunerSlide::designHeight });
    if (readyBounds.getY() < resting.getY())
    {
        EXPECT_TRUE (overlay.tunerSlideRunning);
        EXPECT_LT (overlay.tuner->getY(), resting.getY()) << "still on its way down";
    }

    // The slide from that start, at its start and at its end (the times are given, not waited for).
    const auto& context = Access::context (editor());
    // Going back to the start time also resets the bounds, because the position is computed from
    // the elapsed time and not from the previous position.
    overlay.update (context, overlay.tunerSlideStartMs);
    EXPECT_EQ (overlay.tuner->getBounds(), canvas.toScreenBounds ({ 100, -180, 1800, 180 }));
    EXPECT_TRUE (overlay.tunerSlideRunning);
    overlay.update (context, overlay.tunerSlideStartMs + 280.0);
    EXPECT_EQ (overlay.tuner->getBounds(), resting);
    EXPECT_FALSE (overlay.tunerSlideRunning);
}

TEST_F (EditorTimer, AnInformationOverlayStaysAboveTheTuner)
{
    // ASSERT_NE needs a function returning void and leaves only this lambda, so a missing overlay
    // ends this check but not the test.
    const auto expectOverlayAboveTuner = [this] (const char* when)
    {
        auto& overlay = Access::tunerOverlay (editor());
        auto* info = InfoOverlay::findWithin (editor());
        ASSERT_NE (info, nullptr) << when;
        const int tunerIndex = editor().getIndexOfChildComponent (overlay.tuner.get());
        EXPECT_GT (editor().getIndexOfChildComponent (info), tunerIndex) << when;
        EXPECT_EQ (editor().getIndexOfChildComponent (overlay.tunerDimmer.get()), tunerIndex - 1) << when;
    };

    // Opened while the tuner is shown.
    Access::toggleTuner (editor());
    tick();
    Access::openInfoOverlay (editor());
    // Several ticks, because the order has to survive repeated updates and not just the moment of
    // opening.
    for (int i = 0; i < 3; ++i)
        tick();
    expectOverlayAboveTuner ("opened over the tuner");

    // The tuner turned on while the overlay is open.
    Access::toggleTuner (editor());
    tick();
    Access::toggleTuner (editor());
    for (int i = 0; i < 3; ++i)
        tick();
    expectOverlayAboveTuner ("tuner turned on under it");
}
