/*
 * Clicks real mouse positions with xdotool, pumps the message loop so that the editor can react,
 * and then reads the editor through EditorTestAccess and the parameters through the rig. Positions
 * are given on the design canvas and converted to screen points, so they hold at any window size.
 * Tests that need sound call prepareProcessor first and then feedSine, which processes blocks and
 * pumps in turn, letting the timers see the signal while it runs.
 */
#include "gui/support/EditorWindowTest.h"

#include <cmath>

// The pages, the tuner and the cab buttons in a real window, driven through the X server.

namespace
{
using Access = EditorTestAccess;

class EditorPagesWindow : public EditorWindowTest
{
protected:
    // The centre of a page tab (PAGEPEDAL, PAGEAMP, PAGEFX, PAGETUNER) on the design canvas.
    static juce::Point<float> tabCentre (int tab)
    {
        // Tabs repeat every 185 pixels, and 74 leads from a tab's left edge to its centre: tab 2
        // is at x = 649 + 370 + 74 = 1093.
        return { 649.0f + 185.0f * static_cast<float> (tab) + 74.0f, 87.0f };
    }

    // Button 1 is the left and 3 the right one. A failed ASSERT only leaves this helper; the
    // calling test goes on.
    void clickTab (int tab, int button = 1)
    {
        const auto centre = tabCentre (tab);
        const auto screen = screenPoint (centre.x, centre.y);
        ASSERT_TRUE (xdotool ({ "mousemove", std::to_string (screen.x), std::to_string (screen.y) }));
        // Lets the editor handle the move before the button goes down.
        pump (60);
        ASSERT_TRUE (xdotool ({ "click", std::to_string (button) }));
        pump (30); // short, so that the slide is caught running
    }

    // Feeds the processor a sine in tuner mode at about the pace of real audio, for a while.
    void feedSine (double frequency, double seconds)
    {
        // Rate and block size must agree with those in prepareProcessor.
        const double rate = 48000.0;
        const int blockSize = 256;
        juce::AudioBuffer<float> block (2, blockSize);
        juce::MidiBuffer midi;
        // A rest shorter than a block is dropped; 0.8 s is exactly 150 blocks.
        const auto blocks = static_cast<int> (seconds * rate / blockSize);
        for (int b = 0; b < blocks; ++b)
        {
            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < blockSize; ++i)
                    block.setSample (channel,
                                     i,
                                     0.3f
                                         * static_cast<float> (std::sin (2.0 * juce::MathConstants<double>::pi
                                                                         * frequency * (phase + i) / rate)));
            // Advanced once both channels are filled, so they carry the same samples and the sine
            // runs on unbroken into the next block.
            phase += blockSize;
            processor().processBlock (block, midi);
            // 256 samples last 5.3 ms at 48 kHz, so timers that read the signal tick at about
            // their usual rate per block.
            pump (5);
        }
    }

    void prepareProcessor()
    {
        processor().setPlayConfigDetails (2, 2, 48000.0, 256);
        processor().prepareToPlay (48000.0, 256);
    }

    // Counts samples, not radians, and lives in the fixture so that a later feedSine call carries
    // on from it.
    double phase = 0.0;
};
} // namespace

TEST_F (EditorPagesWindow, EachTabClickSlidesToItsPage)
{
    openWindow (2000, 1348);
    auto& slide = *Access::pageSlide (editor());

    struct Step
    {
        int tab, dirX, dirY;
        const char* name;
    };
    // The order matters, as each direction belongs to the move from the page before. The editor
    // opens on page 1, so the moves are 1 to 2, 2 to 0 and 0 to 1.
    for (const auto& step :
         { Step { 2, 1, 0, "page2_effects" }, Step { 0, -1, 0, "page0_board" }, Step { 1, 0, -1, "page1_amp" } })
    {
        clickTab (step.tab);
        EXPECT_EQ (Access::currentPage (editor()), step.tab);
        EXPECT_EQ (rig->get ("uiPage"), static_cast<float> (step.tab));
        // Checked before the screenshot and the wait, while the slide still runs.
        EXPECT_TRUE (slide.isVisible()) << step.name << ": the slide runs right after the click";
        EXPECT_EQ (slide.direction.dirX, step.dirX);
        EXPECT_EQ (slide.direction.dirY, step.dirY);
        if (step.tab == 2)
            screenshot ("page_slide_to_effects_running");
        // The slide's 300 ms and its ease are pinned where no display runs; here it must end, on
        // a loaded machine perhaps a few slow frames late.
        EXPECT_TRUE (pumpUntil ([&slide] { return !slide.isVisible(); }, 3000)) << step.name << ": the slide ends";
        pump (100);
        screenshot (step.name);
    }
}

TEST_F (EditorPagesWindow, ARightClickOnATabBypassesItsSection)
{
    openWindow (2000, 1348);
    clickTab (2, 3);
    pump (100);
    EXPECT_GT (rig->get ("fxbypass"), 0.5f);
    // Still the page the editor opened on: the right click must not change the page as well.
    EXPECT_EQ (Access::currentPage (editor()), 1);
    screenshot ("effects_tab_bypassed");
    clickTab (2, 3);
    EXPECT_LT (rig->get ("fxbypass"), 0.5f);
}

TEST_F (EditorPagesWindow, TheTunerShowsSinesOf440And445Hz)
{
    prepareProcessor();
    openWindow (2000, 1348);
    // The fourth tab opens no page but switches on the tuner, which the processor needs before the
    // sine arrives.
    clickTab (3);
    ASSERT_TRUE (processor().tunerActive.load());

    feedSine (440.0, 0.8);
    auto& tuner = *Access::tunerOverlay (editor()).tuner;
    // 1800 pixels wide on the 2000-pixel canvas, with 100 left free on each side.
    EXPECT_EQ (tuner.getBounds(), Access::canvas (editor()).toScreenBounds ({ 100, 520, 1800, 180 }));
    EXPECT_EQ (tuner.getDisplayState().note, 69);
    EXPECT_TRUE (tuner.getDisplayState().inTune);
    screenshot ("tuner_440Hz");

    // Long enough for the smoothed cents to climb from 0 to about 19.6; the note must stay A4.
    feedSine (445.0, 1.2);
    EXPECT_EQ (tuner.getDisplayState().note, 69);
    EXPECT_EQ (tuner.getDisplayState().centsText(), "+20");
    screenshot ("tuner_445Hz");

    clickTab (2);
    EXPECT_FALSE (processor().tunerActive.load()) << "a page change turns the tuner off";
    EXPECT_FALSE (tuner.isVisible());
}

TEST_F (EditorPagesWindow, TheGrillGlowsAndTheMetersMoveWithTheInput)
{
    prepareProcessor();
    openWindow (2000, 1348);
    feedSine (110.0, 0.8);
    // Nothing is pumped after the last block's 5 ms, so the values belong to the signal and not to
    // a silence after it.
    EXPECT_GT (Access::grillGlow (editor()).grillGlowLevel, 0.3f);
    EXPECT_GT (Access::ampPage (editor()).grillGlow->getGlowAlpha(), 0.3f);
    EXPECT_GT (Access::topStrip (editor()).meterComponents[0]->frameIndex, 3);
    screenshot ("page1_amp_with_input");
}

TEST_F (EditorPagesWindow, TheImpulseResponseDialogOutlivesNoEditor)
{
    openWindow (1024, 690);
    // Taken with the editor already open and compared again after it has closed, which works
    // because the editor itself is not a TopLevelWindow.
    const int windowsBefore = juce::TopLevelWindow::getNumTopLevelWindows();
    clickAt (screenCentre (Access::ampPage (editor()).cabButtons[3]));
    pump (300);
    EXPECT_TRUE (Access::impulseResponseFiles (editor()).isDialogOpen());
    EXPECT_GT (juce::TopLevelWindow::getNumTopLevelWindows(), windowsBefore) << "the dialog is open";

    const float choiceBefore = rig->get ("irChoice");
    // After closeEditor the editor is gone, so the checks below use only the window count and the
    // rig.
    editor().removeFromDesktop();
    rig->closeEditor();
    pump (300);
    EXPECT_EQ (juce::TopLevelWindow::getNumTopLevelWindows(), windowsBefore) << "the dialog closed with the editor";
    // A dialog closed without a choice must leave the parameter as it was.
    EXPECT_EQ (rig->get ("irChoice"), choiceBefore);
}
