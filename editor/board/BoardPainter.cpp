/*
 * Draws the pedal board page and the effects page from a frame that carries the page number, the
 * pixel mapping, the model and the units. What does not follow the mouse is composed into one
 * opaque static layer, and a paint redraws that layer whole, in part or not at all, depending on
 * how its key and area compare with the last ones. Handles, placeholders and the dragged pedal
 * then go on top of the layer at each paint of page 0. Underneath sit caches that feed one
 * another: pictures scaled to pixels, faceplates unpacked for the byte blending, and a base of
 * page picture plus sheet. Because those caches are not keyed on the pictures they began with, new
 * pictures must come in through setPictures, which empties them together.
 */
#include "editor/board/BoardPainter.h"

#include "editor/board/BoardFonts.h"
#include "editor/board/BoardPaintAreas.h"
#include "editor/controls/CorvelReadoutButton.h"
#include "editor/skin/TiledPictureDraw.h"

#include <algorithm>
#include <cmath>

namespace
{
juce::Colour whiteAlpha (int alpha)
{
    // The cast picks the overload that takes 0 to 255 instead of the float one from 0 to 1. Alpha
    // must stay within 0 to 255, where 178 is about 70 percent.
    return juce::Colours::white.withAlpha ((juce::uint8) alpha);
}
juce::Colour blackAlpha (int alpha)
{
    return juce::Colours::black.withAlpha ((juce::uint8) alpha);
}

// Dereferences without a check, so callers must already know that frame.model is set.
// paintBoardAndFx and composeStaticLayer test it before they call the painting methods that come
// here.
const PedalBoardModel& requireModel (const BoardPainter::Frame& frame)
{
    return *frame.model;
}
} // namespace

// Indexed by pedal number in paintSlotLabels, so the order has to follow the pedal numbering.
const juce::StringArray BoardPainter::slotNames { "SCREAM", "SNARL", "HYPER", "CHAOS", "MERCILESS", "OD-X", "SWOLE" };
// The four entries match the clamp to 0..3 in paintEffectLabels; a new name needs a wider clamp
// there.
const juce::StringArray BoardPainter::reverbTypeNames { "ROOM", "PLATE", "HALL", "SPRING" };
// Runs from the shortest note to the longest, with T for triplet (two thirds) and D for dotted
// (one and a half). That is why 1/32T, a 48th, comes before 1/64D, three 128ths. The 21 entries
// match the clamp to 0..20 in paintEffectLabels.
const juce::StringArray BoardPainter::noteDivisionNames { "1/64T", "1/64", "1/32T", "1/64D", "1/32", "1/16T", "1/32D",
                                                          "1/16",  "1/8T", "1/16D", "1/8",   "1/4T", "1/8D",  "1/4",
                                                          "1/2T",  "1/4D", "1/2",   "1/1T",  "1/2D", "1/1",   "1/1D" };

// Holds one scaled copy, for the last source and size asked for. The returned reference is to that
// copy, so the next call on the same object can change what it shows. A null source or an empty
// target drops the copy and returns a null image, which callers test for.
const juce::Image& BoardPainter::ScaledImage::get (const juce::Image& sourceImage, juce::Rectangle<int> target)
{
    if (sourceImage.isNull() || target.isEmpty())
    {
        image = {};
        size = {};
        source = nullptr;
        return image;
    }

    // Only the pixel data's identity and the target's width and height count. The position is
    // ignored, so a pedal that floats along with the mouse is not resampled at each step.
    if (image.isNull() || source != sourceImage.getPixelData() || size.getWidth() != target.getWidth()
        || size.getHeight() != target.getHeight())
    {
        source = sourceImage.getPixelData();
        size = target.withZeroOrigin();

        // At equal size the image is shared, not resampled, and so keeps the source's exact
        // pixels.
        if (sourceImage.getBounds() == size)
            return image = sourceImage;

        // Into a cleared image: Image::rescaled leaves an opaque one uninitialised, which shows
        // at the edges the resampling reaches past.
        image = juce::Image (sourceImage.getFormat(), size.getWidth(), size.getHeight(), true);
        juce::Graphics g (image);
        g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
        // Width and height get their own factors, so the picture fills the target even when
        // rounding to pixels has changed its proportions slightly.
        g.drawImageTransformed (
            sourceImage,
            juce::AffineTransform::scale ((float) size.getWidth() / (float) sourceImage.getWidth(),
                                          (float) size.getHeight() / (float) sourceImage.getHeight()),
            false);
    }

    return image;
}

// Drops what was derived from the old pictures. The null static layer makes the next paint compose
// everything, and the base layer has to go too because its key holds just the page and the
// mapping. floatingComposite can stay, as it is drawn afresh at each use.
void BoardPainter::setPictures (Pictures newPictures)
{
    pictures = std::move (newPictures);
    scaledBoardSheet = {};
    scaledFxSheet = {};
    scaledUnderlay = {};
    scaledFaceplates = {};
    unpackedFaceplates = {};
    staticLayer = {};
    baseLayer = {};
}

// Gives design coordinates, which the caller maps to pixels: a box 280 wide, centred 10 left of 77
// percent of the unit's width. For a unit at (100, 200) of 600 by 500 the centre is 552 and the
// top 200 + 300 - 30 = 470, so the box starts at (412, 470).
juce::Rectangle<int> BoardPainter::reverbTypeLabelArea (juce::Rectangle<int> chamber)
{
    const auto X = (float) chamber.getX(), Y = (float) chamber.getY();
    const auto W = (float) chamber.getWidth(), H = (float) chamber.getHeight();
    return { (int) std::lround (X + 0.77f * W - 10.0f) - 140, (int) std::lround (Y + 0.6f * H - 30.0f), 280, 30 };
}

// The counterpart for the other unit, centred 10 right of 23 percent of the width and starting at
// its height without moving up. A unit at (100, 200) of 600 by 500 gives centre 248 and top 347.6,
// hence a box at (108, 348).
juce::Rectangle<int> BoardPainter::delayDivisionLabelArea (juce::Rectangle<int> echo)
{
    const auto X = (float) echo.getX(), Y = (float) echo.getY();
    const auto W = (float) echo.getWidth(), H = (float) echo.getHeight();
    return { (int) std::lround (X + 0.23f * W + 10.0f) - 140, (int) std::lround (Y + 0.2952f * H), 280, 30 };
}

void BoardPainter::paintBoardAndFx (juce::Graphics& g, const Frame& frame)
{
    const auto layerArea = layerAreaFor (frame);
    auto key = layerKeyFor (frame);

    // With no layer, or one of another area, there is nothing to update in part, so the keys are
    // not even compared.
    if (staticLayer.isNull() || staticLayerArea != layerArea)
    {
        staticLayerKey = std::move (key);
        composeStaticLayer (frame, layerArea, nullptr);
    }
    else if (!(key == staticLayerKey))
    {
        // Only the parts that changed are drawn again, unless the page or the size changed.
        const auto changes = layerChanges (staticLayerKey, key);
        // layerChanges needs the old key, so it is replaced only after the comparison. An empty
        // optional becomes nullptr below, which asks for the whole layer.
        staticLayerKey = std::move (key);
        composeStaticLayer (frame, layerArea, changes ? &*changes : nullptr);
    }

    if (staticLayer.isValid())
        tiled_picture_draw::draw (g, staticLayer, staticLayerArea.getX(), staticLayerArea.getY());

    // Records each slot's look and the floating pedal's area as of this paint, on either page, so
    // that the record belongs to the frame last drawn.
    for (int slot = 0; slot < board::numSlots; ++slot)
        paintedSlots[(size_t) slot] = slotLookFor (frame, slot);

    paintedFloating = floatingAreaFor (frame);

    if (frame.currentPage == 0 && frame.model != nullptr)
    {
        // The decorations come before the dragged pedal, which has to cover them.
        paintSlotDecorations (g, frame);
        paintFloatingPedal (g, frame);
    }
}

// A null changes pointer means the whole layer, while an empty list means nothing to redraw. A
// list is honoured only if the present layer already has this area; otherwise a new layer is made
// and drawn in full. An empty area leaves the layer null.
void BoardPainter::composeStaticLayer (const Frame& frame,
                                       juce::Rectangle<int> area,
                                       const juce::RectangleList<int>* changes)
{
    if (changes == nullptr || staticLayer.isNull() || staticLayerArea != area)
    {
        staticLayerArea = area;
        staticLayer = {};
        changes = nullptr;

        if (area.isEmpty())
            return;

        staticLayer = juce::Image (juce::Image::RGB, area.getWidth(), area.getHeight(), true);
    }

    if (changes != nullptr && changes->isEmpty())
        return;

    const auto& base = baseLayerFor (frame, area);
    juce::Graphics g (staticLayer);
    // Moves the origin so that what follows can draw in the editor's pixels: with the area at (10,
    // 20), editor pixel (10, 20) lands on the layer's (0, 0).
    g.setOrigin (-area.getPosition());

    if (changes != nullptr)
        g.reduceClipRegion (*changes);

    // Drawn again from the bottom up: the page picture and the sheet, then what lies on them.
    if (base.isValid())
        g.drawImageAt (base, area.getX(), area.getY());

    const auto hasPedalUnits = frame.pedalUnits != nullptr && !frame.pedalUnits->empty();
    // Three units are required because the equaliser panel and the effect labels read indices 0 to
    // 2.
    const auto hasFxUnits = frame.fxUnits != nullptr && frame.fxUnits->size() >= 3;

    if (frame.currentPage == 0 && frame.model != nullptr)
    {
        // Writes to the layer's bytes and not through g, so the clip set above does not hold it
        // back and the region must be passed along. It has to follow the base, which would
        // otherwise cover the faceplates, and precede the labels.
        paintFaceplates (frame, changes != nullptr ? *changes : juce::RectangleList<int> (area));

        if (hasPedalUnits)
            paintSlotLabels (g, frame);
    }

    // The panel goes in before the control shadows, and the labels after both, so that neither
    // covers the text.
    if (frame.currentPage == 2 && hasFxUnits)
        paintEqualiserPanel (g, frame, (*frame.fxUnits)[2]);

    if (frame.currentPage == 0 && hasPedalUnits)
        for (const auto& unit : *frame.pedalUnits)
            paintKnobGlows (g, unit);

    if (frame.currentPage == 2 && frame.fxUnits != nullptr)
        for (const auto& unit : *frame.fxUnits)
            paintKnobGlows (g, unit);

    if (frame.currentPage == 2 && hasFxUnits)
        paintEffectLabels (g, frame);
}

// Keeps the page picture and sheet ready composed, so that a partial redraw copies them instead of
// drawing two large pictures again. The reference holds until the next call, which may replace the
// layer.
const juce::Image& BoardPainter::baseLayerFor (const Frame& frame, juce::Rectangle<int> area)
{
    const BaseKey key { frame.currentPage, frame.mapping.scale, frame.mapping.offsetX, frame.mapping.offsetY };

    if (baseLayer.isValid() && baseLayerKey == key && baseLayer.getBounds() == area.withZeroOrigin())
        return baseLayer;

    baseLayerKey = key;
    baseLayer = juce::Image (juce::Image::RGB, area.getWidth(), area.getHeight(), true);
    juce::Graphics g (baseLayer);
    g.setOrigin (-area.getPosition());

    const auto underlayArea = frame.mapping.toPixels (juce::Rectangle<int> (0, 0, 2000, 1348));
    const auto& underlay = scaledUnderlay.get (pictures.pageUnderlay, underlayArea);

    if (underlay.isValid())
        g.drawImageAt (underlay, underlayArea.getX(), underlayArea.getY());

    paintSheet (g, frame);
    return baseLayer;
}

void BoardPainter::paintSheet (juce::Graphics& g, const Frame& frame)
{
    // Page 0 prefers the board background and falls back to the pedal sheet when there is none.
    // Any other page takes the effects sheet.
    const auto& source = frame.currentPage == 0
                             ? (pictures.boardBackground.isValid() ? pictures.boardBackground : pictures.pedalSheet)
                             : pictures.fxSheet;
    // The sheet is as large as the underlay but sits 40 design units higher, at half scale 20
    // pixels, so the lowest 40 units of the underlay are not covered by it.
    const auto target = frame.mapping.toPixels (juce::Rectangle<int> (0, -40, 2000, 1348));
    // Each page has its own cache, so switching between them does not force a new scaling.
    const auto& scaled = (frame.currentPage == 0 ? scaledBoardSheet : scaledFxSheet).get (source, target);

    if (scaled.isValid())
        g.drawImageAt (scaled, target.getX(), target.getY());
}

// Straight into the layer: the framework's blend of each faceplate, then during a drag a fill of
// black at alpha 0x73 over its slot, to the same bits, many bytes at once. A drag that reorders
// the board composes two slots again on one mouse move.
void BoardPainter::paintFaceplates (const Frame& frame, const juce::RectangleList<int>& region)
{
    const auto& model = requireModel (frame);
    const auto dragRuns = model.isDragRunning();
    // With no drag running, -1 matches no slot, so none is left out below.
    const auto dragSlot = dragRuns ? model.slotOfPedal (model.dragPedal) : -1;
    // A factor in 256ths: 0x73 is 115, which leaves 141 during a drag, so a channel of 200 ends
    // near 110. The value 256 leaves the colours as they are.
    const unsigned darken = dragRuns ? 256u - 0x73u : 256u;
    const juce::Image::BitmapData layer (staticLayer, juce::Image::BitmapData::readWrite);

    for (int slot = 0; slot < board::numSlots; ++slot)
    {
        const auto pedal = model.boardSlots[(size_t) slot];

        // The dragged pedal's slot and slots without a pedal keep the bare base here;
        // paintSlotDecorations gives them their outlines.
        if (slot == dragSlot || !board::isPedal (pedal))
            continue;

        const auto area = frame.mapping.toPixels (board::slotRectangle (slot));
        const auto& faceplate = scaledFaceplates[(size_t) pedal].get (pictures.pedalFaceplates[(size_t) pedal], area);

        if (faceplate.isNull())
            continue;

        const auto& unpacked = unpackedFaceplate (pedal, faceplate);

        for (auto part : region)
        {
            // Cut to the slot and the layer, since the rows below are addressed without bounds
            // checks. A part that misses the slot becomes empty and its loop does not run.
            part = part.getIntersection (area).getIntersection (staticLayerArea);

            for (int y = part.getY(); y < part.getBottom(); ++y)
            {
                auto* out = layer.getPixelPointer (part.getX() - staticLayerArea.getX(), y - staticLayerArea.getY());
                // One editor pixel is addressed in two systems: relative to the layer for the
                // output, relative to the slot for the faceplate. Colours and alphas both take
                // three entries per pixel, so a part starting 10 pixels into the slot begins at
                // entry 30.
                const auto first = static_cast<size_t> (part.getX() - area.getX()) * 3;
                premultiplied_blend::blendRow (unpacked.rowBytes (y - area.getY()) + first,
                                               unpacked.rowAlphas (y - area.getY()) + first,
                                               out,
                                               out,
                                               part.getWidth() * 3,
                                               256u,
                                               darken);
            }
        }
    }
}

// The parts that follow the hover: placeholders and handles.
void BoardPainter::paintSlotDecorations (juce::Graphics& g, const Frame& frame) const
{
    const auto& model = requireModel (frame);
    const auto dragRuns = model.isDragRunning();
    const auto dragSlot = dragRuns ? model.slotOfPedal (model.dragPedal) : -1;

    for (int slot = 0; slot < board::numSlots; ++slot)
    {
        const auto pedal = model.boardSlots[(size_t) slot];

        // The dragged pedal's own slot gets just an outline. Handles appear only while no drag
        // runs, and only on pedals that have a picture.
        if (slot == dragSlot || !board::isPedal (pedal))
            paintEmptySlots (g, frame, slot, slot == dragSlot);
        else if (!dragRuns && pictures.pedalFaceplates[(size_t) pedal].isValid())
            paintSlotHandles (g, frame, slot);
    }
}

void BoardPainter::paintFloatingPedal (juce::Graphics& g, const Frame& frame)
{
    const auto& model = requireModel (frame);

    if (!model.isDragRunning() || !board::isPedal (model.dragPedal))
        return;

    const auto w = frame.mapping.toPixelsLength ((float) board::slotWidth);
    const auto h = frame.mapping.toPixelsLength ((float) board::slotDrawHeight);
    const auto floating = juce::Rectangle<int> (
        frame.mapping.toPixelsX ((float) model.dragX), frame.mapping.toPixelsY ((float) board::dragDrawTop), w, h);
    const auto& faceplate =
        scaledFaceplates[(size_t) model.dragPedal].get (pictures.pedalFaceplates[(size_t) model.dragPedal], floating);

    // The order matters: without a faceplate nothing is drawn, and when composeFloatingPedal
    // returns true the pedal is already in the window. Only its refusal leads to the plain drawing
    // below.
    if (faceplate.isNull() || composeFloatingPedal (g, frame, floating, faceplate))
        return;

    paintFloatingShadow (g, floating);
    // Set after the shadow, whose setColour would otherwise replace the opacity that the image is
    // drawn with.
    g.setOpacity (floatingOpacity / 255.0f);
    g.drawImageAt (faceplate, floating.getX(), floating.getY());
    g.setOpacity (1.0f);
}

void BoardPainter::paintFloatingShadow (juce::Graphics& g, juce::Rectangle<int> floating)
{
    const auto w = floating.getWidth(), h = floating.getHeight();
    g.setColour (juce::Colour (0x50000000));
    // The offsets are pixels and do not scale. For a pedal of 490 by 800 the shadow is 454 by 764,
    // inset 18 at the left and right, 28 at the top and 8 at the bottom. It thus stays within the
    // pedal's rectangle and shows through the translucent picture. The lower limit of 0 covers
    // tiny sizes.
    g.fillRoundedRectangle ((float) floating.getX() + 18.0f,
                            (float) floating.getY() + 28.0f,
                            (float) std::max (w - 36, 0),
                            (float) std::max (h - 36, 0),
                            0.03f * (float) h);
}

// The translucent pedal follows every mouse move of a drag over a large area. Where the window's
// pixels are the layer's (an unscaled context, the pedal inside the layer), what lies under it is
// composed into an opaque picture and the pedal is blended over that by our own loop, to the bits
// the framework's draw at this opacity gives; the window then only copies it.
bool BoardPainter::composeFloatingPedal (juce::Graphics& g,
                                         const Frame& frame,
                                         juce::Rectangle<int> floating,
                                         const juce::Image& faceplate)
{
    // These tests come before any drawing, so on false the caller can start from an untouched
    // window. The size test matters because the loop reads the faceplate row by row over the whole
    // floating rectangle.
    if (g.getInternalContext().getPhysicalPixelScaleFactor() != 1.0f || staticLayer.isNull()
        || !staticLayerArea.contains (floating) || faceplate.getBounds() != floating.withZeroOrigin())
        return false;

    // A little more than the pedal, so that what is drawn under it comes out as it does in the
    // window, where no edge of a picture cuts through the shapes at the pedal's edges.
    const auto around = floating.expanded (2).getIntersection (staticLayerArea);

    // Reused from one mouse move to the next while the size stays the same. It may start uncleared
    // because the area was cut to the layer, so drawing the layer fills every pixel.
    if (floatingComposite.getBounds() != around.withZeroOrigin())
        floatingComposite = juce::Image (juce::Image::RGB, around.getWidth(), around.getHeight(), false);

    {
        // The block ends this graphics context before the pixels are opened for direct access.
        juce::Graphics under (floatingComposite);
        under.setOrigin (-around.getPosition());
        under.drawImageAt (staticLayer, staticLayerArea.getX(), staticLayerArea.getY());
        // The window already has these decorations, but the opaque composite will cover them
        // there, so they must be drawn into it as well.
        paintSlotDecorations (under, frame);
        paintFloatingShadow (under, floating);
    }

    const auto& unpacked = unpackedFaceplate (requireModel (frame).dragPedal, faceplate);
    // The pedal's place within the composite: normally (2, 2), less where the margin was cut off
    // at the layer's left or top edge.
    const auto inside = floating - around.getPosition();
    const juce::Image::BitmapData out (floatingComposite, juce::Image::BitmapData::readWrite);
    // The renderer blends the first pixel of each run at one multiplier and the rest at another.
    const auto first = premultiplied_blend::firstPixelMultiplier (floatingOpacity);
    const auto rest = premultiplied_blend::runMultiplier (floatingOpacity);

    for (int y = 0; y < inside.getHeight(); ++y)
    {
        auto* row = out.getPixelPointer (inside.getX(), inside.getY() + y);
        const auto* bytes = unpacked.rowBytes (y);
        const auto* alphas = unpacked.rowAlphas (y);
        premultiplied_blend::blendRow (bytes, alphas, row, row, 3, first);
        // Takes the rest of the row after the first pixel's three bytes. The width is at least 1,
        // since a scaled faceplate of empty size is null and the caller stops there, so the count
        // is not negative.
        premultiplied_blend::blendRow (bytes + 3, alphas + 3, row + 3, row + 3, (inside.getWidth() - 1) * 3, rest);
    }

    // An image is drawn at the alpha of the colour last set.
    g.setOpacity (1.0f);
    // Only the pedal's own rectangle is copied to the window; the margin of 2 was needed just for
    // composing.
    g.drawImageAt (floatingComposite.getClippedImage (inside), floating.getX(), floating.getY());
    return true;
}

// The pedal must be a valid index, which both callers check first. Unpacking happens again only
// when the scaled picture is a different one, and keeping that image in from holds its pixel data
// alive, so a later picture cannot turn up at the same address and pass for it.
const premultiplied_blend::UnpackedPicture& BoardPainter::unpackedFaceplate (int pedal, const juce::Image& faceplate)
{
    auto& unpacked = unpackedFaceplates[(size_t) pedal];

    if (unpacked.from.getPixelData() != faceplate.getPixelData())
    {
        unpacked.from = faceplate;
        unpacked.picture.unpack (faceplate);
    }

    return unpacked.picture;
}

void BoardPainter::paintSlotHandles (juce::Graphics& g, const Frame& frame, int slot) const
{
    const auto& model = requireModel (frame);
    const auto pedal = model.boardSlots[(size_t) slot];

    if (!board::isPedal (pedal))
        return;

    const auto anchor = board::handleAnchor (slot, pedal);

    for (const auto handle : { board::handleReplace, board::handleRemove })
    {
        const auto box = frame.mapping.toPixels (board::handleBox (anchor, handle)).toFloat();
        const auto hovered = model.hoverSlot == slot && model.hoverHandle == handle;

        g.setColour (juce::Colour (hovered ? 0xe8303036 : 0xb018181b));
        g.fillEllipse (box);

        // Drawn inward by half the 1.5 stroke so that the ring stays inside the disc; the limit at
        // half the size keeps a tiny box from turning inside out.
        const auto ring =
            box.reduced (std::min (0.75f, box.getWidth() / 2.0f), std::min (0.75f, box.getHeight() / 2.0f));
        g.setColour (whiteAlpha (hovered ? 217 : 89));
        g.drawEllipse (ring, 1.5f);

        const auto b = box.getWidth();
        const auto r = 0.22f * b;
        const auto t = std::max (0.075f * b, 1.5f);
        const auto c = box.getCentre();
        g.setColour (whiteAlpha (hovered ? 255 : 178));

        if (handle == board::handleRemove)
        {
            g.drawLine ({ c.x - r, c.y - r, c.x + r, c.y + r }, t);
            g.drawLine ({ c.x - r, c.y + r, c.x + r, c.y - r }, t);
        }
        else
        {
            // Two arrows in opposite directions, one above and one below the centre. With a box of
            // 40 they lie 4.84 from it, and their heads are 8.4 wide and 7.2 long.
            g.drawArrow ({ c.x - r, c.y - 0.55f * r, c.x + r, c.y - 0.55f * r }, t, 2.8f * t, 2.4f * t);
            g.drawArrow ({ c.x + r, c.y + 0.55f * r, c.x - r, c.y + 0.55f * r }, t, 2.8f * t, 2.4f * t);
        }
    }

    // The word belongs to the one handle under the mouse. It is right aligned in a box that ends
    // 92 design units left of the anchor, since 310 - 218 = 92.
    if (model.hoverSlot == slot && model.hoverHandle >= 0)
    {
        g.setColour (whiteAlpha (204));
        g.setFont (board::labelFont (17.5f * frame.mapping.scale));
        g.drawText (
            model.hoverHandle == board::handleReplace ? "REPLACE" : "REMOVE",
            frame.mapping.toPixels (juce::Rectangle<int> (anchor - 310, board::handleTop, 218, board::handleSize)),
            juce::Justification::centredRight,
            false);
    }
}

void BoardPainter::paintEmptySlots (juce::Graphics& g, const Frame& frame, int slot, bool outlineOnly) const
{
    const auto& model = requireModel (frame);
    // Looks at dragPedal alone and not at isDragRunning, so a pedal number held there dims the
    // plus sign and stops the highlight even when no drag is running.
    const auto pendingDrag = model.dragPedal >= 0;
    const auto highlighted = !outlineOnly && !pendingDrag && model.hoverSlot == slot && model.hoverHandle < 0;
    const auto left = board::slotLeftEdges[(size_t) slot];
    // The bottom is 410 + 739 = 1149, the same figure slotDecorationArea uses, and the 3 pixel
    // stroke reaches 1.5 beyond the box, within that area's margin of 3. Changing either here
    // means changing the repaint area too.
    const auto area = frame.mapping.toPixels (juce::Rectangle<int> (left + 20, 410, 450, 739)).toFloat();

    g.setColour (whiteAlpha (highlighted ? 0x66 : 0x30));
    g.drawRoundedRectangle (area, 0.03f * area.getHeight(), 3.0f);

    if (outlineOnly)
        return;

    const auto s = frame.mapping.scale;
    const auto length = 68.0f * s;
    // At half scale the plus is 34 long and 3 thick; below a scale of one third the floor of 2
    // pixels takes over.
    const auto thickness = std::max (6.0f * s, 2.0f);
    const auto centre = area.getCentre();
    g.setColour (whiteAlpha (highlighted ? 204 : (pendingDrag ? 46 : 89)));
    g.fillRoundedRectangle (juce::Rectangle<float> (length, thickness).withCentre (centre), thickness / 2.0f);
    g.fillRoundedRectangle (juce::Rectangle<float> (thickness, length).withCentre (centre), thickness / 2.0f);

    if (highlighted)
    {
        g.setColour (whiteAlpha (178));
        g.setFont (board::labelFont (17.5f * s));
        g.drawText ("ADD PEDAL",
                    frame.mapping.toPixels (juce::Rectangle<int> (left, 829, board::slotWidth, 30)),
                    juce::Justification::centredTop,
                    false);
    }
}

void BoardPainter::paintSlotLabels (juce::Graphics& g, const Frame& frame) const
{
    const auto& model = requireModel (frame);
    const auto dragSlot = model.isDragRunning() ? model.slotOfPedal (model.dragPedal) : -1;
    const auto arrowSize = 0.55f * (float) frame.mapping.toPixelsLength (34.0f);

    for (int slot = 0; slot < board::numSlots; ++slot)
    {
        const auto pedal = model.boardSlots[(size_t) slot];
        // Boxes follow each other every 150 units, 116 for the name and 34 for the arrow: slot 0
        // runs from 717 to 833, slot 1 starts at 867. slotNameBox repeats these numbers for
        // repainting, so both must change together.
        const auto boxX = 717 + 150 * slot;
        const auto box = frame.mapping.toPixels (juce::Rectangle<int> (boxX, 1177, 116, 34)).toFloat();
        drawReadout (g,
                     box,
                     board::isPedal (pedal) ? slotNames[pedal] : juce::String ("EMPTY"),
                     slot == dragSlot,
                     !board::isPedal (pedal));

        // Arrows stand between boxes, so the last slot has none.
        if (slot < board::numSlots - 1)
        {
            g.setColour (whiteAlpha (115));
            g.setFont (board::labelFont (arrowSize, false));
            g.drawText (juce::String::fromUTF8 ("\xe2\x86\x92"),
                        frame.mapping.toPixels (juce::Rectangle<int> (boxX + 116, 1177, 34, 34)),
                        juce::Justification::centred,
                        false);
        }
    }
}

// Despite the name it paints dark shadows beneath the controls. They are part of the static layer,
// so a control that moves or hides needs the layer composed again there.
void BoardPainter::paintKnobGlows (juce::Graphics& g, const UnitView& unit) const
{
    for (size_t i = 0; i < unit.shadowedControls.size(); ++i)
    {
        const auto* control = unit.shadowedControls[i];

        if (control == nullptr || !control->isVisible())
            continue;

        // The index is the control's role and selects its spread: a footswitch (0) 40 pixels wide
        // gets a radius of 20 * 1.3 = 26. The bounds are already pixels and need no mapping.
        const auto shadow = board::controlShadow (control->getBounds(), i);

        if (!shadow)
            continue;

        // The second point lies one radius to the right, which sets the reach of the radial
        // gradient. Alpha falls from 0.55 at the centre through 0.28 at 55 percent of the radius
        // to 0 at the edge.
        juce::ColourGradient gradient (juce::Colours::black.withAlpha (0.55f),
                                       shadow->centre,
                                       juce::Colours::black.withAlpha (0.0f),
                                       shadow->centre.translated (shadow->radius, 0.0f),
                                       true);
        gradient.addColour (0.55, juce::Colours::black.withAlpha (0.28f));
        g.setGradientFill (gradient);
        g.fillEllipse (shadow->ellipse());
    }
}

// The position is a percentage of the unit's design bounds, with dx and dy added in design units.
// A unit at x 100 and 600 wide with 10.4 percent gives centre 162, so the box runs from 22 to 302.
void BoardPainter::drawHaloText (juce::Graphics& g,
                                 const Frame& frame,
                                 const UnitView& unit,
                                 float xPercent,
                                 float yPercent,
                                 const juce::String& text,
                                 float fontSize,
                                 float dx,
                                 float dy) const
{
    const auto u = unit.designBounds.toFloat();
    const auto centreX = (int) std::lround (u.getX() + u.getWidth() * xPercent / 100.0f + dx);
    const auto top = (int) std::lround (u.getY() + u.getHeight() * yPercent / 100.0f + dy);
    const auto box = frame.mapping.toPixels (juce::Rectangle<int> (centreX - 140, top, 280, 30));

    g.setFont (board::labelFont (fontSize * frame.mapping.scale));
    g.setColour (blackAlpha (0xd0));

    // Eight dark copies, 2 pixels off in each direction, form the halo. The centre is left out
    // because the white text goes there last.
    for (const auto ox : { -2, 0, 2 })
        for (const auto oy : { -2, 0, 2 })
            if (ox != 0 || oy != 0)
                g.drawText (text, box.translated (ox, oy), juce::Justification::centredTop, false);

    g.setColour (juce::Colours::white);
    g.drawText (text, box, juce::Justification::centredTop, false);
}

void BoardPainter::paintEqualiserPanel (juce::Graphics& g, const Frame& frame, const UnitView& unit) const
{
    const auto& u = unit.designBounds;
    const auto W = (float) u.getWidth(), H = (float) u.getHeight();
    // The casts cut off fractions: with a height of 500 the panel starts 77 down and is 267 high,
    // from 77.5 and 267.5.
    const juce::Rectangle<int> design (
        u.getX() + (int) (0.04f * W), u.getY() + (int) (0.155f * H), (int) (0.92f * W), (int) (0.535f * H));
    const auto panel = frame.mapping.toPixels (design).toFloat();
    const auto c = 0.06f * panel.getHeight();

    // Five faint layers, reaching 7 pixels out down to 1.4, overlap into a soft shadow that is
    // darkest next to the panel.
    for (int n = 5; n >= 1; --n)
    {
        const auto m = 1.4f * (float) n;
        g.setColour (blackAlpha (28));
        g.fillRoundedRectangle (panel.expanded (m), c + m / 2.0f);
    }

    juce::ColourGradient body (
        juce::Colour (0xf2101012), 0.0f, panel.getY(), juce::Colour (0xf01a1a1e), 0.0f, panel.getBottom(), false);
    g.setGradientFill (body);
    g.fillRoundedRectangle (panel, c);

    g.setColour (juce::Colour (0x22ffffff));
    // Shortened by the corner radius at both ends so that it stays off the rounded corners, and
    // lowered by half its thickness so that its upper edge meets the panel's.
    g.drawLine (panel.getX() + c, panel.getY() + 0.75f, panel.getRight() - c, panel.getY() + 0.75f, 1.5f);

    g.setColour (juce::Colour (0x70000000));
    g.drawRoundedRectangle (panel, c, 1.0f);
}

void BoardPainter::paintEffectLabels (juce::Graphics& g, const Frame& frame) const
{
    const auto& echo = (*frame.fxUnits)[0];
    const auto& chamber = (*frame.fxUnits)[1];
    const auto& equaliser = (*frame.fxUnits)[2];

    // This font and colour serve both labels below and must be set before drawHaloText, which
    // replaces them.
    g.setFont (board::labelFont (17.5f * frame.mapping.scale));
    g.setColour (whiteAlpha (204));
    g.drawText (reverbTypeNames[std::clamp (frame.reverbType, 0, 3)],
                frame.mapping.toPixels (reverbTypeLabelArea (chamber.designBounds)),
                juce::Justification::centredTop,
                false);

    // A negative division draws no label, while one above 20 shows the last name.
    if (frame.delayDivision >= 0)
        g.drawText (noteDivisionNames[std::clamp (frame.delayDivision, 0, 20)],
                    frame.mapping.toPixels (delayDivisionLabelArea (echo.designBounds)),
                    juce::Justification::centredTop,
                    false);

    static const juce::StringArray bandLabels { "31", "62", "125", "250", "500", "1k", "2k", "4k", "8k", "16k" };

    for (int i = 0; i < bandLabels.size(); ++i)
        drawHaloText (g, frame, equaliser, 10.4f + 8.8f * (float) i, 64.0f, bandLabels[i], 17.5f, 0.0f, 0.0f);
}
