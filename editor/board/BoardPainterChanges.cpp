// What changes of the board the painter tells apart: the key of its composed layer, and the
// areas a change of the board, the drag or the hover has to repaint.
#include "editor/board/BoardPainter.h"

#include "editor/board/BoardPaintAreas.h"

#include <tuple>

// Scale is compared exactly, so the smallest change of zoom makes two keys unequal.
bool BoardPainter::LayerKey::operator== (const LayerKey& other) const
{
    return page == other.page && scale == other.scale && offsetX == other.offsetX && offsetY == other.offsetY
           && slots == other.slots && dragPedal == other.dragPedal && reverbType == other.reverbType
           && delayDivision == other.delayDivision && shadowedBounds == other.shadowedBounds;
}

// Values the current page does not draw keep their defaults in the key. A new reverb type on page
// 0, for example, leaves the key as it was and costs no recomposing.
BoardPainter::LayerKey BoardPainter::layerKeyFor (const Frame& frame) const
{
    LayerKey key;
    key.page = frame.currentPage;
    key.scale = frame.mapping.scale;
    key.offsetX = frame.mapping.offsetX;
    key.offsetY = frame.mapping.offsetY;

    if (frame.currentPage == 0 && frame.model != nullptr)
    {
        key.slots = frame.model->boardSlots;
        // The pedal enters the key only while the drag runs; a dragPedal set before that leaves -1
        // here, so the layer stays valid.
        key.dragPedal = frame.model->isDragRunning() ? frame.model->dragPedal : -1;
    }

    if (frame.currentPage == 2)
    {
        key.reverbType = frame.reverbType;
        key.delayDivision = frame.delayDivision;
    }

    // A shadow follows its control's bounds and visibility.
    const auto* units = frame.currentPage == 0 ? frame.pedalUnits : (frame.currentPage == 2 ? frame.fxUnits : nullptr);

    // Null and hidden controls still push an empty rectangle. This keeps position i tied to the
    // same control from one key to the next (unit index times 4 plus control index), which
    // layerChanges relies on when it compares entry by entry.
    if (units != nullptr)
        for (const auto& unit : *units)
            for (const auto* control : unit.shadowedControls)
                key.shadowedBounds.push_back (control != nullptr && control->isVisible() ? control->getBounds()
                                                                                         : juce::Rectangle<int>());

    return key;
}

juce::Rectangle<int> BoardPainter::layerAreaFor (const Frame& frame)
{
    // The layer spans the canvas and the sheet, which reaches 40 units above the canvas.
    return frame.mapping.toPixels (juce::Rectangle<int> (0, -40, 2000, 1388));
}

// Off page 0 or without a model this gives the default look, in which no slot holds a pedal, drag
// or hover.
BoardPainter::SlotLook BoardPainter::slotLookFor (const Frame& frame, int slot)
{
    if (frame.currentPage != 0 || frame.model == nullptr)
        return {};

    const auto& model = *frame.model;
    SlotLook look;
    look.pedal = model.boardSlots[(size_t) slot];
    look.dragRuns = model.isDragRunning();
    // The isPedal test comes first so that an empty slot cannot match an unset dragPedal.
    look.isDragSlot = look.dragRuns && board::isPedal (look.pedal) && look.pedal == model.dragPedal;
    // Unlike dragRuns this is already true when dragPedal is set but the drag does not run yet,
    // and it is true for every slot at once.
    look.pendingDrag = model.dragPedal >= 0;
    look.hoverHandle = model.hoverSlot == slot ? model.hoverHandle : -2;
    return look;
}

// Empty unless a drag runs on page 0. The 2 pixel margin applies to both the stored and the new
// area, so the old position is covered too.
juce::Rectangle<int> BoardPainter::floatingAreaFor (const Frame& frame)
{
    if (frame.currentPage != 0 || frame.model == nullptr || !frame.model->isDragRunning()
        || !board::isPedal (frame.model->dragPedal))
        return {};

    return board::floatingPedalRectangle (frame.mapping, frame.model->dragX).expanded (2);
}

// No value means compose everything; an empty list means the layer can stay as it is.
std::optional<juce::RectangleList<int>> BoardPainter::layerChanges (const LayerKey& from, const LayerKey& to)
{
    if (from.page != to.page || from.scale != to.scale || from.offsetX != to.offsetX || from.offsetY != to.offsetY
        || from.reverbType != to.reverbType || from.delayDivision != to.delayDivision
        || from.shadowedBounds.size() != to.shadowedBounds.size())
        return std::nullopt;

    const board::ScreenMapping mapping { to.scale, to.offsetX, to.offsetY };
    juce::RectangleList<int> changes;

    // A slot's faceplate, dimming and name box follow its pedal and whether a drag runs.
    const auto slotLayer = [] (const LayerKey& key, int slot)
    {
        const auto pedal = key.slots[(size_t) slot];
        // Say pedal 2 sits in slot 0 and pedal 5 in slot 1 when a drag of pedal 2 begins: slot 0
        // goes from (2, false, false) to (2, true, true) and slot 1 from (5, false, false) to (5,
        // true, false). Both are composed again. Later mouse moves leave the tuples equal until a
        // slot changes its pedal.
        return std::make_tuple (pedal, key.dragPedal >= 0, board::isPedal (pedal) && pedal == key.dragPedal);
    };

    for (int slot = 0; slot < board::numSlots; ++slot)
        if (slotLayer (from, slot) != slotLayer (to, slot))
            changes.add (board::slotPictureArea (mapping, slot));

    const auto shadowArea = [] (juce::Rectangle<int> bounds, size_t control) -> juce::Rectangle<int>
    {
        const auto shadow = board::controlShadow (bounds, control);
        return shadow && !bounds.isEmpty() ? shadow->ellipse().getSmallestIntegerContainer().expanded (2)
                                           : juce::Rectangle<int>();
    };

    for (size_t i = 0; i < to.shadowedBounds.size(); ++i)
        if (from.shadowedBounds[i] != to.shadowedBounds[i])
            for (const auto& bounds : { from.shadowedBounds[i], to.shadowedBounds[i] })
                changes.add (shadowArea (bounds, i));

    // Antialiased shapes come out a little different where a clip cuts through them: the
    // changes grow until they hold every shadow, name box and arrow they touch, whole.
    std::vector<juce::Rectangle<int>> shapes;

    for (size_t i = 0; i < to.shadowedBounds.size(); ++i)
        shapes.push_back (shadowArea (to.shadowedBounds[i], i));

    for (int slot = 0; slot < board::numSlots; ++slot)
    {
        shapes.push_back (mapping.toPixels (board::slotNameBox (slot)).expanded (2));
        shapes.push_back (mapping.toPixels (board::slotNameBox (slot).translated (116, 0).withWidth (34)).expanded (2));
    }

    // One pass is not enough: a shape added late in the list may cut into one tested earlier. The
    // loop ends because an added shape is contained from then on and the list of shapes is fixed.
    for (auto grown = true; grown;)
    {
        grown = false;

        for (const auto& shape : shapes)
            if (!shape.isEmpty() && changes.intersectsRectangle (shape) && !changes.containsRectangle (shape))
            {
                changes.add (shape);
                grown = true;
            }
    }

    return changes;
}

// Compares with the state stored at the last paint and changes none of it, so asking twice before
// a paint gives the same answer.
juce::RectangleList<int> BoardPainter::changedArea (const Frame& frame) const
{
    const auto layerArea = layerAreaFor (frame);

    if (staticLayer.isNull() || staticLayerArea != layerArea)
        return juce::RectangleList<int> (layerArea);

    auto changes = layerChanges (staticLayerKey, layerKeyFor (frame));

    if (!changes)
        return juce::RectangleList<int> (layerArea);

    if (frame.currentPage == 0)
    {
        // Placeholders, handles and hover are not part of the layer key, so they need this
        // comparison of their own.
        for (int slot = 0; slot < board::numSlots; ++slot)
            if (!(slotLookFor (frame, slot) == paintedSlots[(size_t) slot]))
                changes->add (board::slotDecorationArea (frame.mapping, slot));

        const auto floating = floatingAreaFor (frame);

        if (floating != paintedFloating)
        {
            // Both places are added: the new one to draw the pedal, the old one to remove it. When
            // only dragX changes, these two are the whole repaint.
            changes->add (floating);
            changes->add (paintedFloating);
        }
    }

    return *changes;
}
