/*
 * Checks how CanvasScale fits the 2000 x 1348 canvas into an editor: updateScale sets one scale
 * and two offsets, and the rectangle conversions then use them, so it has to be called first.
 */
#include "editor/layout/CanvasScale.h"

#include <gtest/gtest.h>

namespace
{
struct ScaleCase
{
    int width, height;
    float scale;
    int offsetX, offsetY;
};

class CanvasScaleSizes : public ::testing::TestWithParam<ScaleCase>
{
};

TEST_P (CanvasScaleSizes, ScalesUniformlyAndCentresTheCanvas)
{
    const auto& c = GetParam();
    CanvasScale canvas;
    canvas.updateScale (c.width, c.height);

    // Compared exactly, not within a tolerance. For 1024 x 690 the height decides: 690 / 1348 =
    // 0.51186943 is below 1024 / 2000 = 0.512.
    EXPECT_EQ (canvas.scale, c.scale);
    EXPECT_EQ (canvas.offsetX, c.offsetX);
    EXPECT_EQ (canvas.offsetY, c.offsetY);
}

INSTANTIATE_TEST_SUITE_P (EditorSizes,
                          CanvasScaleSizes,
                          ::testing::Values (ScaleCase { 1024, 690, 0.51186943f, 0, 0 },
                                             ScaleCase { 1000, 674, 0.5f, 0, 0 },
                                             ScaleCase { 4000, 2696, 2.0f, 0, 0 },
                                             ScaleCase { 1200, 674, 0.5f, 100, 0 }, // bands left and right
                                             ScaleCase { 1000, 800, 0.5f, 0, 63 },  // bands top and bottom
                                             ScaleCase { 1001, 674, 0.5f, 0, 0 })); // the odd pixel: (1001-1000)/2

TEST (CanvasScale, PlacesDesignRectanglesRoundingHalvesAwayFromZero)
{
    CanvasScale canvas;
    canvas.updateScale (1200, 674); // scale 0.5, offsetX 100

    // 1 x 0.5 = 0.5 rounds up to 1 (a round-half-to-even rule would give 0); 3 x 0.5 = 1.5 to 2.
    EXPECT_EQ (canvas.toScreenBounds ({ 1, 3, 5, 7 }), juce::Rectangle<int> (101, 2, 3, 4));
    // The offset is added to the position only, never to the size: 186 x 0.5 + 100 = 193, while
    // 163 x 0.5 = 81.5 gives the height 82.
    EXPECT_EQ (canvas.toScreenBounds ({ 186, 19, 146, 163 }), juce::Rectangle<int> (193, 10, 73, 82));
    EXPECT_EQ (canvas.canvasBounds(), juce::Rectangle<int> (100, 0, 1000, 674));
}

TEST (CanvasScale, AtTheStartSizeTheCanvasFillsTheEditor)
{
    CanvasScale canvas;
    canvas.updateScale (1024, 690);
    EXPECT_EQ (canvas.canvasBounds(), juce::Rectangle<int> (0, 0, 1024, 690));
}
} // namespace
