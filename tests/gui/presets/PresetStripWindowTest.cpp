#include "editor/overlay/ModalOverlay.h"
#include "editor/presets/PresetController.h"
#include "gui/support/EditorWindowTest.h"

#include <cstdlib>

#include <unistd.h>

// The preset strip in a real window: a preset is saved through the dialog by typing its name,
// stepped to with next and previous, picked from the preset menu and removed again.

namespace
{
// HOME points into a fresh folder before the editor exists, so its preset folder is the test's.
class TemporaryHome
{
public:
    TemporaryHome()
        : root (juce::File::getSpecialLocation (juce::File::tempDirectory)
                    .getChildFile ("grimhalde-gui-home-" + juce::String (::getpid()) + "-"
                                   + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()))),
          oldHome (std::getenv ("HOME") != nullptr ? std::getenv ("HOME") : "")
    {
        root.createDirectory();
        setenv ("HOME", root.getFullPathName().toRawUTF8(), 1);
    }

    ~TemporaryHome()
    {
        setenv ("HOME", oldHome.c_str(), 1);
        root.deleteRecursively();
    }

    juce::File presetsFolder() const { return root.getChildFile ("Documents/GRIMHALDE/Presets"); }

private:
    juce::File root;
    std::string oldHome;
};

class PresetStripWindow : public EditorWindowTest
{
protected:
    juce::ImageButton& stripButton (PresetStripControls::ButtonIndex index)
    {
        return *EditorTestAccess::presetStrip (editor()).presetButtons[index];
    }

    juce::String shownName() { return EditorTestAccess::presetStrip (editor()).presetNameLabel.getText(); }

    ModalOverlay* openDialog()
    {
        for (auto* child : editor().getChildren())
            if (auto* overlay = dynamic_cast<ModalOverlay*> (child))
                return overlay;
        return nullptr;
    }

    juce::Component* dialogButton (const juce::String& text)
    {
        if (auto* dialog = openDialog())
            for (auto* child : dialog->getChildren())
                if (auto* button = dynamic_cast<juce::TextButton*> (child);
                    button != nullptr && button->getButtonText() == text)
                    return button;
        return nullptr;
    }

    // The windows of open popup menus, newest last.
    static juce::Array<juce::Component*> menuWindows()
    {
        juce::Array<juce::Component*> windows;
        auto& desktop = juce::Desktop::getInstance();
        for (int index = 0; index < desktop.getNumComponents(); ++index)
            if (auto* window = desktop.getComponent (index);
                window != nullptr && window->isShowing()
                && dynamic_cast<juce::AudioProcessorEditor*> (window) == nullptr)
                windows.add (window);
        return windows;
    }

    // The centre of the n-th item of a menu window, in screen pixels.
    static juce::Point<int> menuItem (juce::Component& window, int index)
    {
        return screenCentre (*window.getChildComponent (index));
    }

    TemporaryHome home;
};

TEST_F (PresetStripWindow, SaveStepOpenTheMenuAndRemove)
{
    openWindow();
    rig->set ("gate", -42.0f);
    ASSERT_EQ (shownName(), "Default");

    // Save: the dialog opens with the field focused, the typed name replaces its text.
    clickAt (screenCentre (stripButton (PresetStripControls::saveButton)));
    ASSERT_NE (openDialog(), nullptr);
    ASSERT_TRUE (xdotool ({ "type", "--delay", "30", "Riff Lab-7" }));
    pump (300);
    screenshot ("preset_save_dialog");

    // Tab keeps the keyboard inside the dialog; the knobs under it never get the keys.
    for (int press = 0; press < 4; ++press)
    {
        ASSERT_TRUE (xdotool ({ "key", "Tab" }));
        pump (80);
        const auto* focused = juce::Component::getCurrentlyFocusedComponent();
        ASSERT_NE (focused, nullptr);
        EXPECT_TRUE (openDialog()->isParentOf (focused)) << "press " << press;
    }
    clickAt (screenCentre (*dialogButton ("Save")));

    EXPECT_EQ (openDialog(), nullptr);
    const auto saved = home.presetsFolder().getChildFile ("Riff Lab7.preset");
    ASSERT_TRUE (saved.existsAsFile()) << "the hyphen is not accepted by the field";
    EXPECT_EQ (shownName(), "Riff Lab7");

    // Next from the only user preset wraps to the first factory preset, previous comes back.
    clickAt (screenCentre (stripButton (PresetStripControls::rightButton)));
    EXPECT_EQ (shownName(), "BattleHymn");
    EXPECT_EQ (rig->get ("gate"), -60.0f);
    clickAt (screenCentre (stripButton (PresetStripControls::leftButton)));
    EXPECT_EQ (shownName(), "Riff Lab7");
    EXPECT_EQ (rig->get ("gate"), -42.0f);

    // The menu: "Default", "Factory" and "User"; the user preset is picked from its submenu.
    clickAt (screenCentre (stripButton (PresetStripControls::rightButton)));
    clickAt (screenCentre (stripButton (PresetStripControls::openButton)));
    pump (300);
    auto windows = menuWindows();
    ASSERT_EQ (windows.size(), 1);
    auto* menu = windows.getFirst();
    ASSERT_EQ (menu->getNumChildComponents(), 3);
    ASSERT_TRUE (
        xdotool ({ "mousemove", std::to_string (menuItem (*menu, 1).x), std::to_string (menuItem (*menu, 1).y) }));
    pump (600);
    screenshot ("preset_menu_factory");
    ASSERT_TRUE (
        xdotool ({ "mousemove", std::to_string (menuItem (*menu, 2).x), std::to_string (menuItem (*menu, 2).y) }));
    pump (600);
    windows = menuWindows();
    ASSERT_EQ (windows.size(), 2) << "the User submenu is open";
    screenshot ("preset_menu_user");
    auto* userMenu = windows.getLast();
    ASSERT_EQ (userMenu->getNumChildComponents(), 1);
    clickAt (menuItem (*userMenu, 0));
    pump (300);
    EXPECT_TRUE (menuWindows().isEmpty());
    EXPECT_EQ (shownName(), "Riff Lab7");
    EXPECT_EQ (rig->get ("gate"), -42.0f);

    // Remove asks first, then deletes the file and returns to the default sound.
    clickAt (screenCentre (stripButton (PresetStripControls::removeButton)));
    ASSERT_NE (openDialog(), nullptr);
    screenshot ("preset_remove_dialog");
    clickAt (screenCentre (*dialogButton ("Remove")));
    EXPECT_FALSE (saved.exists());
    EXPECT_EQ (shownName(), "Default");
    EXPECT_EQ (rig->get ("gate"), -60.0f);
}

TEST_F (PresetStripWindow, TheDialogFollowsTheWindowAndClosesWithTheEditor)
{
    openWindow();
    clickAt (screenCentre (stripButton (PresetStripControls::saveButton)));
    juce::Component::SafePointer<ModalOverlay> dialog = openDialog();
    ASSERT_NE (dialog, nullptr);

    editor().setSize (2000, 1348);
    pump (200);
    EXPECT_EQ (dialog->getBounds(), editor().getLocalBounds());
    screenshot ("preset_save_dialog_2000x1348");

    rig->closeEditor();
    EXPECT_EQ (dialog, nullptr);
    EXPECT_TRUE (home.presetsFolder().findChildFiles (juce::File::findFiles, false).isEmpty());
}
} // namespace
