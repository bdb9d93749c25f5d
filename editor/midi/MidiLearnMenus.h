#pragma once

#include "processor/MidiBindingTable.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// Opens the MIDI-learn menu of one control and the overview of all targets, asynchronously, and
// carries out the answer on the binding table. Owned by the editor; an answer that arrives after
// the editor is gone does nothing.
class MidiLearnMenus
{
public:
    // Shows a menu and later calls back with the chosen item id (0 when dismissed).
    using MenuLauncher =
        std::function<void (juce::PopupMenu, const juce::PopupMenu::Options&, std::function<void (int)>)>;

    MidiLearnMenus (juce::Component& editor, MidiBindingTable& table);

    // The learn menu of a parameter, at the mouse position; nothing opens for an identifier with
    // no entry or for a pedal that sits in no slot.
    void showMidiMenu (const juce::String& parameterId);

    // The overview, placed at target (the editor when null).
    void showMidiOverview (juce::Component* target);

    // Replaces how menus are shown (tests answer them without a display).
    void setMenuLauncher (MenuLauncher launcher);

private:
    static void
    showAsync (juce::PopupMenu menu, const juce::PopupMenu::Options& options, std::function<void (int)> callback);

    juce::Component& editor;
    MidiBindingTable& table;
    MenuLauncher launchMenu;
};
