#include "editor/support/HostRecorder.h"
#include "gui/support/EditorWindowTest.h"

#include <functional>

// The pedal board in a real window, driven through the X server: a pedal dragged to another
// slot, one added to an empty slot through its menu and one removed with its handle, with the
// four board parameters checked after each step; and the information overlay.

namespace
{
class BoardWindow : public EditorWindowTest
{
protected:
    void showBoard()
    {
        openWindow (2000, 1348);
        EditorTestAccess::setPage (editor(), 0);

        if (auto* slide = EditorTestAccess::pageSlide (editor()))
            slide->finish();

        pump (200);
    }

    bool chainIs (int chain) { return (int) rig->get ("pedalChain") == chain; }
    PedalBoardModel& model() { return EditorTestAccess::board (editor()).getModel(); }
    static bool aMenuIsOpen() { return juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0; }

    int index (const char* id) { return processor().getParameterTree().getParameter (id)->getParameterIndex(); }

    // Every board parameter changed exactly once, inside its own gesture, since the recorder started.
    void expectBoardWrittenOnce (const HostRecorder& host)
    {
        for (const auto* id : { "pedalChain", "pedalBoard", "pedalSlots", "pedalOrder" })
        {
            const auto i = index (id);
            EXPECT_EQ (host.begins.count (i) ? host.begins.at (i) : 0, 1) << id;
            EXPECT_EQ (host.ends.count (i) ? host.ends.at (i) : 0, 1) << id;
            EXPECT_EQ (host.changes.count (i) ? host.changes.at (i) : 0, 1) << id;
        }
    }

    void expectBoard (int chain, int pedalBoard, int pedalSlots, int pedalOrder)
    {
        EXPECT_EQ ((int) rig->get ("pedalChain"), chain);
        EXPECT_EQ ((int) rig->get ("pedalBoard"), pedalBoard);
        EXPECT_EQ ((int) rig->get ("pedalSlots"), pedalSlots);
        EXPECT_EQ ((int) rig->get ("pedalOrder"), pedalOrder);
    }
};

TEST_F (BoardWindow, DragAddAndRemovePedalsWithTheMouse)
{
    rig->set ("pedalChain", 0x21); // Scream, Snarl
    rig->set ("p1On", 1.0f);
    rig->set ("p2On", 1.0f);
    showBoard();
    screenshot ("board_before");

    // Scream, grabbed by its name plate, goes to the third slot; Snarl moves to the first.
    {
        HostRecorder host;
        processor().addListener (&host);
        // Pressed, moved half-way and held for a look at the floating pedal, then released.
        const auto from = screenPoint (268, 880);
        const auto to = screenPoint (268 + 985, 880);
        xdotool ({ "mousemove", std::to_string (from.x), std::to_string (from.y) });
        pump (50);
        xdotool ({ "mousedown", "1" });
        pump (50);

        for (int step = 1; step <= 30; ++step)
        {
            const auto at = from + (to - from) * step / 30;
            xdotool ({ "mousemove", std::to_string (at.x), std::to_string (at.y) });
            pump (15);

            if (step == 15)
            {
                // Half-way: the pedal floats over the second slot.
                EXPECT_TRUE (pumpUntil ([this] { return model().isDragRunning() && model().dragX > 400; }));
                screenshot ("board_during_drag");
            }
        }

        xdotool ({ "mouseup", "1" });
        EXPECT_TRUE (pumpUntil ([this] { return model().dragPedal < 0 && chainIs (0x102); }));
        pump (100);
        processor().removeListener (&host);

        expectBoardWrittenOnce (host);
        expectBoard (0x102, 2 + 1 * 49, 2 + 1 * 25, 6);
        EXPECT_EQ (rig->get ("p1On"), 1.0f) << "a move switches nothing off";
    }
    screenshot ("board_after_drag");

    // The empty fourth slot: its menu, and the first pedal it offers (Hyper).
    {
        HostRecorder host;
        processor().addListener (&host);
        clickAtDesign (1755, 700);
        ASSERT_TRUE (pumpUntil (aMenuIsOpen)) << "the add menu opens asynchronously";
        pump (100);
        xdotool ({ "key", "Down" });
        xdotool ({ "key", "Return" });
        EXPECT_TRUE (pumpUntil ([this] { return chainIs (0x3102) && !aMenuIsOpen(); }));
        pump (100);
        processor().removeListener (&host);

        expectBoardWrittenOnce (host);
        expectBoard (0x3102, 2 + 1 * 49 + 3 * 343, 2 + 1 * 25 + 3 * 125, 6);
        EXPECT_EQ (rig->get ("p3On"), 1.0f);
    }
    screenshot ("board_after_add");

    // The REMOVE handle of the first slot (Snarl: its right edge at 30 + 29 + 423).
    {
        HostRecorder host;
        processor().addListener (&host);
        clickAtDesign (482 - 17, 361);
        EXPECT_TRUE (pumpUntil ([this] { return chainIs (0x3100); }));
        pump (100);
        processor().removeListener (&host);

        expectBoardWrittenOnce (host);
        expectBoard (0x3100, 1 * 49 + 3 * 343, 1 * 25 + 3 * 125, 2);
        EXPECT_EQ (rig->get ("p2On"), 0.0f);
    }
    screenshot ("board_after_remove");
}

TEST_F (BoardWindow, TheInformationOverlayOpensFromTheLogoAndEscapeClosesIt)
{
    showBoard();
    clickAt (screenCentre (EditorTestAccess::topStrip (editor()).logoButton));
    ASSERT_TRUE (pumpUntil ([this] { return InfoOverlay::findWithin (editor()) != nullptr; }));
    screenshot ("info_overlay");

    xdotool ({ "key", "shift+Escape" });
    EXPECT_FALSE (pumpUntil ([this] { return InfoOverlay::findWithin (editor()) == nullptr; }, 500));

    xdotool ({ "key", "Escape" });
    EXPECT_TRUE (pumpUntil ([this] { return InfoOverlay::findWithin (editor()) == nullptr; }));
}
} // namespace
