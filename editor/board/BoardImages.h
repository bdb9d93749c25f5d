#pragma once

#include "editor/board/BoardPainter.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

// The pictures of the pedal board and the effects page, decoded once per process and shared by
// every open editor (hold them through SharedBoardImages). A picture that does not decode is
// null; whatever needs it is left out.
struct BoardImages
{
    BoardImages();

    BoardPainter::Pictures pictures; // sheets, faceplates and the cleared board background
    juce::Image footswitchOnImage, footswitchOffImage, ledOffImage;
    std::array<juce::Image, 7> ledImages; // green, yellow, orange, red, blue, pink, white

    JUCE_DECLARE_NON_COPYABLE (BoardImages)
};

using SharedBoardImages = juce::SharedResourcePointer<BoardImages>;
