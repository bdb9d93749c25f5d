/*
 * Runs a complete editor from EditorRig and reaches its inner controls through EditorTestAccess.
 * Clicks are made by calling a button's onClick, and their effect on parameters, buttons and
 * picture is expected at once. Changes made past the buttons are followed by a timerTick before
 * the controls are read.
 */
#include "editor/support/EditorRig.h"
#include "editor/support/EditorTestAccess.h"

#include <gtest/gtest.h>

// The five cab buttons of a whole editor: what a click writes and what the buttons, the cabinet
// picture and the gate switch show.

namespace
{
using Access = EditorTestAccess;

class EditorCabButtons : public ::testing::Test
{
protected:
    AmpPageControls& amp() { return Access::ampPage (*rig.editor); }

    // Returns -1 when no button is lit. The loop runs to the end instead of stopping at the first
    // hit, so a second lit button is reported.
    int litButton()
    {
        int lit = -1;
        for (int i = 0; i < 5; ++i)
            if (amp().cabButtons[static_cast<size_t> (i)].getToggleState())
            {
                EXPECT_EQ (lit, -1) << "two buttons lit";
                lit = i;
            }
        return lit;
    }

    // Works like litButton. isVisible reads the picture's own flag and not that of its parents, so
    // a hidden page alone would not give -1.
    int shownPicture()
    {
        int shown = -1;
        for (int i = 0; i < 4; ++i)
            if (amp().cabBackgrounds[static_cast<size_t> (i)]->isVisible())
            {
                EXPECT_EQ (shown, -1) << "two pictures shown";
                shown = i;
            }
        return shown;
    }

    EditorRig rig;
};
} // namespace

TEST_F (EditorCabButtons, ChoiceAndOffButtons)
{
    amp().cabButtons[1].onClick();
    EXPECT_EQ (rig.get ("irChoice"), 2.0f);
    EXPECT_EQ (rig.get ("irenable"), 1.0f);
    EXPECT_EQ (litButton(), 1);
    EXPECT_EQ (shownPicture(), 1);

    // Button 4 is the off button and picture 3 the one without a cabinet. The choice has to stay
    // at 2.
    amp().cabButtons[4].onClick();
    EXPECT_EQ (rig.get ("irenable"), 0.0f);
    EXPECT_EQ (rig.get ("irChoice"), 2.0f) << "CAB OFF keeps the choice";
    EXPECT_EQ (litButton(), 4);
    EXPECT_EQ (shownPicture(), 3);

    amp().cabButtons[1].onClick();
    EXPECT_EQ (litButton(), 1);

    for (int n = 0; n < 3; ++n)
    {
        amp().cabButtons[static_cast<size_t> (n)].onClick();
        // Buttons count from 0 and choices from 1, so button 0 writes choice 1.
        EXPECT_EQ (rig.get ("irChoice"), static_cast<float> (n + 1));
        EXPECT_EQ (litButton(), n);
        EXPECT_EQ (shownPicture(), n);
    }
}

TEST_F (EditorCabButtons, TheUserFileLightsIrAndShowsNoCabinetPicture)
{
    juce::TemporaryFile wavFile (".wav");
    {
        // The block ends the writer's life before the file is loaded, so that its header and data
        // are complete on disk.
        juce::AudioBuffer<float> impulse (1, 512);
        impulse.clear();
        impulse.setSample (0, 0, 0.8f);
        impulse.setSample (0, 7, -0.3f);
        std::unique_ptr<juce::OutputStream> stream = wavFile.getFile().createOutputStream();
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), 48000.0, 1, 24, {}, 0));
        // Checked before the release below, so a failed writer leaves the stream owned and freed
        // here.
        ASSERT_NE (writer, nullptr);
        stream.release();
        writer->writeFromAudioSampleBuffer (impulse, 0, impulse.getNumSamples());
    }

    auto& chooser = Access::impulseResponseFiles (*rig.editor);
    ASSERT_TRUE (chooser.useChosenFile (wavFile.getFile()));
    Access::timerTick (*rig.editor);
    EXPECT_EQ (litButton(), 3);
    EXPECT_EQ (shownPicture(), 3);

    // Moves the choice away first, so that the next click has to bring back choice 4 by itself.
    amp().cabButtons[1].onClick();
    amp().cabButtons[3].onClick(); // a loaded file is selected again at once
    EXPECT_FALSE (chooser.isDialogOpen());
    EXPECT_EQ (rig.get ("irChoice"), 4.0f);
    EXPECT_EQ (litButton(), 3);
}

TEST_F (EditorCabButtons, TheCabinetPictureShowsOnlyOnTheAmplifierPage)
{
    Access::setPage (*rig.editor, 0);
    Access::timerTick (*rig.editor);
    EXPECT_EQ (shownPicture(), -1);
    Access::setPage (*rig.editor, 1);
    // Checked without a tick, so changing the page must update the picture itself. Which picture
    // is left open, as no choice was set here.
    EXPECT_GE (shownPicture(), 0);
}

TEST_F (EditorCabButtons, TheGateSwitchAndKnobShowTheGateBypass)
{
    auto& top = Access::topStrip (*rig.editor);
    rig.set ("gatebypass", 1.0f);
    Access::timerTick (*rig.editor);
    EXPECT_TRUE (top.gateBypassSwitch.getToggleState());
    // JUCE keeps a component's alpha in 8 bits: 0.35 becomes 89 / 255, about 0.349, hence the
    // tolerance. Full alpha is stored exactly.
    EXPECT_NEAR (top.gateKnob->getAlpha(), 0.35f, 0.002f);

    rig.set ("gatebypass", 0.0f);
    Access::timerTick (*rig.editor);
    EXPECT_FALSE (top.gateBypassSwitch.getToggleState());
    EXPECT_FLOAT_EQ (top.gateKnob->getAlpha(), 1.0f);
}
