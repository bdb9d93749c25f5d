#pragma once

#include "editor/board/BoardPainter.h"

// Cuts the seven pedal faceplates out of their sheets and makes the board background: the first
// sheet with the four pedal rectangles cleared, so that faceplates can move between slots.
namespace board
{
// Where the faceplates lie on their sheets: at y 430, 490 by 779.
inline constexpr int sheetPedalTop = 430;

BoardPainter::Pictures makeBoardPictures (const juce::Image& pedalSheet,
                                          const juce::Image& brenmorSheet,
                                          const juce::Image& swoleFaceplate,
                                          const juce::Image& fxSheet);

// The same from the embedded pictures.
BoardPainter::Pictures loadEmbeddedBoardPictures();
} // namespace board
