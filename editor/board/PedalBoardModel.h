#pragma once

#include "editor/board/BoardGeometry.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

// The editor's model of the pedal board: which pedal sits in which of the four slots, how pedals
// are added, replaced, removed and dragged between slots, and how the board is read from and
// written to "pedalChain" and its three older companions. The mouse handlers take pixel positions
// in the editor; the host maps them to design units and does the drawing and the menus.
class PedalBoardModel
{
public:
    class Host
    {
    public:
        virtual ~Host() = default;
        // The board takes the mouse only on its page and once the pedal units exist.
        virtual bool isBoardActive() const = 0;
        virtual juce::Point<int> toDesignPoint (juce::Point<float> pixelPosition) const = 0;
        virtual void layoutPedals() = 0;
        virtual void syncBoardSwitches() = 0;
        virtual void repaintEditor() = 0;
        virtual void repaintBoardArea() = 0;
        virtual void setPointingCursor (bool pointing) = 0;
        virtual void showPedalSlotMenu (int slot) = 0;
        virtual void showAddPedalMenu (int slot) = 0;
    };

    PedalBoardModel (juce::AudioProcessorValueTreeState& parameters, Host& host);

    // Reads "pedalChain" back unless a drag is armed; true when the board changed.
    bool syncChainFromParameter();
    void writeChainParameters();
    void setPedalInSlot (int slot, int pedal);
    void removePedalFromSlot (int slot);
    int slotOfPedal (int pedal) const;
    bool isDragRunning() const noexcept { return dragPedal >= 0 && isDraggingPedal; }

    void mouseMove (juce::Point<float> position);
    void mouseExit();
    void mouseDown (juce::Point<float> position, bool rightButton);
    void mouseDrag (juce::Point<float> position, juce::Point<float> pressPosition);
    void mouseUp (juce::Point<float> position);

    // The chain value and the three older encodings of a board.
    struct ChainValues
    {
        int pedalChain = 0;
        int pedalBoard = 0;
        int pedalSlots = 0;
        int pedalOrder = 0;
    };
    static ChainValues encodeBoard (const std::array<int, board::numSlots>& slots);

    static juce::String onParameterId (int pedal) { return "p" + juce::String (pedal + 1) + "On"; }

    std::array<int, board::numSlots> boardSlots { 0, -1, -1, -1 };
    int lastChainValue = -1;
    int dragPedal = -1;
    int dragX = 0;
    int dragGrabOffset = 0;
    bool isDraggingPedal = false;
    int hoverSlot = -1;
    int hoverHandle = -1;
    int pressSlot = -1;
    int pressHandle = -1;

private:
    void clearHover();
    void setPedalOn (int pedal, bool on);
    void writeWithGesture (const juce::String& parameterId, int value);
    void endDrag();

    juce::AudioProcessorValueTreeState& parameters;
    Host& host;
};
