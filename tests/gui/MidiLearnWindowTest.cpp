/*
 * Checks the value popup during a knob drag, and the menus that right clicks and the MIDI overview
 * open. The fixture splits a drag into pressAt, moveTo and release, so that a test can look at the
 * editor while the button is still down. countMenus sets a launcher that counts each menu and then
 * shows it; menuWindow and menuRow find the open menu and its rows, and the processor's
 * learnTarget tells what a chosen row did.
 */
#include "editor/popup/ValuePopupText.h"
#include "gui/support/EditorWindowTest.h"

// The value popup and the MIDI-learn menus in a real window, driven through the X server.

namespace
{
class MidiLearnWindow : public EditorWindowTest
{
protected:
    // Counts the learn menus and overviews the editor opens, and opens them for real.
    void countMenus()
    {
        EditorTestAccess::midiMenus (editor()).setMenuLauncher (
            [this] (juce::PopupMenu menu, const juce::PopupMenu::Options& options, std::function<void (int)> answer)
            {
                ++menusOpened;
                // The launcher takes over showing the menu: without this call the count would rise
                // but no window would open. The answer callback receives the chosen item.
                menu.showMenuAsync (options, std::move (answer));
            });
    }

    // The popup menu's window: the one showing desktop window besides the editor.
    juce::Component* menuWindow()
    {
        auto& desktop = juce::Desktop::getInstance();
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* window = desktop.getComponent (i); window != &editor() && window->isShowing())
                return window;
        return nullptr;
    }

    // The row of the open menu that reads text, or null.
    juce::Component* menuRow (const juce::String& text)
    {
        // JUCE keeps the class of its menu rows private, so a row is recognised by its accessible
        // title. Null also means that no menu is open, so a test that expects a row to be missing
        // must first make sure of the window.
        if (auto* window = menuWindow())
            for (auto* row : window->getChildren())
                if (auto* handler = row->getAccessibilityHandler(); handler != nullptr && handler->getTitle() == text)
                    return row;
        return nullptr;
    }

    // Leaves the button down, so the caller must follow it with release for the same button. A
    // failed ASSERT_TRUE ends this helper only; the test body goes on with the failure recorded.
    void pressAt (juce::Point<int> screen, int button)
    {
        ASSERT_TRUE (xdotool ({ "mousemove", std::to_string (screen.x), std::to_string (screen.y) }));
        pump (60);
        ASSERT_TRUE (xdotool ({ "mousedown", std::to_string (button) }));
        pump (60);
    }

    // Nothing here remembers the pointer position, so from must be where the pointer already is,
    // or the first step jumps. A move of -40 in 8 steps climbs 5 pixels at a time.
    void moveTo (juce::Point<int> screen, int steps, juce::Point<int> from)
    {
        for (int step = 1; step <= steps; ++step)
        {
            const auto point = from + (screen - from) * step / steps;
            ASSERT_TRUE (xdotool ({ "mousemove", std::to_string (point.x), std::to_string (point.y) }));
            pump (20);
        }
    }

    void release (int button)
    {
        ASSERT_TRUE (xdotool ({ "mouseup", std::to_string (button) }));
        pump();
    }

    juce::Rectangle<int> boundsInEditor (juce::Component& component)
    {
        return editor().getLocalArea (&component, component.getLocalBounds());
    }

    int menusOpened = 0;
};

TEST_F (MidiLearnWindow, DraggingAKnobShowsItsValueNextToItUntilRelease)
{
    openWindow();
    auto* popup = EditorTestAccess::valuePopup (editor());
    ASSERT_NE (popup, nullptr);
    EXPECT_FALSE (popup->isVisible());

    auto& transpose = *EditorTestAccess::topStrip (editor()).transposeKnob;
    const auto centre = screenCentre (transpose);
    pressAt (centre, 1);
    moveTo (centre.translated (0, -40), 8, centre);

    ASSERT_TRUE (popup->isVisible());
    ASSERT_GT (transpose.getValue(), 0.0);
    // The expected text has a fixed plus sign, which holds because the value was just asserted to
    // be above zero: 3.0 gives "+3 st".
    const int semitones = static_cast<int> (transpose.getValue());
    EXPECT_EQ (popup->getText(), "+" + juce::String (semitones) + " st");
    EXPECT_EQ (popup->getBounds(),
               valuePopupBounds (boundsInEditor (transpose), editor().getWidth(), editor().getHeight()));
    // The check above takes its rectangle from valuePopupBounds and would follow a change in that
    // function. This one pins the side and the 6 pixel gap as plain numbers.
    EXPECT_EQ (popup->getY(), boundsInEditor (transpose).getBottom() + 6) << "a top-strip knob has no room above";
    screenshot ("value_popup_transpose");

    release (1);
    EXPECT_FALSE (popup->isVisible());

    auto& presence = *EditorTestAccess::ampPage (editor()).ampKnobs[7];
    const auto presenceCentre = screenCentre (presence);
    pressAt (presenceCentre, 1);
    moveTo (presenceCentre.translated (0, -30), 6, presenceCentre);
    ASSERT_TRUE (popup->isVisible());
    EXPECT_EQ (popup->getText(), juce::String (presence.getValue(), 2));
    EXPECT_EQ (popup->getBottom(), boundsInEditor (presence).getY() - 6) << "an amplifier knob's popup sits above it";
    screenshot ("value_popup_presence");
    release (1);
}

TEST_F (MidiLearnWindow, ARightDragOnAKnobOpensItsLearnMenuOnceAndLeavesTheKnob)
{
    openWindow();
    countMenus();
    auto& knob = *EditorTestAccess::ampPage (editor()).ampKnobs[2];
    const float before = rig->get ("eq_low");
    const auto centre = screenCentre (knob);

    pressAt (centre, 3);
    // The hold matters: this press lasts past 300 ms and is released 60 pixels away, which closes
    // the menu. The clickAt further down presses and releases at one spot without a hold, and its
    // menu stays open.
    pump (300);
    EXPECT_EQ (menusOpened, 1) << "the menu opens on the press";
    EXPECT_NE (menuWindow(), nullptr);
    moveTo (centre.translated (0, -60), 6, centre);
    release (3);
    pump (200);

    EXPECT_EQ (menusOpened, 1);
    EXPECT_EQ (rig->get ("eq_low"), before);
    EXPECT_FALSE (EditorTestAccess::valuePopup (editor())->isVisible());
    EXPECT_EQ (menuWindow(), nullptr) << "released away from the menu after a while: the menu closes, choosing nothing";
    EXPECT_EQ (processor().midiBindings.learnTarget.load(), -1);

    clickAt (centre, 3);
    pump (200);
    EXPECT_EQ (menusOpened, 2);
    ASSERT_NE (menuWindow(), nullptr) << "a right click leaves the learn menu open";
    EXPECT_NE (menuRow ("Low - Unassigned"), nullptr);
    EXPECT_NE (menuRow ("MIDI Learn: absolute / expression"), nullptr);
    EXPECT_EQ (menuRow ("MIDI Learn: toggle footswitch"), nullptr) << "a knob has no toggle learn";
    EXPECT_EQ (rig->get ("eq_low"), before);
    screenshot ("learn_menu_low");

    auto* learn = menuRow ("MIDI Learn: absolute / expression");
    ASSERT_NE (learn, nullptr);
    clickAt (screenCentre (*learn));
    pump (200);
    EXPECT_EQ (processor().midiBindings.learnTarget.load(), processor().midiBindings.indexOfParameterId ("eq_low"));
    EXPECT_EQ (menuWindow(), nullptr);

    dragFrom (centre, centre.translated (0, -60), 1);
    EXPECT_GT (rig->get ("eq_low"), before) << "a left drag after the right presses works as usual";
    EXPECT_EQ (menusOpened, 2);
}

TEST_F (MidiLearnWindow, ARightClickOnASwitchOpensItsMenuWithTheToggleLearnAndDoesNotSwitch)
{
    openWindow();
    countMenus();
    auto& gateSwitch = EditorTestAccess::topStrip (editor()).gateBypassSwitch;

    clickAt (screenCentre (gateSwitch), 3);
    pump (200);
    EXPECT_EQ (menusOpened, 1);
    EXPECT_LT (rig->get ("gatebypass"), 0.5f);
    EXPECT_FALSE (gateSwitch.getToggleState());
    EXPECT_NE (menuRow ("MIDI Learn: toggle footswitch"), nullptr);
    screenshot ("learn_menu_gate_bypass");

    auto* toggle = menuRow ("MIDI Learn: toggle footswitch");
    ASSERT_NE (toggle, nullptr);
    clickAt (screenCentre (*toggle));
    pump (200);
    // An absolute learn stores the bare parameter index, as the knob test checks, and a toggle
    // learn stores the index plus 0x2000. Index 5 would read 0x2005, so the two kinds cannot be
    // mixed up here.
    EXPECT_EQ (processor().midiBindings.learnTarget.load(),
               processor().midiBindings.indexOfParameterId ("gatebypass") + 0x2000);
    EXPECT_LT (rig->get ("gatebypass"), 0.5f);
}

TEST_F (MidiLearnWindow, ClickingMonoUnderTheEchoSelectsTheMonoEcho)
{
    openWindow();
    EditorTestAccess::setPage (editor(), 2);
    pump (600);
    auto& pairs = EditorTestAccess::stereoPairs (editor());
    // screenCentre gives a point worth clicking only once the button is laid out and on show. The
    // echo must also start in stereo, or the click would prove nothing.
    ASSERT_TRUE (pairs.echoMonoButton.isShowing());
    ASSERT_GT (pairs.echoMonoButton.getWidth(), 0);
    ASSERT_GT (rig->get ("fxEchoStereo"), 0.5f);

    clickAt (screenCentre (pairs.echoMonoButton));
    EXPECT_LT (rig->get ("fxEchoStereo"), 0.5f);
    EXPECT_TRUE (pairs.echoMonoButton.getToggleState());
    EXPECT_FALSE (pairs.echoStereoButton.getToggleState());
    // The chamber pair must keep its own choice when the echo pair changes.
    EXPECT_TRUE (pairs.chamberStereoButton.getToggleState());
    screenshot ("stereo_pairs_echo_mono");
}

TEST_F (MidiLearnWindow, TheOverviewListsTheSectionsAtItsTargetAndOpensTheirTargets)
{
    openWindow();
    countMenus();
    // A learn is armed first so that the -1 at the end is the work of the cancel row and not just
    // the idle state.
    processor().midiBindings.armLearn (processor().midiBindings.indexOfParameterId ("gate"), false);
    // A target at the left, so that the overview and a submenu fit inside the screenshot.
    auto& target = *EditorTestAccess::topStrip (editor()).inputKnob;
    // As the information overlay's MIDI button does, after a click into the window.
    clickAtDesign (1000.0f, 560.0f);
    editor().showMidiOverview (&target);
    pump (300);
    EXPECT_EQ (menusOpened, 1);
    ASSERT_NE (menuWindow(), nullptr);
    EXPECT_TRUE (menuWindow()->getScreenBounds().intersects (target.getScreenBounds().expanded (4)))
        << "the overview sits at its target";
    EXPECT_NE (menuRow ("Right-click a knob or switch to learn MIDI"), nullptr);
    for (const char* section : { "Amp / Global", "Block 1", "Block 4", "FX" })
        EXPECT_NE (menuRow (section), nullptr) << section;

    // Both rows are looked up while the overview is the only menu window. Once hovering opens a
    // submenu, menuWindow returns whichever window comes first on the desktop, which need not be
    // the overview.
    auto* cancel = menuRow ("Cancel MIDI Learn");
    ASSERT_NE (cancel, nullptr);
    auto* ampGlobal = menuRow ("Amp / Global");
    ASSERT_NE (ampGlobal, nullptr);
    const auto sectionCentre = screenCentre (*ampGlobal);
    ASSERT_TRUE (xdotool ({ "mousemove", std::to_string (sectionCentre.x - 20), std::to_string (sectionCentre.y) }));
    pump (100);
    ASSERT_TRUE (xdotool ({ "mousemove", std::to_string (sectionCentre.x), std::to_string (sectionCentre.y) }));
    pump (600);
    screenshot ("midi_overview");

    clickAt (screenCentre (*cancel));
    pump (200);
    EXPECT_EQ (processor().midiBindings.learnTarget.load(), -1) << "Cancel MIDI Learn disarms the pending learn";
}
} // namespace
