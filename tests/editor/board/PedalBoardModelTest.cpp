/*
 * Tests the board model without an editor: the encoding of the slots into four parameters, the
 * nearest slot, the mouse handling and the pedal menus. The fixture joins a real processor, a fake
 * host that counts the model's requests, and a log of what a plugin host would be told. Tests set
 * up a board with setBoard, which empties the log, then send mouse events or call the model and
 * look at slots, parameters and log together. The log matters because a drag must write once, on
 * release.
 */
#include "editor/board/PedalBoardModel.h"
#include "editor/board/PedalMenus.h"
#include "processor/ProcessorTestHelpers.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Every parameter event the host would see, as "begin:id", "set:id", "end:id".
class HostEventLog : public juce::AudioProcessorListener
{
public:
    // The log registers itself here and leaves in its destructor, so the processor has to outlive
    // it.
    explicit HostEventLog (juce::AudioProcessor& p) : processor (p) { processor.addListener (this); }
    ~HostEventLog() override { processor.removeListener (this); }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override { add ("set", index); }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { add ("begin", index); }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override { add ("end", index); }

    std::vector<std::string> events;

private:
    // Listeners receive an index only. It is turned into the parameter's ID so that expected
    // events stay readable and do not depend on the order of the parameters.
    void add (const char* kind, int index)
    {
        auto* parameter = dynamic_cast<juce::AudioProcessorParameterWithID*> (processor.getParameters()[index]);
        events.push_back (std::string (kind) + ":" + parameter->paramID.toStdString());
    }

    juce::AudioProcessor& processor;
};

// Stands in for the editor: requests are counted or listed instead of carried out. Points are only
// rounded, so pixels and design coordinates agree, and clearing active plays a board that is not
// in use.
class FakeBoardHost : public PedalBoardModel::Host
{
public:
    bool isBoardActive() const override { return active; }
    juce::Point<int> toDesignPoint (juce::Point<float> p) const override { return p.roundToInt(); }
    void layoutPedals() override { ++layouts; }
    void syncBoardSwitches() override { ++switchSyncs; }
    void repaintEditor() override { ++repaints; }
    void repaintBoardArea() override { ++boardRepaints; }
    void setPointingCursor (bool pointing) override { pointingCursor = pointing; }
    void showPedalSlotMenu (int slot) override { slotMenus.push_back (slot); }
    void showAddPedalMenu (int slot) override { addMenus.push_back (slot); }

    bool active = true;
    int layouts = 0, switchSyncs = 0, repaints = 0, boardRepaints = 0;
    bool pointingCursor = false;
    std::vector<int> slotMenus, addMenus;
};

// One complete write of the board. Each parameter has its own gesture, closed before the next
// begins, and the order is part of the comparison.
const std::vector<std::string> writtenOnceWithGestures { "begin:pedalChain", "set:pedalChain", "end:pedalChain",
                                                         "begin:pedalBoard", "set:pedalBoard", "end:pedalBoard",
                                                         "begin:pedalSlots", "set:pedalSlots", "end:pedalSlots",
                                                         "begin:pedalOrder", "set:pedalOrder", "end:pedalOrder" };

class PedalBoardModelTest : public ::testing::Test
{
protected:
    PedalBoardModelTest() : processor (makeProcessorFromFactory()), model (processor->getParameterTree(), host) {}

    // Puts the pedals straight into the slots and writes the parameters to match. The log is
    // emptied last, so a test sees only the events it causes itself.
    void setBoard (std::array<int, 4> slots)
    {
        model.boardSlots = slots;
        model.writeChainParameters();
        log.events.clear();
    }

    int chain() { return (int) plainValue (*processor, "pedalChain"); }
    float value (const char* id) { return plainValue (*processor, id); }

    // A left drag in pixels (scale 1): press, moves, release.
    void drag (juce::Point<float> from, std::initializer_list<juce::Point<float>> path)
    {
        model.mouseDown (from, false);
        // The release happens at the last point of the path, or at the press itself when the path
        // is empty.
        auto last = from;

        for (auto p : path)
        {
            model.mouseDrag (p, from);
            last = p;
        }

        model.mouseUp (last);
    }

    void click (juce::Point<float> at, bool right = false)
    {
        model.mouseDown (at, right);
        model.mouseUp (at);
    }

    // The order of these members matters: the model is built from the processor's parameters and
    // the host, and the log listens to the processor. Destruction runs backwards, so the log
    // unregisters while the processor still exists.
    std::unique_ptr<GRIMHALDEAudioProcessor> processor;
    FakeBoardHost host;
    PedalBoardModel model;
    HostEventLog log { *processor };
};

// Centre of a slot's REMOVE or REPLACE handle, for the pedal it holds.
juce::Point<float> handleCentre (int slot, int pedal, int handle)
{
    return board::handleBox (board::handleAnchor (slot, pedal), handle).getCentre().toFloat();
}
} // namespace

TEST (PedalBoardEncoding, MatchesTheWorkedExamples)
{
    struct Case
    {
        std::array<int, 4> slots;
        PedalBoardModel::ChainValues expected;
    };

    const Case cases[] = {
        { { -1, -1, 6, -1 }, { 0x700, 0, 0, 0 } },
        { { 5, 0, -1, 2 }, { 0x3016, 1042, 380, 2 } },
        { { -1, -1, -1, -1 }, { 0, 0, 0, 0 } },
        { { 3, 2, 1, 0 }, { 0x1234, 4 + 3 * 7 + 2 * 49 + 343, 4 + 3 * 5 + 2 * 25 + 125, 23 } },
    };

    for (const auto& c : cases)
    {
        const auto v = PedalBoardModel::encodeBoard (c.slots);
        // One hex digit per slot, lowest first, holding pedal + 1. Slots 5, 0, -1, 2 give the
        // digits 6, 1, 0, 3 and so 0x3016.
        EXPECT_EQ (v.pedalChain, c.expected.pedalChain);
        // The same digits in base 7: 6 + 1 x 7 + 0 x 49 + 3 x 343 = 1042. Pedal 6 would need the
        // digit 7, which does not fit, so it counts as an empty slot; the first case gives 0 for
        // that reason.
        EXPECT_EQ (v.pedalBoard, c.expected.pedalBoard);
        // Base 5 has room for pedals 0 to 3 only, and higher ones count as empty. Slots 5, 0, -1,
        // 2 become 0, 1, 0, 3, and 1 x 5 + 3 x 125 = 380.
        EXPECT_EQ (v.pedalSlots, c.expected.pedalSlots);
        // The position of the order of pedals 0 to 3 among the 24 sorted permutations, absent
        // pedals following in rising order. Pedals 0 and 2 on the board give 0, 2, 1, 3, which is
        // number 2; the full reverse 3, 2, 1, 0 is number 23.
        EXPECT_EQ (v.pedalOrder, c.expected.pedalOrder);
    }
}

TEST (PedalBoardGeometry, NearestSlotTiesGoToTheLowerSlot)
{
    // Slots 0 and 1 start at 30 and 520, so 275 is exactly half-way and goes to the lower one.
    EXPECT_EQ (board::nearestSlot (275), 0);
    EXPECT_EQ (board::nearestSlot (276), 1);
    EXPECT_EQ (board::nearestSlot (1510), 3);
    EXPECT_EQ (board::nearestSlot (1262), 2); // half-way between 1015 and 1510 is 1262.5
}

TEST_F (PedalBoardModelTest, StartsWithScreamAloneAndReadsTheChainOnce)
{
    EXPECT_EQ (model.boardSlots, (std::array<int, 4> { 0, -1, -1, -1 }));
    setPlainValue (*processor, "pedalChain", 0x3016);

    EXPECT_TRUE (model.syncChainFromParameter());
    EXPECT_EQ (model.boardSlots, (std::array<int, 4> { 5, 0, -1, 2 }));
    // The chain has not changed since the last read, so the second call reports nothing new.
    EXPECT_FALSE (model.syncChainFromParameter());
}

TEST_F (PedalBoardModelTest, DraggingSlotZeroToSlotThreeWritesOnceOnRelease)
{
    setBoard ({ 0, 1, 2, 3 });
    model.mouseDown ({ 200, 700 }, false);

    // Many small steps, the last at x = 1890, so that a write on any single move would show in the
    // log.
    for (float x = 210; x <= 1900; x += 40)
        model.mouseDrag ({ x, 700 }, { 200, 700 });

    EXPECT_TRUE (model.isDraggingPedal);
    EXPECT_EQ (model.boardSlots, (std::array<int, 4> { 1, 2, 3, 0 })); // reordered live under the mouse
    EXPECT_TRUE (log.events.empty()) << "nothing is written while the mouse is down";
    // The pointer moved 1690 to the right, which would put the pedal at 30 + 1690 = 1720. It is
    // held at the last slot's 1510.
    EXPECT_EQ (model.dragX, 1510);

    model.mouseUp ({ 1890, 700 });

    EXPECT_EQ (log.events, writtenOnceWithGestures);
    EXPECT_EQ (chain(), 0x1432);
    EXPECT_EQ (model.dragPedal, -1);
    EXPECT_FALSE (model.isDraggingPedal);
    EXPECT_EQ (value ("p1On"), 0.0f) << "reordering switches nothing on or off";
}

TEST_F (PedalBoardModelTest, DraggingBackwardsShiftsThePedalsBetweenTowardTheOldSlot)
{
    setBoard ({ 0, 1, -1, 3 });
    // The pedal starts at 1510 and moves by 560 - 1600 = -1040 to 470, which is nearest to slot 1
    // at 520. Pedal 1 and the gap behind it each move up one slot.
    drag ({ 1600, 500 }, { { 1500, 500 }, { 1000, 500 }, { 560, 500 } });

    EXPECT_EQ (model.boardSlots, (std::array<int, 4> { 0, 3, 1, -1 }));
    EXPECT_EQ (chain(), 0x0240 + 1);
}

TEST_F (PedalBoardModelTest, AMoveBelowTheThresholdChangesNothing)
{
    setBoard ({ 0, 1, 2, 3 });
    const auto before = model.boardSlots;
    // Both points lie no more than 5 pixels from the press, so this stays a click on the pedal's
    // body, which writes nothing.
    drag ({ 200, 700 }, { { 203, 703 }, { 205, 700 } });

    EXPECT_EQ (model.boardSlots, before);
    EXPECT_TRUE (log.events.empty());
    EXPECT_EQ (model.dragPedal, -1);
}

TEST_F (PedalBoardModelTest, ChainChangesFromOutsideWaitForTheRelease)
{
    setBoard ({ 0, 1, -1, -1 });
    // Reads the chain that setBoard wrote, so the success further down can only come from the
    // change to 0x7.
    model.syncChainFromParameter();
    model.mouseDown ({ 200, 700 }, false);
    setPlainValue (*processor, "pedalChain", 0x7);

    // The press alone holds the change back, even though no drag has begun. The release must not
    // write the old board either, or the new chain would be lost before it is read.
    EXPECT_FALSE (model.syncChainFromParameter());
    model.mouseUp ({ 200, 700 });
    EXPECT_TRUE (model.syncChainFromParameter());
    EXPECT_EQ (model.boardSlots, (std::array<int, 4> { 6, -1, -1, -1 }));
}

TEST_F (PedalBoardModelTest, AddingReplacingAndRemovingSwitchPedalsWithoutGestures)
{
    setBoard ({ 0, 1, -1, -1 });

    model.setPedalInSlot (1, 2); // Snarl replaced by Hyper
    EXPECT_EQ (model.boardSlots, (std::array<int, 4> { 0, 2, -1, -1 }));
    EXPECT_EQ (value ("p2On"), 0.0f);
    EXPECT_EQ (value ("p3On"), 1.0f);
    // The four board parameters come first, then the old pedal goes off and the new one on. These
    // two switches are set without begin and end events.
    auto expected = writtenOnceWithGestures;
    expected.insert (expected.end(), { "set:p2On", "set:p3On" });
    EXPECT_EQ (log.events, expected);

    log.events.clear();
    model.setPedalInSlot (3, 2); // already on the board: ignored
    // There is no slot 4 and, on the next line, no pedal 7: slots run from 0 to 3 and pedals from
    // 0 to 6. Such calls are ignored without a single parameter event.
    model.setPedalInSlot (4, 5);
    model.setPedalInSlot (3, 7);
    EXPECT_TRUE (log.events.empty());

    model.setPedalInSlot (3, 6);
    // Slots 0, 2, -1, 6 give the digits 1, 3, 0, 7, lowest first.
    EXPECT_EQ (chain(), 0x7031);

    model.removePedalFromSlot (0);
    EXPECT_EQ (chain(), 0x7030);
    EXPECT_EQ (value ("p1On"), 0.0f);

    log.events.clear();
    model.removePedalFromSlot (0); // already empty
    EXPECT_TRUE (log.events.empty());
}

TEST_F (PedalBoardModelTest, HandleClicksActOnlyWhenReleasedOverTheSameHandle)
{
    setBoard ({ 0, 1, -1, -1 });

    // Pressed on REMOVE, released over REPLACE: nothing.
    model.mouseDown (handleCentre (1, 1, board::handleRemove), false);
    model.mouseUp (handleCentre (1, 1, board::handleReplace));
    EXPECT_TRUE (log.events.empty());
    EXPECT_TRUE (host.slotMenus.empty());

    click (handleCentre (1, 1, board::handleReplace));
    EXPECT_EQ (host.slotMenus, (std::vector<int> { 1 }));

    // The right button opens the menu even on REMOVE, so it cannot take a pedal off by itself.
    click (handleCentre (1, 1, board::handleRemove), true); // right click: the slot menu
    EXPECT_EQ (host.slotMenus, (std::vector<int> { 1, 1 }));
    EXPECT_TRUE (log.events.empty());

    click (handleCentre (1, 1, board::handleRemove));
    EXPECT_EQ (model.boardSlots, (std::array<int, 4> { 0, -1, -1, -1 }));
    EXPECT_EQ (value ("p2On"), 0.0f);

    // An empty slot reacts over its whole body, and both buttons lead to the same menu for adding
    // a pedal.
    click ({ 1200, 800 }); // an empty slot's body
    click ({ 1700, 800 }, true);
    EXPECT_EQ (host.addMenus, (std::vector<int> { 2, 3 }));
}

TEST_F (PedalBoardModelTest, HoverFollowsHandlesAndEmptySlotsOnly)
{
    setBoard ({ 0, -1, -1, -1 });

    model.mouseMove (handleCentre (0, 0, board::handleRemove));
    EXPECT_EQ (model.hoverSlot, 0);
    EXPECT_EQ (model.hoverHandle, board::handleRemove);
    EXPECT_TRUE (host.pointingCursor);

    // A filled slot reacts to hovering at its handles only, an empty one over its whole body, as
    // the move to x = 700 shows.
    model.mouseMove ({ 200, 700 }); // the pedal's own body
    EXPECT_EQ (model.hoverSlot, -1);
    EXPECT_FALSE (host.pointingCursor);

    model.mouseMove ({ 700, 700 });
    EXPECT_EQ (model.hoverSlot, 1);
    EXPECT_EQ (model.hoverHandle, board::handleBody);

    const auto repaints = host.boardRepaints;
    model.mouseMove ({ 705, 705 });
    EXPECT_EQ (host.boardRepaints, repaints) << "an unchanged hover repaints nothing";

    // Away from every slot the hit test names no slot; nothing may be looked up for it.
    model.mouseMove ({ 1000, 100 });
    EXPECT_EQ (model.hoverSlot, -1);
    EXPECT_EQ (model.hoverHandle, -1);

    model.mouseMove ({ 700, 700 });
    model.mouseExit();
    EXPECT_EQ (model.hoverSlot, -1);

    // An inactive board ignores the pointer: the hover stays cleared from mouseExit, and a press
    // picks up no pedal.
    host.active = false;
    model.mouseMove ({ 700, 700 });
    EXPECT_EQ (model.hoverSlot, -1);
    model.mouseDown ({ 200, 700 }, false);
    EXPECT_EQ (model.dragPedal, -1);
}

TEST (PedalBoardMenus, ListOnlyPedalsOffTheBoard)
{
    // Pedals 1, 4 and 6 are in use, which leaves 0, 2, 3 and 5 to offer. Item IDs are 100 plus the
    // pedal, so the list reads 100, 102, 103, 105 and then 200 for removing.
    const std::array<int, 4> slots { 1, 4, -1, 6 };
    std::vector<std::pair<int, juce::String>> items;
    juce::String header;

    const auto slotMenu = board::buildPedalSlotMenu (slots, 0);

    for (juce::PopupMenu::MenuItemIterator it (slotMenu); it.next();)
    {
        const auto& item = it.getItem();

        if (item.isSectionHeader)
            header = item.text;
        else if (!item.isSeparator)
            items.emplace_back (item.itemID, item.text);
    }

    EXPECT_EQ (header, "REPLACE SNARL WITH");
    ASSERT_EQ (items.size(), 5u);
    EXPECT_EQ (items[0], std::make_pair (100, juce::String ("SCREAM   (green drive)")));
    EXPECT_EQ (items[1].first, 102);
    EXPECT_EQ (items[3], std::make_pair (105, juce::String ("MERCILESS OD-X   (Brenmor Audio, modified overdrive)")));
    EXPECT_EQ (items[4], std::make_pair (200, juce::String ("Remove SNARL from the board")));

    int addItems = 0;

    // The slot is passed counting from 0 but shown counting from 1, so slot 2 appears as SLOT 3.
    const auto addMenu = board::buildAddPedalMenu (slots, 2);

    for (juce::PopupMenu::MenuItemIterator it (addMenu); it.next();)
        if (it.getItem().isSectionHeader)
            EXPECT_EQ (it.getItem().text, "ADD A PEDAL TO SLOT 3");
        else
            ++addItems;

    // Everything except the header is counted, separators too, so 4 means the four free pedals and
    // no entry for removing.
    EXPECT_EQ (addItems, 4);
}
