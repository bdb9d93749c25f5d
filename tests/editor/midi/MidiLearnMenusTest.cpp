/*
 * Checks the object that opens the MIDI menus and acts on their answers. A replaced launcher
 * records each menu with its target and callback, and the tests call the callbacks later as a user
 * would. Answers lead to the binding table or from the overview to a further learn menu, as long
 * as the editor component still exists.
 */
#include "editor/midi/MidiLearnMenus.h"
#include "editor/midi/MidiTableFixture.h"

#include <memory>
#include <vector>

namespace
{
// Records every menu the menus would show, with its answer callback, instead of opening it.
struct ShownMenu
{
    juce::String firstText;
    juce::Component* target = nullptr;
    std::function<void (int)> answer;
};

class MidiLearnMenusTest : public MidiTableFixture
{
protected:
    void SetUp() override
    {
        // The base must run first: it makes the processor whose table the menus are given below.
        MidiTableFixture::SetUp();
        editor = std::make_unique<juce::Component>();
        menus = std::make_unique<MidiLearnMenus> (*editor, table());
        menus->setMenuLauncher (
            [this] (
                const juce::PopupMenu& menu, const juce::PopupMenu::Options& options, std::function<void (int)> answer)
            {
                juce::PopupMenu::MenuItemIterator item (menu);
                shown.push_back ({ item.next() ? item.getItem().text : juce::String(),
                                   options.getTargetComponent(),
                                   std::move (answer) });
            });
    }

    // Declared before the menus that refer to it, so it is destroyed after them unless a test
    // resets it earlier.
    std::unique_ptr<juce::Component> editor;
    std::unique_ptr<MidiLearnMenus> menus;
    std::vector<ShownMenu> shown;
};

TEST_F (MidiLearnMenusTest, AnsweredLearnMenuArmsItsEntry)
{
    menus->showMidiMenu ("gatebypass");
    ASSERT_EQ (shown.size(), 1u);
    EXPECT_EQ (shown[0].firstText, "Gate Bypass - Unassigned");
    EXPECT_EQ (table().learnTarget.load(), -1) << "nothing happens before the answer";

    shown[0].answer (2);
    EXPECT_EQ (table().learnTarget.load(), entry ("gatebypass") + 0x2000);
}

TEST_F (MidiLearnMenusTest, NoMenuForAPedalOffTheBoardOrAnUnknownIdentifier)
{
    // Only pedal 1 is on the board, so a control of pedal 2 has no block to learn.
    setBoard ({ 1 });
    menus->showMidiMenu ("p2Dist");
    menus->showMidiMenu ("nothing");
    EXPECT_TRUE (shown.empty());
}

TEST_F (MidiLearnMenusTest, AnAnswerAfterTheEditorIsGoneDoesNothing)
{
    bind ("gate", 0x0008);
    menus->showMidiMenu ("gate");
    menus->showMidiOverview (nullptr);
    ASSERT_EQ (shown.size(), 2u);

    // Only the component goes; the menus object is still alive, so the answers have to depend on
    // the editor's lifetime. Otherwise 3 would clear the gate binding and the second answer would
    // open a third menu.
    editor.reset();
    shown[0].answer (3);
    shown[1].answer (100 + entry ("gate"));

    EXPECT_EQ (table().getBindingKey (entry ("gate")), 0x0008);
    EXPECT_FALSE (table().bindingsChanged.load());
    EXPECT_EQ (shown.size(), 2u);
}

TEST_F (MidiLearnMenusTest, OverviewSitsAtItsTargetAndOpensTheLearnMenuOfThePickedEntry)
{
    juce::Component button;
    menus->showMidiOverview (&button);
    menus->showMidiOverview (nullptr);
    ASSERT_EQ (shown.size(), 2u);
    EXPECT_EQ (shown[0].target, &button);
    // Without a target the menu is placed at the editor itself.
    EXPECT_EQ (shown[1].target, editor.get());
    EXPECT_EQ (shown[0].firstText, "Right-click a knob or switch to learn MIDI");

    setBoard ({ 0, 0, 0, 6 });
    // Entry ids start at 100; each block has eight entries, so 3 * 8 + 6 is position 6, the first
    // switch, of the fourth block. The board was changed after the overview opened, yet the new
    // menu names pedal 6.
    shown[0].answer (100 + table().getFirstBlockEntry() + 3 * 8 + 6);
    ASSERT_EQ (shown.size(), 3u);
    EXPECT_EQ (shown[2].firstText, "Block 4 Switch 1 (OD-X Push) - Unassigned");

    shown[2].answer (1);
    EXPECT_EQ (table().learnTarget.load(), table().getFirstBlockEntry() + 3 * 8 + 6);

    // In the overview 1 means cancel, while in the learn menu answered above it means the absolute
    // learn. No further menu follows.
    shown[1].answer (1);
    EXPECT_EQ (table().learnTarget.load(), -1);
    EXPECT_EQ (shown.size(), 3u);
}
} // namespace
