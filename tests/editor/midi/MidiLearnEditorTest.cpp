/*
 * Drives MIDI learn through a real editor and processor: a control's callback opens a menu, a
 * captured answer arms the learn, and a controller message sent through processBlock completes it.
 * Parameter changes reach the knobs later, on a timer, so the tests run the message loop or tick
 * the editor before they look at a control. Other cases cover the menu header of each control, the
 * stereo buttons, the echo time popup and an answer that arrives after the editor has closed.
 */
#include "editor/support/EditorRig.h"
#include "editor/support/EditorTestAccess.h"

#include <gtest/gtest.h>

#include <vector>

// MIDI learn from end to end in the editor: a learn armed from a control's menu is completed by
// a controller message through the processor's block processing, the controller then moves the
// knob and its parameter, and the binding travels with the state.

namespace
{
// Answers the editor's menus in place of the user; records their headers.
struct MenuAnswers
{
    // The launcher captures this, so the object must stay in place for as long as the editor can
    // open a menu.
    explicit MenuAnswers (GRIMHALDEAudioProcessorEditor& editor)
    {
        EditorTestAccess::midiMenus (editor).setMenuLauncher (
            [this] (const juce::PopupMenu& menu, const juce::PopupMenu::Options&, std::function<void (int)> answer)
            {
                // The iterator stands before the first item until next() is called; an empty menu
                // is recorded as an empty header, which keeps headers and answers the same length.
                juce::PopupMenu::MenuItemIterator item (menu);
                headers.push_back (item.next() ? item.getItem().text : juce::String());
                answers.push_back (std::move (answer));
            });
    }

    std::vector<juce::String> headers;
    // Answers are kept, not called, so that a test decides when the user answers, even after the
    // editor is gone.
    std::vector<std::function<void (int)>> answers;
};

// Sends the messages in one silent block of 256 samples. The position grows before each use, so
// they land on samples 30, 50, 70 and so on; twelve fit, the last on sample 250.
void processWithMidi (GRIMHALDEAudioProcessor& processor, const std::vector<juce::MidiMessage>& messages)
{
    juce::AudioBuffer<float> buffer (2, 256);
    buffer.clear();
    juce::MidiBuffer midi;
    int position = 10;
    for (const auto& message : messages)
        midi.addEvent (message, position += 20);
    processor.processBlock (buffer, midi);
}

TEST (MidiLearnEditor, AKnobLearnedFromItsMenuFollowsTheControllerAndKeepsItsBindingInTheState)
{
    EditorRig rig;
    auto& editor = *rig.editor;
    auto& processor = *rig.processor;
    // The processor needs its layout and sample rate before the first block, and the block size
    // has to match the 256 samples that processWithMidi sends.
    processor.setPlayConfigDetails (2, 2, 48000.0, 256);
    processor.prepareToPlay (48000.0, 256);

    MenuAnswers menus (editor);
    auto& gateKnob = *EditorTestAccess::topStrip (editor).gateKnob;
    ASSERT_TRUE (gateKnob.onMidiLearn != nullptr);

    gateKnob.onMidiLearn();
    ASSERT_EQ (menus.headers.size(), 1u);
    EXPECT_EQ (menus.headers[0], "Gate - Unassigned");
    // Answer 1 is the absolute learn, so the target below is the bare entry index, without the
    // 0x2000 that a toggle learn adds.
    menus.answers[0](1);

    const int gate = processor.midiBindings.indexOfParameterId ("gate");
    EXPECT_EQ (processor.midiBindings.learnTarget.load(), gate);

    // The first controller message completes the learn: channel 1 gives 0 in the channel bits and
    // CC 7 is stored as 8, hence key 0x0008. The target goes back to -1, so the next message moves
    // the parameter instead of learning again.
    processWithMidi (processor, { juce::MidiMessage::controllerEvent (1, 7, 10) });
    EXPECT_EQ (processor.midiBindings.getBindingKey (gate), 0x0008);
    EXPECT_EQ (processor.midiBindings.learnTarget.load(), -1);

    processWithMidi (processor, { juce::MidiMessage::controllerEvent (1, 7, 127) });
    EXPECT_FLOAT_EQ (rig.get ("gate"), 0.0f) << "the top of the controller is the top of the gate's range";

    // The processor hands MIDI-made changes to the host and the knobs on its 25 ms timer.
    runMessageLoopFor (200);
    // The message loop above lets the processor's timer pass the change on; this tick then runs
    // the editor's own refresh without waiting for it.
    EditorTestAccess::timerTick (editor);
    EXPECT_DOUBLE_EQ (gateKnob.getValue(), 0.0) << "the knob shows the controller's value";

    gateKnob.onMidiLearn();
    ASSERT_EQ (menus.headers.size(), 2u);
    EXPECT_EQ (menus.headers[1], "Gate - Ch 1 CC 7 (absolute)");

    // The state is taken after the learn, so it must carry the binding to a second processor that
    // never saw the controller.
    juce::MemoryBlock state;
    processor.getStateInformation (state);
    rig.closeEditor();

    EditorRig restored;
    restored.processor->setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    // The index found in the first processor is reused here, which relies on both tables listing
    // their entries in the same order.
    EXPECT_EQ (restored.processor->midiBindings.getBindingKey (gate), 0x0008);

    MenuAnswers restoredMenus (*restored.editor);
    EditorTestAccess::topStrip (*restored.editor).gateKnob->onMidiLearn();
    ASSERT_EQ (restoredMenus.headers.size(), 1u);
    EXPECT_EQ (restoredMenus.headers[0], "Gate - Ch 1 CC 7 (absolute)");
}

TEST (MidiLearnEditor, EveryTopStripAndAmplifierControlOpensTheMenuOfItsOwnParameter)
{
    EditorRig rig;
    auto& editor = *rig.editor;
    MenuAnswers menus (editor);
    auto& topStrip = EditorTestAccess::topStrip (editor);
    auto& ampPage = EditorTestAccess::ampPage (editor);

    // The order must match the expected headers below: three top strip knobs, the nine amplifier
    // knobs, then transpose and the two switches. Pointers are stored so that the controls' own
    // callbacks run, not copies.
    std::vector<std::function<void()>*> learns { &topStrip.inputKnob->onMidiLearn,
                                                 &topStrip.gateKnob->onMidiLearn,
                                                 &topStrip.outputKnob->onMidiLearn };
    for (auto& knob : ampPage.ampKnobs)
        learns.push_back (&knob->onMidiLearn);
    learns.push_back (&topStrip.transposeKnob->onMidiLearn);
    learns.push_back (&topStrip.gateBypassSwitch.onMidiLearn);
    learns.push_back (&topStrip.transposeBypassSwitch.onMidiLearn);

    for (auto* learn : learns)
        (*learn)();

    const std::vector<juce::String> expected {
        "Input", "Gate", "Output",   "Pre",   "Amp Profile", "Low",         "Mid",          "High",
        "Tight", "Tame", "Presence", "Depth", "Transpose",   "Gate Bypass", "Transpose On",
    };
    // Stops here if a control opened no menu or more than one; the loop below indexes headers by
    // the expected size.
    ASSERT_EQ (menus.headers.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ (menus.headers[i], expected[i] + " - Unassigned");
}

TEST (MidiLearnEditor, TheStereoPairsShowOnTheEffectsPageAndFollowTheParametersOnTheNextTick)
{
    EditorRig rig;
    auto& editor = *rig.editor;
    auto& pairs = EditorTestAccess::stereoPairs (editor);
    EXPECT_EQ (pairs.echoStereoButton.getParentComponent(), &editor);
    EXPECT_FALSE (pairs.echoMonoButton.isVisible()) << "hidden on the amplifier page";

    // Goes to the effects page, back and there again, so both showing and hiding are seen as real
    // changes.
    for (const int page : { 2, 0, 2 })
    {
        EditorTestAccess::setPage (editor, page);
        EXPECT_EQ (pairs.chamberStereoButton.isVisible(), page == 2) << "page " << page;
        EXPECT_EQ (pairs.echoMonoButton.isVisible(), page == 2) << "page " << page;
    }
    EXPECT_TRUE (pairs.chamberStereoButton.getToggleState()) << "stereo by default";

    // Setting the parameter alone does not promise updated buttons; they are read only after the
    // tick.
    rig.set ("fxChamberStereo", 0.0f);
    EditorTestAccess::timerTick (editor);
    EXPECT_TRUE (pairs.chamberMonoButton.getToggleState());
    EXPECT_FALSE (pairs.chamberStereoButton.getToggleState());
}

TEST (MidiLearnEditor, TheEchoTimeKnobShowsANoteDivisionWhileSynced)
{
    EditorRig rig;
    auto& editor = *rig.editor;
    auto& echo = EditorTestAccess::board (editor).fxUnits().front();
    ASSERT_FALSE (echo.controls.empty());
    auto& time = *echo.controls.front();
    auto* popup = EditorTestAccess::valuePopup (editor);
    ASSERT_NE (popup, nullptr);

    // The synchronous notification runs the knob's callbacks inside setValue, so the popup text is
    // ready on the next line.
    time.setValue (0.6, juce::sendNotificationSync);
    EXPECT_EQ (popup->getText(), "6.0");

    rig.set ("fx1Sync", 1.0f);
    // A slightly different value is needed because a slider set to the value it already has sends
    // no notification, and the popup would keep "6.0".
    time.setValue (0.61, juce::sendNotificationSync);
    EXPECT_EQ (popup->getText(), "1/8D");
}

TEST (MidiLearnEditor, AMenuAnsweredAfterTheEditorClosedChangesNothing)
{
    EditorRig rig;
    MenuAnswers menus (*rig.editor);
    EditorTestAccess::topStrip (*rig.editor).outputKnob->onMidiLearn();
    ASSERT_EQ (menus.answers.size(), 1u);

    // The answer outlives the editor here: the callback is still held by menus, and calling it
    // with the absolute learn must leave the target at -1.
    rig.closeEditor();
    menus.answers[0](1);
    EXPECT_EQ (rig.processor->midiBindings.learnTarget.load(), -1);
}
} // namespace
