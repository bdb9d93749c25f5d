#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The few steps that exist only in the standalone program: its input muting, its window's
// "Options" button and its audio and MIDI settings dialog. In the plug-ins each does nothing.
namespace standalone
{
// True in the standalone program (a framework application is running).
bool isStandaloneProgram();
// Switches the standalone holder's input muting on; false when there is no holder.
bool muteInput();
// Opens the standalone's audio and MIDI settings dialog; false when there is no holder.
bool showAudioSettingsDialog();
// Hides the first direct child of the top-level window that is the "Options" button (by its
// text or name) and stops it taking clicks; returns it, or null when none was found or the
// program is not the standalone.
juce::Button* hideOptionsButton (juce::Component& editor);
// The search itself, without the standalone check (for tests).
juce::Button* findOptionsButton (juce::Component& topLevelWindow);
} // namespace standalone
