#pragma once

#include "editor/board/BoardUnitLayout.h"
#include "editor/board/PedalBoardModel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <vector>

// Draws what pages 0 (pedal board) and 2 (effects) show beneath their controls: the sheet, the
// faceplates, empty-slot placeholders, slot handles, drag feedback, the slot name strip, control
// shadows, the equaliser panel and the effect labels. The sheet and the faceplates are scaled to
// the window once per size and then only blitted, so a drag repaint stays cheap.
class BoardPainter
{
public:
    struct Pictures
    {
        juce::Image boardBackground; // the pedal sheet with the pedal rectangles cleared
        juce::Image pedalSheet;
        juce::Image fxSheet;
        std::array<juce::Image, board::numPedals> pedalFaceplates;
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

    void paintSlotHandles (juce::Graphics& g, const Frame& frame, int slot) const;
    void paintEmptySlots (juce::Graphics& g, const Frame& frame, int slot, bool outlineOnly) const;
    void paintSlotLabels (juce::Graphics& g, const Frame& frame) const;
    void paintKnobGlows (juce::Graphics& g, const UnitView& unit) const;
    void drawHaloText (juce::Graphics& g, const Frame& frame, const UnitView& unit, float xPercent, float yPercent,
                       const juce::String& text, float fontSize, float dx, float dy) const;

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

        const juce::Image& get (const juce::Image& source, juce::Rectangle<int> target);
    };

    void paintSheet (juce::Graphics& g, const Frame& frame);
    void paintPedalSlots (juce::Graphics& g, const Frame& frame);
    void paintEqualiserPanel (juce::Graphics& g, const Frame& frame, const UnitView& unit) const;
    void paintEffectLabels (juce::Graphics& g, const Frame& frame) const;

    Pictures pictures;
    ScaledImage scaledSheet;
    std::array<ScaledImage, board::numPedals> scaledFaceplates;
};
