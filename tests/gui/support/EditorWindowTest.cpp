/*
 * Builds a fresh editor rig for each test, shows it as a desktop window and drives it by running
 * xdotool as a child process. Input reaches the editor only while the message loop runs, so each
 * mouse action is followed by a pump before the test looks at the result. Screenshots are cut from
 * the root window with the import tool.
 */
#include "gui/support/EditorWindowTest.h"

#include <cmath>
#include <cstdlib>

void EditorWindowTest::SetUp()
{
    if (std::getenv ("DISPLAY") == nullptr)
        GTEST_SKIP() << "no X display (run through tests/gui/support/run_with_xvfb.sh)";

    rig = std::make_unique<EditorRig>();
    ASSERT_NE (rig->editor, nullptr);
}

void EditorWindowTest::TearDown()
{
    // GoogleTest calls TearDown even when SetUp skipped or failed, and after a skip there is no
    // rig. Otherwise the window leaves the desktop before the rig that owns the editor is
    // destroyed.
    if (rig == nullptr)
        return;
    if (rig->editor != nullptr && rig->editor->isOnDesktop())
        rig->editor->removeFromDesktop();
    rig.reset();
    pump (50);
}

void EditorWindowTest::openWindow (int width, int height)
{
    auto& e = editor();
    e.setSize (width, height);
    e.setTopLeftPosition (0, 0);
    e.addToDesktop (0);
    e.setVisible (true);
    pump (400);
    ASSERT_TRUE (e.isShowing());
}

void EditorWindowTest::pump (int milliseconds)
{
    runMessageLoopFor (milliseconds);
}

bool EditorWindowTest::pumpUntil (const std::function<bool()>& condition, int timeoutMilliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMilliseconds;

    // The condition is tested before the clock, so one that already holds returns true without
    // pumping, and one that comes true during the last pump still counts.
    while (!condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;

        pump (10);
    }

    return true;
}

juce::Point<int> EditorWindowTest::screenPoint (float designX, float designY) const
{
    // Scale first, then offset: at scale 0.5 with no offset, design point (1000, 560) becomes
    // (500, 280) in the editor.
    const auto& canvas = EditorTestAccess::canvas (*rig->editor);
    const auto local = juce::Point<int> (static_cast<int> (std::lround (designX * canvas.scale)) + canvas.offsetX,
                                         static_cast<int> (std::lround (designY * canvas.scale)) + canvas.offsetY);
    return rig->editor->localPointToGlobal (local);
}

juce::Point<int> EditorWindowTest::screenCentre (const juce::Component& component)
{
    return component.localPointToGlobal (component.getLocalBounds().getCentre());
}

bool EditorWindowTest::xdotool (std::initializer_list<std::string> arguments)
{
    juce::StringArray command { "xdotool" };
    for (const auto& argument : arguments)
        command.add (argument);

    juce::ChildProcess child;
    if (!child.start (command, juce::ChildProcess::wantStdErr))
        return false;
    child.waitForProcessToFinish (10000);
    return child.getExitCode() == 0;
}

void EditorWindowTest::clickAt (juce::Point<int> screen, int button)
{
    ASSERT_TRUE (xdotool ({ "mousemove", std::to_string (screen.x), std::to_string (screen.y) }));
    pump (60);
    ASSERT_TRUE (xdotool ({ "click", std::to_string (button) }));
    pump();
}

void EditorWindowTest::dragFrom (juce::Point<int> from, juce::Point<int> to, int button, int steps)
{
    ASSERT_TRUE (xdotool ({ "mousemove", std::to_string (from.x), std::to_string (from.y) }));
    pump (60);
    ASSERT_TRUE (xdotool ({ "mousedown", std::to_string (button) }));
    pump (60);
    for (int step = 1; step <= steps; ++step)
    {
        // Multiplying before dividing keeps the integer steps exact at the end: -150 in 20 steps
        // gives -7, -15 and finally -150. Dividing first would give -7 each time and stop at -140.
        const auto point = from + (to - from) * step / steps;
        ASSERT_TRUE (xdotool ({ "mousemove", std::to_string (point.x), std::to_string (point.y) }));
        pump (20);
    }
    ASSERT_TRUE (xdotool ({ "mouseup", std::to_string (button) }));
    pump();
}

juce::File EditorWindowTest::screenshotFolder()
{
    const juce::File folder (GRIMHALDE_GUI_SCREENSHOT_DIR);
    folder.createDirectory();
    return folder;
}

juce::File EditorWindowTest::screenshot (const juce::String& name)
{
    const auto file = screenshotFolder().getChildFile (name + ".png");
    // An old picture is removed so that the existence check below can only pass on a new one.
    file.deleteFile();
    pump (100);

    juce::ChildProcess child;
    // The part of the display that the editor covers.
    const auto area = rig->editor->getScreenBounds();
    const auto crop = juce::String (area.getWidth()) + "x" + juce::String (area.getHeight()) + "+"
                      + juce::String (area.getX()) + "+" + juce::String (area.getY());
    const juce::StringArray command { "import", "-window", "root", "-crop", crop, file.getFullPathName() };
    // EXPECT is used because ASSERT needs a function that returns void; a failed capture is
    // recorded and the test goes on.
    EXPECT_TRUE (child.start (command, juce::ChildProcess::wantStdErr));
    child.waitForProcessToFinish (20000);
    EXPECT_TRUE (file.existsAsFile()) << "no screenshot written to " << file.getFullPathName();
    return file;
}
