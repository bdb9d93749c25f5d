/*
 * Turns mouse gestures and menu picks into changes of boardSlots, and keeps that array in step
 * with the "pedalChain" parameter in both directions. A left press either arms a drag (dragPedal)
 * or remembers a slot handle (pressSlot, pressHandle), and the release finishes the one or clicks
 * the other. Edits change boardSlots first and then publish it through writeChainParameters.
 * lastChainValue links the two directions: syncChainFromParameter decodes the parameter only when
 * it differs from that value.
 */
#include "editor/board/PedalBoardModel.h"

#include "dsp/pedals/PedalChain.h"

#include <algorithm>
#include <cmath>

PedalBoardModel::PedalBoardModel (juce::AudioProcessorValueTreeState& parameterTree, Host& boardHost)
    : parameters (parameterTree),
      host (boardHost)
{
}

PedalBoardModel::ChainValues PedalBoardModel::encodeBoard (const std::array<int, board::numSlots>& slots)
{
    using namespace morvak::dsp;

    PedalSlots pedalSlots {};
    std::copy (slots.begin(), slots.end(), pedalSlots.begin());

    ChainValues values;
    values.pedalChain = encodePedalChain (pedalSlots, 16);
    values.pedalBoard = encodePedalChain (pedalSlots, 7);
    values.pedalSlots = encodePedalChain (pedalSlots, 5);

    // The oldest layout knew only the first four pedals: those on the board in slot order, then
    // the rest in ascending order.
    std::array<int, numPedalSlots> order {};
    // Skips a pedal met twice, so each of the numPedalSlots pedals enters order exactly once and
    // next cannot run past its end. Slots { 5, 2, -1, 0 } give 2, 0 here, and the loop below adds
    // 1, 3.
    std::array<bool, numPedalSlots> placed {};
    size_t next = 0;

    for (const auto pedal : slots)
        if (pedal >= 0 && pedal < numPedalSlots && !placed[(size_t) pedal])
        {
            order[next++] = pedal;
            placed[(size_t) pedal] = true;
        }

    for (int pedal = 0; pedal < numPedalSlots; ++pedal)
        if (!placed[(size_t) pedal])
            order[next++] = pedal;

    // The stored value is the index of the matching row, so moving rows within pedalSlotOrders
    // would change what a saved "pedalOrder" means.
    const auto row = std::find (pedalSlotOrders.begin(), pedalSlotOrders.end(), order);
    values.pedalOrder = (int) std::distance (pedalSlotOrders.begin(), row);
    return values;
}

bool PedalBoardModel::syncChainFromParameter()
{
    // While a drag is armed, boardSlots may hold an arrangement not yet written to the parameters,
    // and decoding the old value would undo it.
    if (dragPedal >= 0)
        return false;

    const auto* raw = parameters.getRawParameterValue ("pedalChain");

    if (raw == nullptr)
        return false;

    const auto value = (int) std::lround (raw->load());

    if (value == lastChainValue)
        return false;

    // Remembers the value before clamping; otherwise one outside the range would differ from
    // lastChainValue on every call and be decoded each time.
    lastChainValue = value;
    // The 16 must match the one encodeBoard uses for pedalChain, or a board would not survive
    // being written and read back.
    const auto decoded = morvak::dsp::decodePedalChain (std::clamp (value, 0, morvak::dsp::maxPedalChainValue), 16);
    std::copy (decoded.begin(), decoded.end(), boardSlots.begin());
    hoverSlot = -1;
    hoverHandle = -1;
    host.layoutPedals();
    return true;
}

// Takes a plain value, snaps it to the parameter's range and sends it in normalised form, inside a
// gesture so that the host sees one complete edit. An identifier the tree lacks is skipped.
void PedalBoardModel::writeWithGesture (const juce::String& parameterId, int value)
{
    auto* parameter = parameters.getParameter (parameterId);

    if (parameter == nullptr)
        return;

    const auto& range = parameter->getNormalisableRange();
    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost (range.convertTo0to1 (range.snapToLegalValue ((float) value)));
    parameter->endChangeGesture();
}

void PedalBoardModel::writeChainParameters()
{
    const auto values = encodeBoard (boardSlots);

    // Set first, so that the timer does not take the new value for an outside change.
    lastChainValue = values.pedalChain;
    writeWithGesture ("pedalChain", values.pedalChain);
    writeWithGesture ("pedalBoard", values.pedalBoard);
    writeWithGesture ("pedalSlots", values.pedalSlots);
    writeWithGesture ("pedalOrder", values.pedalOrder);
}

void PedalBoardModel::setPedalOn (int pedal, bool on)
{
    if (auto* parameter = parameters.getParameter (onParameterId (pedal)))
        parameter->setValueNotifyingHost (on ? 1.0f : 0.0f);
}

void PedalBoardModel::clearHover()
{
    hoverSlot = -1;
    hoverHandle = -1;
}

int PedalBoardModel::slotOfPedal (int pedal) const
{
    // Empty slots hold -1, so without this test a search for -1 on { 0, -1, -1, -1 } would report
    // slot 1 as holding a pedal.
    if (pedal < 0)
        return -1;

    for (int slot = 0; slot < board::numSlots; ++slot)
        if (boardSlots[(size_t) slot] == pedal)
            return slot;

    return -1;
}

void PedalBoardModel::setPedalInSlot (int slot, int pedal)
{
    // Refusing a pedal that is already on the board keeps each pedal in at most one slot, which
    // slotOfPedal relies on when it returns the first match.
    if (!board::isSlot (slot) || !board::isPedal (pedal) || slotOfPedal (pedal) >= 0)
        return;

    const auto previous = boardSlots[(size_t) slot];
    boardSlots[(size_t) slot] = pedal;
    writeChainParameters();

    // The replaced pedal has left the board and is switched off; an empty slot's -1 fails the
    // test.
    if (board::isPedal (previous))
        setPedalOn (previous, false);

    setPedalOn (pedal, true);
    clearHover();
    host.layoutPedals();
    host.syncBoardSwitches();
}

void PedalBoardModel::removePedalFromSlot (int slot)
{
    if (!board::isSlot (slot) || !board::isPedal (boardSlots[(size_t) slot]))
        return;

    const auto removed = boardSlots[(size_t) slot];
    // The slot becomes a gap and the others stay put: { 0, 3, 5, -1 } without slot 1 is { 0, -1,
    // 5, -1 }.
    boardSlots[(size_t) slot] = -1;
    writeChainParameters();
    setPedalOn (removed, false);
    clearHover();
    // Needed here because mouseExit returns early once the hover is cleared and would leave the
    // pointing cursor in place.
    host.setPointingCursor (false);
    host.layoutPedals();
    host.syncBoardSwitches();
}

void PedalBoardModel::mouseMove (juce::Point<float> position)
{
    // Stays at its default when the board is inactive or a drag is armed, so an earlier hover is
    // cleared below.
    board::SlotHit hover;

    if (host.isBoardActive() && dragPedal < 0)
    {
        hover = board::hitTestSlotHandle (boardSlots, host.toDesignPoint (position));

        // The body of an occupied slot is the pedal itself: no hover there.
        if (board::isSlot (hover.slot) && hover.handle == board::handleBody
            && board::isPedal (boardSlots[(size_t) hover.slot]))
            hover = {};
    }

    if (hover == board::SlotHit { hoverSlot, hoverHandle })
        return;

    hoverSlot = hover.slot;
    hoverHandle = hover.handle;
    host.setPointingCursor (hoverSlot >= 0);
    host.repaintBoardArea();
}

void PedalBoardModel::mouseExit()
{
    if (hoverSlot < 0 && hoverHandle < 0)
        return;

    clearHover();
    host.setPointingCursor (false);
    host.repaintBoardArea();
}

void PedalBoardModel::mouseDown (juce::Point<float> position, bool rightButton)
{
    // Forgotten before any early return, so that a release cannot act on an earlier press.
    pressSlot = -1;
    pressHandle = -1;

    if (!host.isBoardActive())
        return;

    const auto design = host.toDesignPoint (position);
    const auto hit = board::hitTestSlotHandle (boardSlots, design);

    if (hit.slot < 0)
        return;

    const auto pedal = boardSlots[(size_t) hit.slot];

    if (rightButton)
    {
        if (board::isPedal (pedal))
            host.showPedalSlotMenu (hit.slot);
        else
            host.showAddPedalMenu (hit.slot);

        return;
    }

    // Only arms the drag; isDraggingPedal stays false until mouseDrag has passed the threshold.
    if (hit.handle == board::handleBody && board::isPedal (pedal))
    {
        const auto left = board::slotLeftEdges[(size_t) hit.slot];
        dragPedal = pedal;
        // Keeps the grabbed point under the pointer: with the slot's left edge at 100 and a press
        // at 130 the offset is 30, so a pointer at 180 puts dragX at 150.
        dragGrabOffset = design.x - left;
        dragX = left;
        isDraggingPedal = false;
        return;
    }

    pressSlot = hit.slot;
    pressHandle = hit.handle;
}

void PedalBoardModel::mouseDrag (juce::Point<float> position, juce::Point<float> pressPosition)
{
    if (dragPedal < 0)
        return;

    if (!isDraggingPedal)
    {
        // Measured in editor pixels, not design units. The test is skipped once passed, so moving
        // back toward the press point does not end the drag.
        if ((int) std::lround (position.getDistanceFrom (pressPosition)) < board::dragThresholdPixels)
            return;

        isDraggingPedal = true;
        clearHover();
        host.layoutPedals(); // hides the dragged pedal's controls
    }

    dragX = std::clamp (
        host.toDesignPoint (position).x - dragGrabOffset, board::slotLeftEdges.front(), board::slotLeftEdges.back());

    const auto current = slotOfPedal (dragPedal);
    const auto target = board::nearestSlot (dragX);

    if (current >= 0 && target != current)
    {
        // The pedals in between move one slot toward where the dragged one came from.
        const auto first = boardSlots.begin() + std::min (current, target);
        // One past the higher of the two slots, as std::rotate expects. With { 0, 3, 5, -1 },
        // dragging slot 0 to slot 2 gives { 3, 5, 0, -1 }, and dragging slot 2 to slot 0 gives {
        // 5, 0, 3, -1 }. The parameters are not written until endDrag.
        const auto last = boardSlots.begin() + std::max (current, target) + 1;

        if (current < target)
            std::rotate (first, first + 1, last);
        else
            std::rotate (first, last - 1, last);

        host.layoutPedals();
    }

    host.repaintEditor();
}

void PedalBoardModel::endDrag()
{
    // Saved before the drag state is cleared, because layoutPedals must already see the drag as
    // over. A press that never passed the threshold then writes nothing.
    const auto wasDragging = isDraggingPedal;
    dragPedal = -1;
    isDraggingPedal = false;
    host.layoutPedals();

    if (wasDragging)
        writeChainParameters();

    host.repaintEditor();
}

void PedalBoardModel::mouseUp (juce::Point<float> position)
{
    if (pressSlot < 0)
    {
        if (dragPedal >= 0)
            endDrag();

        return;
    }

    const board::SlotHit press { pressSlot, pressHandle };
    pressSlot = -1;
    pressHandle = -1;

    // A click counts only when released on the handle and slot where it began, so sliding off
    // cancels it.
    if (board::hitTestSlotHandle (boardSlots, host.toDesignPoint (position)) != press)
        return;

    if (press.handle == board::handleReplace)
        host.showPedalSlotMenu (press.slot);
    else if (press.handle == board::handleRemove)
        removePedalFromSlot (press.slot);
    else if (!board::isPedal (boardSlots[(size_t) press.slot]))
        host.showAddPedalMenu (press.slot);
}
