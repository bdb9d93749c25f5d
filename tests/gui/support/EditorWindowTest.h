#pragma once

#include "editor/support/EditorRig.h"
#include "editor/support/EditorTestAccess.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>

// A fixture that shows the skinned editor in a real top-level window at the top-left corner of
// the virtual display (no window manager runs, so screen pixels are editor pixels), drives it
// with xdotool at design-canvas coordinates and writes screenshots into the build folder.
// Tests skip when no display is set (run them through run_with_xvfb.sh).
class EditorWindowTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Puts the editor on the desktop at this size and lets it paint.
    void openWindow (int width = 1024, int height = 690);
    // Runs the message loop so that queued X events, timers and repaints are handled.
    static void pump (int milliseconds = 150);
    // Runs the message loop until the condition holds (true) or the time is up (false): a loaded
    // machine may take long to deliver the X events, the menus and the repaints.
    static bool pumpUntil (const std::function<bool()>& condition, int timeoutMilliseconds = 10000);

    // A design-canvas point (0..2000, 0..1348) in screen pixels.
    juce::Point<int> screenPoint (float designX, float designY) const;
    // Centre of a component in screen pixels.
    static juce::Point<int> screenCentre (const juce::Component& component);

    // Mouse actions through the X server; button 1 is left, 3 right.
    void clickAt (juce::Point<int> screen, int button = 1);
    void clickAtDesign (float designX, float designY, int button = 1)
    {
        clickAt (screenPoint (designX, designY), button);
    }
    void dragFrom (juce::Point<int> from, juce::Point<int> to, int button = 1, int steps = 10);
    void dragAtDesign (float fromX, float fromY, float toX, float toY, int button = 1, int steps = 10)
    {
        dragFrom (screenPoint (fromX, fromY), screenPoint (toX, toY), button, steps);
    }

    // Writes the editor's part of the display to <build>/tests/gui/screenshots/<name>.png and returns the file.
    juce::File screenshot (const juce::String& name);
    // The screenshot folder (created on first use).
    static juce::File screenshotFolder();

    // Runs xdotool with these arguments; false when it fails.
    static bool xdotool (std::initializer_list<std::string> arguments);

    GRIMHALDEAudioProcessorEditor& editor() { return *rig->editor; }
    GRIMHALDEAudioProcessor& processor() { return *rig->processor; }

    std::unique_ptr<EditorRig> rig;
};
