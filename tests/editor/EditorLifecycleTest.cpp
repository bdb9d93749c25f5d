/*
 * Creates and closes the editor through a test rig and checks what a host would notice: its size
 * limits, the end of a MIDI learn, and the report of changed bindings. Setup that the editor posts
 * to the message loop is covered for an editor that is gone before the message runs. The remaining
 * tests cover the presets folder and the helpers for the standalone program, whose button search
 * is tried on a plain component tree.
 */
#include "editor/EditorFolders.h"
#include "editor/standalone/StandaloneIntegration.h"
#include "editor/support/EditorRig.h"
#include "editor/support/EditorTestAccess.h"
#include "editor/support/HostRecorder.h"

#include <gtest/gtest.h>

// Opening and closing the editor the way a host does, without a window.

namespace
{
TEST (EditorLifecycle, OpensAtTheStartSizeWithTheCanvasRatioAndLimits)
{
    EditorRig rig;
    auto& editor = *rig.editor;
    EXPECT_EQ (editor.getWidth(), 1024);
    // The height follows from the canvas ratio: 1024 x 674 / 1000 = 690.18, rounded to 690.
    EXPECT_EQ (editor.getHeight(), 690);
    EXPECT_TRUE (editor.isResizable());

    auto* constrainer = editor.getConstrainer();
    ASSERT_NE (constrainer, nullptr);
    EXPECT_DOUBLE_EQ (constrainer->getFixedAspectRatio(), 1000.0 / 674.0);
    EXPECT_EQ (constrainer->getMinimumWidth(), 1000);
    EXPECT_EQ (constrainer->getMinimumHeight(), 674);
    EXPECT_EQ (constrainer->getMaximumWidth(), 4000);
    EXPECT_EQ (constrainer->getMaximumHeight(), 2696);
    EXPECT_EQ (EditorTestAccess::currentPage (editor), 1);
}

TEST (EditorLifecycle, AResizeKeepsTheRatioWithinTheLimits)
{
    EditorRig rig;
    auto& editor = *rig.editor;

    // The requests are, in order, slightly off the ratio, below the minimum, above the maximum,
    // and square.
    for (const auto& wanted : { juce::Rectangle<int> (0, 0, 1500, 900),
                                juce::Rectangle<int> (0, 0, 500, 300),
                                juce::Rectangle<int> (0, 0, 9000, 5000),
                                juce::Rectangle<int> (0, 0, 1200, 1200) })
    {
        editor.setBoundsConstrained (wanted);
        const double ratio = static_cast<double> (editor.getWidth()) / editor.getHeight();
        // Width and height are whole pixels, so the ratio can be met only approximately; half a
        // pixel at height 674 already shifts it by about 0.001.
        EXPECT_NEAR (ratio, 1000.0 / 674.0, 0.003) << wanted.toString();
        EXPECT_GE (editor.getWidth(), 1000);
        EXPECT_LE (editor.getWidth(), 4000);
        EXPECT_GE (editor.getHeight(), 674);
        EXPECT_LE (editor.getHeight(), 2696);
    }
}

TEST (EditorLifecycle, ClosingCancelsAnArmedLearn)
{
    EditorRig rig;
    rig.processor->midiBindings.armLearn (3, true);
    // Makes sure that a learn is really armed, since the -1 expected after closing would otherwise
    // prove nothing.
    ASSERT_GE (rig.processor->midiBindings.learnTarget.load(), 0);

    rig.closeEditor();
    EXPECT_EQ (rig.processor->midiBindings.learnTarget.load(), -1);
}

TEST (EditorLifecycle, ClosingReportsABindingMadeSinceTheLastTickOnce)
{
    EditorRig rig;
    HostRecorder host;
    rig.processor->addListener (&host);

    // Setting the flag directly stands for a binding that no editor tick has reported yet, so
    // closing has to deliver it.
    rig.processor->midiBindings.bindingsChanged = true;
    rig.closeEditor();

    EXPECT_EQ (host.nonParameterStateChanges, 1);
    // The flag must be cleared along with the report, or the same change could be reported again.
    EXPECT_FALSE (rig.processor->midiBindings.bindingsChanged.load());
    // The recorder is destroyed before the rig, so it has to be removed while the processor still
    // exists.
    rig.processor->removeListener (&host);
}

TEST (EditorLifecycle, ClosingWithoutAPendingBindingChangeTellsTheHostNothing)
{
    EditorRig rig;
    HostRecorder host;
    rig.processor->addListener (&host);
    rig.closeEditor();
    EXPECT_EQ (host.nonParameterStateChanges, 0);
    rig.processor->removeListener (&host);
}

TEST (EditorLifecycle, AnEditorDeletedBeforeItsPostedSetupRunsLeavesItUndone)
{
    EditorRig rig;
    rig.closeEditor();
    // The setup message is still queued; it must find the editor gone and do nothing.
    runMessageLoopFor (50);

    // A second editor, left open this time, runs the message loop with its own setup pending. The
    // test has no value to compare; it passes by getting here.
    EditorRig second;
    runMessageLoopFor (50);
    SUCCEED();
}

TEST (EditorLifecycle, TheSettingsButtonIsHiddenInAPlugIn)
{
    EditorRig rig;
    ASSERT_FALSE (standalone::isStandaloneProgram());
    auto& settings = *EditorTestAccess::presetStrip (*rig.editor).presetButtons[PresetStripControls::settingsButton];
    EXPECT_FALSE (settings.isVisible());
    EXPECT_TRUE (
        EditorTestAccess::presetStrip (*rig.editor).presetButtons[PresetStripControls::openButton]->isVisible());
    EXPECT_FALSE (standalone::showAudioSettingsDialog());
    EXPECT_FALSE (standalone::muteInput());
}

TEST (EditorFolders, PresetsLiveInTheDocumentsFolder)
{
    EXPECT_EQ (userPresetsFolder ("/home/player/Documents").getFullPathName(),
               "/home/player/Documents/GRIMHALDE/Presets");
}

TEST (EditorFolders, NoDocumentsFolderGivesNoPresetsFolderRatherThanOneAtTheRoot)
{
    EXPECT_EQ (userPresetsFolder (""), juce::File());
    // A relative path counts as no folder, just like an empty one.
    EXPECT_EQ (userPresetsFolder ("Documents"), juce::File());
    EXPECT_EQ (userPresetsFolder ("").getFullPathName(), "");
}

TEST (StandaloneOptionsButton, TheFirstButtonCalledOptionsIsFound)
{
    // The label matches by name but is no button, so the search must pass over it. byName shows
    // "x" and is found through its name, although "options" is in lower case there and in the
    // middle of the text.
    juce::Component window;
    juce::Label notAButton ("Options", "Options");
    juce::TextButton other ("Other");
    juce::TextButton byName ("x");
    byName.setName ("Window options button");
    juce::TextButton byText ("Options");
    // The parent does not own these children. It is declared first and so destroyed last, after
    // each child has taken itself out of it.
    for (auto* child : std::initializer_list<juce::Component*> { &notAButton, &other, &byName, &byText })
        window.addAndMakeVisible (child);

    EXPECT_EQ (standalone::findOptionsButton (window), &byName);

    window.removeChildComponent (&byName);
    EXPECT_EQ (standalone::findOptionsButton (window), &byText);

    window.removeChildComponent (&byText);
    EXPECT_EQ (standalone::findOptionsButton (window), nullptr);
}

TEST (StandaloneOptionsButton, NothingIsHiddenOutsideTheStandaloneProgram)
{
    juce::Component window;
    juce::TextButton options ("Options");
    window.addAndMakeVisible (options);
    EXPECT_EQ (standalone::hideOptionsButton (window), nullptr);
    EXPECT_TRUE (options.isVisible());
}
} // namespace
