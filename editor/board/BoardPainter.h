#pragma once

#include "editor/board/BoardUnitLayout.h"
#include "editor/board/PedalBoardModel.h"
#include "editor/skin/PremultipliedBlend.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <optional>
#include <vector>

// Draws what pages 0 (pedal board) and 2 (effects) show beneath their controls: the sheet, the
// faceplates, empty-slot placeholders, slot handles, drag feedback, the slot name strip, control
// shadows, the equaliser panel and the effect labels.
//
// What does not move under the mouse (the page picture beneath, the sheet, the faceplates in their
// slots, the name strip, the shadows, the effect labels) is composed once into an opaque image;
// when the board changes only the slots and shadows that changed are composed again, and the
// whole image only when the page or the size changes. A repaint while a pedal is dragged blits
// that image and draws the placeholders, the handles and the floating pedal over it.
// `changedArea` tells what a change has to repaint, so a drag repaints only what moves.
class BoardPainter
{
public:
    struct Pictures
    {
        juce::Image boardBackground; // the pedal sheet with the pedal rectangles cleared
        juce::Image pedalSheet;
        juce::Image fxSheet;
        std::array<juce::Image, board::numPedals> pedalFaceplates;
        juce::Image pageUnderlay; // the editor's own picture under pages 0 and 2, or null
    };

    // What the painter needs to know of one pedal or effect unit.
    struct UnitView
    {
        juce::Rectangle<int> designBounds;
        // footswitch, lamp, switch1, switch2; any may be null
        std::array<const juce::Component*, 4> shadowedControls {};
    };

    struct Frame
    {
        int currentPage = 1;
        board::ScreenMapping mapping;
        const PedalBoardModel* model = nullptr;
        const std::vector<UnitView>* pedalUnits = nullptr; // seven, in pedal order, or empty
        const std::vector<UnitView>* fxUnits = nullptr;    // echo, chamber, equaliser, or empty
        int reverbType = 1;
        int delayDivision = -1; // -1 while the echo is not synced
    };

    void setPictures (Pictures newPictures);
    const Pictures& getPictures() const noexcept { return pictures; }

    void paintBoardAndFx (juce::Graphics& g, const Frame& frame);

    // The pixel areas whose picture differs between the last paint and what the frame shows now:
    // what a change of the board has to repaint. The whole layer before the first paint and
    // after a change of page or size.
    juce::RectangleList<int> changedArea (const Frame& frame) const;

    void paintSlotHandles (juce::Graphics& g, const Frame& frame, int slot) const;
    void paintEmptySlots (juce::Graphics& g, const Frame& frame, int slot, bool outlineOnly) const;
    void paintSlotLabels (juce::Graphics& g, const Frame& frame) const;
    void paintKnobGlows (juce::Graphics& g, const UnitView& unit) const;
    void drawHaloText (juce::Graphics& g,
                       const Frame& frame,
                       const UnitView& unit,
                       float xPercent,
                       float yPercent,
                       const juce::String& text,
                       float fontSize,
                       float dx,
                       float dy) const;

    // The rectangles of the two effect labels, in design units, for targeted repaints.
    static juce::Rectangle<int> reverbTypeLabelArea (juce::Rectangle<int> chamberUnit);
    static juce::Rectangle<int> delayDivisionLabelArea (juce::Rectangle<int> echoUnit);

    static const juce::StringArray slotNames;
    static const juce::StringArray reverbTypeNames;
    static const juce::StringArray noteDivisionNames;

private:
    // An image scaled once to the size it is drawn at.
    struct ScaledImage
    {
        juce::Image image;
        juce::Rectangle<int> size;
        const juce::ImagePixelData* source = nullptr;

        const juce::Image& get (const juce::Image& source, juce::Rectangle<int> target);
    };

    // Everything the static layer depends on.
    struct LayerKey
    {
        int page = -1;
        float scale = 0.0f;
        int offsetX = 0, offsetY = 0;
        std::array<int, board::numSlots> slots {};
        int dragPedal = -1;
        int reverbType = 0, delayDivision = 0;
        std::vector<juce::Rectangle<int>> shadowedBounds;

        bool operator== (const LayerKey& other) const;
    };

    // What the live parts of one slot (placeholder, handles, their hover) show.
    struct SlotLook
    {
        int pedal = -1;
        bool dragRuns = false, isDragSlot = false, pendingDrag = false;
        int hoverHandle = -2; // -2 while another slot or none is hovered

        bool operator== (const SlotLook& other) const
        {
            return pedal == other.pedal && dragRuns == other.dragRuns && isDragSlot == other.isDragSlot
                   && pendingDrag == other.pendingDrag && hoverHandle == other.hoverHandle;
        }
    };

    LayerKey layerKeyFor (const Frame& frame) const;
    static juce::Rectangle<int> layerAreaFor (const Frame& frame);
    static SlotLook slotLookFor (const Frame& frame, int slot);
    static juce::Rectangle<int> floatingAreaFor (const Frame& frame);
    // Where two layers differ, or nothing when the layer has to be composed anew.
    static std::optional<juce::RectangleList<int>> layerChanges (const LayerKey& from, const LayerKey& to);
    // The page picture with the sheet on it, composed once per page and size.
    const juce::Image& baseLayerFor (const Frame& frame, juce::Rectangle<int> area);
    // Composes the whole layer, or with changes only those areas of it.
    void composeStaticLayer (const Frame& frame, juce::Rectangle<int> area, const juce::RectangleList<int>* changes);
    void paintSheet (juce::Graphics& g, const Frame& frame);
    void paintFaceplates (const Frame& frame, const juce::RectangleList<int>& region);
    void paintSlotDecorations (juce::Graphics& g, const Frame& frame) const;
    void paintFloatingPedal (juce::Graphics& g, const Frame& frame);
    static void paintFloatingShadow (juce::Graphics& g, juce::Rectangle<int> floating);
    bool composeFloatingPedal (juce::Graphics& g,
                               const Frame& frame,
                               juce::Rectangle<int> floating,
                               const juce::Image& faceplate);
    const premultiplied_blend::UnpackedPicture& unpackedFaceplate (int pedal, const juce::Image& faceplate);
    void paintEqualiserPanel (juce::Graphics& g, const Frame& frame, const UnitView& unit) const;
    void paintEffectLabels (juce::Graphics& g, const Frame& frame) const;

    Pictures pictures;
    struct BaseKey
    {
        int page = -1;
        float scale = 0.0f;
        int offsetX = 0, offsetY = 0;

        bool operator== (const BaseKey& other) const
        {
            return page == other.page && scale == other.scale && offsetX == other.offsetX && offsetY == other.offsetY;
        }
    };

    juce::Image baseLayer;
    BaseKey baseLayerKey;
    juce::Image staticLayer;
    juce::Rectangle<int> staticLayerArea;
    LayerKey staticLayerKey;
    std::array<SlotLook, board::numSlots> paintedSlots {};
    juce::Rectangle<int> paintedFloating;
    ScaledImage scaledBoardSheet, scaledFxSheet;
    ScaledImage scaledUnderlay;
    std::array<ScaledImage, board::numPedals> scaledFaceplates;
    struct UnpackedFaceplate
    {
        juce::Image from; // the scaled faceplate it was unpacked from, held so its pixels stay
        premultiplied_blend::UnpackedPicture picture;
    };
    std::array<UnpackedFaceplate, board::numPedals> unpackedFaceplates;
    juce::Image floatingComposite;
    static constexpr int floatingOpacity = 80; // of 255
};
