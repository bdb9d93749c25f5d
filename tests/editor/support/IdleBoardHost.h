#pragma once

#include "editor/board/PedalBoardModel.h"

// A board host that only says the board is active: enough to paint a board outside an editor.
class IdleBoardHost : public PedalBoardModel::Host
{
public:
    bool isBoardActive() const override { return true; }
    juce::Point<int> toDesignPoint (juce::Point<float> p) const override { return p.roundToInt(); }
    void layoutPedals() override {}
    void syncBoardSwitches() override {}
    void repaintEditor() override {}
    void repaintBoardArea() override {}
    void setPointingCursor (bool) override {}
    void showPedalSlotMenu (int) override {}
    void showAddPedalMenu (int) override {}
};
