/*
 * Joins the board's controls, its model and its painter into one page of the editor. Mouse events
 * go to the model; the page's own methods then lay out pedals, open menus and repaint from the
 * model's state. Each paint or repaint starts from a fresh frame that gathers model, units and
 * effect labels, so the painter needs no copy of them to be kept in step.
 */
#include "editor/board/BoardPage.h"

#include "editor/board/PedalMenus.h"

#include <cmath>

// setup.controls is copied, not moved, because the body still reads its images afterwards.
BoardPage::BoardPage (Setup setup)
    : editor (setup.controls.editor),
      currentPage (setup.controls.currentPage),
      mapping (setup.controls.mapping),
      controls (setup.controls),
      model (setup.controls.parameters, *this)
{
    const auto& images = setup.controls.images;
    BoardPainter::Pictures pictures;
    pictures.boardBackground = images.boardSheetCleared;
    pictures.pedalSheet = images.pedalSheet;
    pictures.fxSheet = images.fxSheet;
    pictures.pedalFaceplates = images.pedalFaceplates;
    pictures.pageUnderlay = setup.pageUnderlay;
    painter.setPictures (std::move (pictures));
}

BoardPage::~BoardPage() = default;

std::vector<BoardPainter::UnitView> BoardPage::unitViews (const std::vector<BoardUnit>& units)
{
    std::vector<BoardPainter::UnitView> views;

    for (const auto& unit : units)
        views.push_back ({ unit.getDesignBounds(),
                           { unit.footswitch.get(), unit.led.get(), unit.switch1.get(), unit.switch2.get() } });

    return views;
}

// Pedals on the board are placed here, but the effect units are only shown or hidden; their bounds
// come from layoutUnits().
void BoardPage::createBoardControls()
{
    controls.createBoardControls();
    layoutPedals();
    showEffectUnits (currentPage == 2);
}

void BoardPage::layoutUnits()
{
    for (auto& unit : controls.pedalUnits)
        controls.layoutBoardUnit (unit);

    for (auto& unit : controls.fxUnits)
        controls.layoutBoardUnit (unit);
}

// Moves each pedal to the slot the model gives it, then shows or hides its controls. It does
// nothing until all seven units exist.
void BoardPage::layoutPedals()
{
    auto& units = controls.pedalUnits;

    if (units.size() < (size_t) board::numPedals)
        return;

    for (int pedal = 0; pedal < board::numPedals; ++pedal)
    {
        auto& unit = units[(size_t) pedal];
        const auto slot = model.slotOfPedal (pedal);

        if (slot >= 0)
        {
            // Pedal 1 in slot 2 gets x = 1015 + 29 = 1044 and width 423. A pedal in no slot keeps
            // its old place and is hidden below.
            unit.x = board::slotLeftEdges[(size_t) slot] + board::pedalOffsets[(size_t) pedal];
            unit.width = board::pedalWidths[(size_t) pedal];
            controls.layoutBoardUnit (unit);
        }

        // The live controls of a pedal being dragged are hidden, since they would otherwise stay
        // behind in its slot.
        const auto dragged = pedal == model.dragPedal && model.isDraggingPedal;
        controls.setBoardUnitVisible (unit, currentPage == 0 && slot >= 0 && !dragged);
    }

    repaintBoardChanges();
}

void BoardPage::showEffectUnits (bool visible)
{
    for (auto& unit : controls.fxUnits)
        controls.setBoardUnitVisible (unit, visible);
}

void BoardPage::updatePageVisibility()
{
    // The hover is cleared before layoutPedals(), whose repaint compares against the model's
    // current state.
    model.hoverSlot = -1;
    model.hoverHandle = -1;
    layoutPedals();
    showEffectUnits (currentPage == 2);
}

void BoardPage::syncBoardSwitches()
{
    controls.syncBoardSwitches();
}

void BoardPage::syncChainFromParameter()
{
    model.syncChainFromParameter();
}

// The frame points into this page's model and view vectors, so it must not outlive the page, and
// the next call overwrites the views it refers to.
BoardPainter::Frame BoardPage::currentFrame()
{
    // Rebuilt each time because the views hold raw pointers to the controls, which
    // createBoardControls() replaces.
    pedalViews = unitViews (controls.pedalUnits);
    fxViews = unitViews (controls.fxUnits);

    BoardPainter::Frame frame;
    frame.currentPage = currentPage;
    frame.mapping = mapping();
    frame.model = &model;
    frame.pedalUnits = &pedalViews;
    frame.fxUnits = &fxViews;
    frame.reverbType = controls.reverbType();
    frame.delayDivision = controls.getLastDelayDivision();
    return frame;
}

void BoardPage::paintBoardAndFx (juce::Graphics& g)
{
    painter.paintBoardAndFx (g, currentFrame());
}

bool BoardPage::isBoardActive() const
{
    return currentPage == 0 && controls.pedalUnits.size() >= (size_t) board::numPedals;
}

juce::Point<int> BoardPage::toDesignPoint (juce::Point<float> pixel) const
{
    const auto m = mapping();

    // Written as a negation so that NaN is caught along with zero and negative scales. The
    // resulting point (0, 0) lies outside every slot and handle.
    if (!(m.scale > 0.0f))
        return {};

    return { (int) std::lround ((pixel.x - (float) m.offsetX) / m.scale),
             (int) std::lround ((pixel.y - (float) m.offsetY) / m.scale) };
}

// Only what the change altered is repainted (a moving pedal's old and new place, the slots that
// changed), so that a drag follows the mouse; the controls that moved repaint themselves. One
// rectangle around it all: a clip of many pieces would cut more antialiased edges.
void BoardPage::repaintBoardChanges()
{
    const auto area = painter.changedArea (currentFrame()).getBounds();

    if (!area.isEmpty())
        editor.repaint (area);
}

void BoardPage::repaintEditor()
{
    repaintBoardChanges();
}

void BoardPage::repaintBoardArea()
{
    repaintBoardChanges();
}

void BoardPage::setPointingCursor (bool pointing)
{
    editor.setMouseCursor (pointing ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);
}

void BoardPage::mouseMove (const juce::MouseEvent& event)
{
    model.mouseMove (event.position);
}

void BoardPage::mouseExit (const juce::MouseEvent&)
{
    model.mouseExit();
}

void BoardPage::mouseDown (const juce::MouseEvent& event)
{
    model.mouseDown (event.position, event.mods.isRightButtonDown());
}

void BoardPage::mouseDrag (const juce::MouseEvent& event)
{
    model.mouseDrag (event.position, event.mouseDownPosition);
}

void BoardPage::mouseUp (const juce::MouseEvent& event)
{
    model.mouseUp (event.position);
}

// Offers to replace or remove the pedal in an occupied slot; an empty or invalid slot opens
// nothing.
void BoardPage::showPedalSlotMenu (int slot)
{
    if (!board::isSlot (slot) || !board::isPedal (model.boardSlots[(size_t) slot]))
        return;

    // The menu is asynchronous, so the slot may hold another pedal by the time an item is chosen.
    // The choice is then dropped rather than applied to the wrong pedal.
    const auto pedalWhenOpened = model.boardSlots[(size_t) slot];
    auto menu = board::buildPedalSlotMenu (model.boardSlots, slot);

    // The editor pointer is tested first in the callback, before anything is read through the
    // captured this.
    menu.showMenuAsync (
        juce::PopupMenu::Options().withMousePosition(),
        [safeEditor = juce::Component::SafePointer<juce::Component> (&editor), this, slot, pedalWhenOpened] (int result)
        {
            // The page lives as long as the editor.
            if (safeEditor == nullptr || model.boardSlots[(size_t) slot] != pedalWhenOpened)
                return;

            if (result >= board::pedalItemBaseId && result < board::pedalItemBaseId + board::numPedals)
                model.setPedalInSlot (slot, result - board::pedalItemBaseId);
            else if (result == board::removeItemId)
                model.removePedalFromSlot (slot);
        });
}

void BoardPage::showAddPedalMenu (int slot)
{
    if (!board::isSlot (slot))
        return;

    auto menu = board::buildAddPedalMenu (model.boardSlots, slot);

    menu.showMenuAsync (juce::PopupMenu::Options().withMousePosition(),
                        [safeEditor = juce::Component::SafePointer<juce::Component> (&editor), this, slot] (int result)
                        {
                            // Item identifiers are the base plus the pedal index, so base + 3 puts
                            // pedal 3 in the slot; any result outside that range changes nothing.
                            if (safeEditor != nullptr && result >= board::pedalItemBaseId
                                && result < board::pedalItemBaseId + board::numPedals)
                                model.setPedalInSlot (slot, result - board::pedalItemBaseId);
                        });
}
