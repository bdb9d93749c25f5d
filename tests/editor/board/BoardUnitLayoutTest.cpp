/*
 * Checks where knobs, switches, footswitches, lamps and equaliser faders land on the board,
 * against fixed pixel rectangles. For the units, unitPlacements picks the placements from the
 * kind, the knob count and the first switch, and placeInUnit turns each one into screen pixels for
 * a unit rectangle and a mapping. Faders take a shorter path through equaliserFaderBounds. No
 * editor is built, so a failure here points at the layout arithmetic.
 */
#include "editor/board/BoardUnitLayout.h"

#include <gtest/gtest.h>

using board::UnitLayoutKind;

namespace
{
// An empty switch rectangle means that the unit must have no such switch. The knobs are compared
// as a list, so their number and order count as well as their places.
struct Expected
{
    UnitLayoutKind kind;
    int numKnobs;
    bool hasSwitch1;
    juce::Rectangle<int> unit;
    std::vector<juce::Rectangle<int>> knobs;
    juce::Rectangle<int> switch1, switch2, footswitch, lamp;
};

std::vector<juce::Rectangle<int>>
place (const std::vector<board::Placement>& placements, juce::Rectangle<int> unit, const board::ScreenMapping& mapping)
{
    std::vector<juce::Rectangle<int>> out;

    for (const auto& p : placements)
        out.push_back (board::placeInUnit (unit, p, mapping));

    return out;
}
} // namespace

// The rectangles at scale 1 as the skin's own geometry tool computes them for its mock-ups.
TEST (BoardUnitLayout, ControlsSitWhereThePercentageRulePutsThem)
{
    // Units of nearly equal width are listed on purpose: a pedalGrid unit 421 wide gets knobs of
    // 149 pixels, one 422 wide gets 150. A change in rounding therefore shows up as a difference
    // of one pixel.
    const Expected cases[] = {
        { UnitLayoutKind::pedalGrid,
          4,
          true,
          { 58, 394, 421, 746 },
          { { 90, 472, 149, 149 }, { 297, 472, 149, 149 }, { 90, 662, 149, 149 }, { 297, 662, 149, 149 } },
          { 79, 952, 118, 139 },
          {},
          { 212, 964, 114, 114 },
          { 346, 981, 80, 80 } },
        { UnitLayoutKind::pedalGrid,
          5,
          true,
          { 1536, 394, 422, 746 },
          { { 1568, 472, 150, 150 },
            { 1776, 472, 150, 150 },
            { 1568, 662, 150, 150 },
            { 1776, 662, 150, 150 },
            { 1688, 589, 118, 118 } },
          { 1557, 951, 118, 139 },
          {},
          { 1690, 964, 114, 114 },
          { 1825, 981, 80, 80 } },
        { UnitLayoutKind::merciless,
          3,
          false,
          { 58, 394, 421, 746 },
          { { 77, 431, 114, 114 }, { 209, 431, 114, 114 }, { 344, 431, 114, 114 } },
          {},
          {},
          { 212, 964, 114, 114 },
          { 106, 981, 80, 80 } },
        { UnitLayoutKind::swole,
          4,
          true,
          { 58, 394, 423, 746 },
          { { 90, 472, 150, 150 }, { 299, 472, 150, 150 }, { 90, 662, 150, 150 }, { 299, 662, 150, 150 } },
          { 108, 826, 118, 139 },
          { 315, 826, 118, 139 },
          { 213, 964, 114, 114 },
          { 348, 981, 80, 80 } },
        { UnitLayoutKind::echo,
          4,
          true,
          { 197, 395, 383, 744 },
          { { 224, 477, 142, 142 }, { 411, 477, 142, 142 }, { 224, 666, 142, 142 }, { 411, 666, 142, 142 } },
          { 332, 510, 107, 126 },
          { 332, 608, 107, 126 },
          { 332, 963, 115, 115 },
          { 456, 980, 80, 80 } },
    };

    // A default mapping leaves design coordinates as they are, so the numbers above are both
    // design and screen pixels.
    const board::ScreenMapping identity;

    for (const auto& c : cases)
    {
        const auto p = board::unitPlacements (c.kind, c.numKnobs, c.hasSwitch1);
        EXPECT_EQ (place (p.knobs, c.unit, identity), c.knobs);
        // An absent switch becomes an empty rectangle, so the comparison fails both when an
        // expected switch is missing and when an unexpected one appears.
        EXPECT_EQ (p.switch1 ? board::placeInUnit (c.unit, *p.switch1, identity) : juce::Rectangle<int>(), c.switch1);
        EXPECT_EQ (p.switch2 ? board::placeInUnit (c.unit, *p.switch2, identity) : juce::Rectangle<int>(), c.switch2);
        EXPECT_EQ (board::placeInUnit (c.unit, p.footswitch, identity), c.footswitch);
        EXPECT_EQ (board::placeInUnit (c.unit, p.lamp, identity), c.lamp);
    }
}

TEST (BoardUnitLayout, ScalesTheDesignRectangleWithOffsetsAndRoundsHalfAway)
{
    const auto p = board::unitPlacements (UnitLayoutKind::pedalGrid, 5, true);
    // Scale first, then the offsets: x is 1688 x 0.5 + 100 = 944, y is 295 + 7 = 302, and the side
    // is 118 x 0.5 = 59.
    const board::ScreenMapping half { 0.5f, 100, 7 };

    // The fifth Chaos knob: design (1688, 589, 118, 118); 589 x 0.5 = 294.5 rounds up.
    EXPECT_EQ (board::placeInUnit ({ 1536, 394, 422, 746 }, p.knobs[4], half), juce::Rectangle<int> (944, 302, 59, 59));
}

TEST (BoardUnitLayout, EqualiserFadersFormAnEvenRow)
{
    const board::ScreenMapping identity;
    const juce::Rectangle<int> equaliser { 1274, 470, 540, 595 };

    // The first fader starts 40 right of and 125 below the equaliser's corner (1274 + 40, 470 +
    // 125). The next one is 48 further right, which leaves 16 between faders 32 wide.
    EXPECT_EQ (board::equaliserFaderBounds (equaliser, 0, identity), juce::Rectangle<int> (1314, 595, 32, 238));
    EXPECT_EQ (board::equaliserFaderBounds (equaliser, 1, identity), juce::Rectangle<int> (1362, 595, 32, 238));
}
