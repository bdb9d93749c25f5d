#pragma once

#include <juce_graphics/juce_graphics.h>

namespace tiled_picture_draw
{
// Draws a picture at (x, y) as juce::Graphics::drawImageAt does, but tile by tile and only the
// tiles that the clip reaches. For every image it draws, the renderer builds an edge table over
// the whole clip bounds and cuts it by every rectangle outside the clip: one window-sized picture
// drawn into a few small areas far apart (the meters and lights that move on each timer tick)
// costs rows times areas. Tiles keep that work near the areas. Unscaled, the pixels are those of
// one draw; a scaled context gets one draw, as tile edges would resample differently.
void draw (juce::Graphics& g, const juce::Image& picture, int x, int y);
} // namespace tiled_picture_draw
