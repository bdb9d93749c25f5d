#pragma once

#include "editor/board/BoardControls.h"
#include "editor/board/BoardPainter.h"
#include "editor/board/PedalBoardModel.h"

// The editor's pedal board and effects page: the board model and its mouse handling, the unit
// controls, the slot menus and the painting of pages 0 and 2. The editor forwards its mouse
// events, its paint on those pages and its timer ticks here.
class BoardPage : private PedalBoardModel::Host
{
public:
    struct Setup
    {
        BoardControls::Setup controls;
        juce::Image pageUnderlay; // the editor's picture under pages 0 and 2
    };

    explicit BoardPage (Setup setup);
    ~BoardPage() override;

    void createBoardControls();
    // Places every pedal unit, then every effect unit.
    void layoutUnits();
    void layoutPedals();
    void syncBoardSwitches() override;
    // The timer's step: takes over a chain set from outside unless a drag is armed.
    void syncChainFromParameter();
    void showEffectUnits (bool visible);
    // After a page change: the pedals on the board and the effects show on their pages only, and
    // no handle stays lit.
    void updatePageVisibility();
    void paintBoardAndFx (juce::Graphics& g);

    void mouseMove (const juce::MouseEvent& event);
    void mouseExit (const juce::MouseEvent& event);
    void mouseDown (const juce::MouseEvent& event);
    void mouseDrag (const juce::MouseEvent& event);
    void mouseUp (const juce::MouseEvent& event);

    void showPedalSlotMenu (int slot) override;
    void showAddPedalMenu (int slot) override;

    PedalBoardModel& getModel() noexcept { return model; }
    BoardControls& getControls() noexcept { return controls; }
    std::vector<BoardUnit>& pedalUnits() noexcept { return controls.pedalUnits; }
    std::vector<BoardUnit>& fxUnits() noexcept { return controls.fxUnits; }

private:
    bool isBoardActive() const override;
    juce::Point<int> toDesignPoint (juce::Point<float> pixelPosition) const override;
    void repaintEditor() override;
    void repaintBoardArea() override;
    void repaintBoardChanges();
    BoardPainter::Frame currentFrame();
    void setPointingCursor (bool pointing) override;

    static std::vector<BoardPainter::UnitView> unitViews (const std::vector<BoardUnit>& units);

    juce::Component& editor;
    const int& currentPage;
    std::function<board::ScreenMapping()> mapping;
    BoardControls controls;
    PedalBoardModel model;
    BoardPainter painter;
    std::vector<BoardPainter::UnitView> pedalViews, fxViews;
};
