#include "gui/support/EditorWindowTest.h"

#include <cmath>

// The grill glow in a real window at the smallest and at the design size, unlit, half lit and
// fully lit: the screenshots are the record of what the guitarist sees at each level.

namespace
{
using Access = EditorTestAccess;

class GrillGlowWindow : public EditorWindowTest
{
protected:
    // Holds both input meters at the level whose glow target is `glow` and lets the timer carry
    // the glow there (it moves a fifth of the way per tick, so this takes a second or so).
    bool settleGlowAt (float glow)
    {
        const float level = std::pow (glow, 1.0f / 0.6f);
        processor().inputMeterLeft.store (level);
        processor().inputMeterRight.store (level);
        const auto wanted = std::lround (glow * 255.0f);
        auto& glowImage = *Access::ampPage (editor()).grillGlow;
        const auto deadline = juce::Time::getMillisecondCounterHiRes() + 20000.0;
        while (std::lround (glowImage.getGlowAlpha() * 255.0f) != wanted)
        {
            if (juce::Time::getMillisecondCounterHiRes() > deadline)
                return false;
            pump (50);
        }
        pump (200); // the last change is painted
        return true;
    }
};
} // namespace

TEST_F (GrillGlowWindow, TheGlowIsShownUnlitHalfLitAndFullyLitAtBothSizes)
{
    struct Size
    {
        int width, height;
    };
    struct Level
    {
        float glow;
        const char* name;
    };
    for (const auto& size : { Size { 1000, 674 }, Size { 2000, 1348 } })
    {
        openWindow (size.width, size.height);
        for (const auto& level : { Level { 1.0f, "full" }, Level { 0.49f, "half" }, Level { 0.0f, "off" } })
        {
            ASSERT_TRUE (settleGlowAt (level.glow)) << level.name;
            screenshot (juce::String ("grill_glow_") + level.name + "_" + juce::String (size.width));
        }
        editor().removeFromDesktop();
        pump (50);
    }
}
