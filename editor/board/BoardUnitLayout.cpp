/*
 * Computes where the controls of a unit go, in two stages. unitPlacements picks percentages for a
 * kind of unit, then placeInUnit turns one placement and the unit's rectangle into pixels through
 * a ScreenMapping. Equaliser faders skip the first stage and have their own formula. Nothing here
 * keeps state, so bounds can be computed again after any resize.
 */
#include "editor/board/BoardUnitLayout.h"

#include <cmath>

namespace board
{
namespace
{
constexpr float switchAspect = 1.1777778f;

int roundHalfAway (float value)
{
    // std::lround takes halves away from zero: 2.5 gives 3 and -2.5 gives -3.
    return (int) std::lround (value);
}

// The four-knob grid: knobs right of the centre move 10 units in, lower ones 30 units up.
std::vector<Placement> fourKnobGrid (float sizePercent)
{
    std::vector<Placement> grid;

    // The order is upper left, upper right, lower left, lower right, and it matters because
    // unitPlacements drops knobs from the end. The upper pair moves 15 units down.
    for (const auto& [x, y] : { std::pair { 23.0f, 18.5f }, { 77.0f, 18.5f }, { 23.0f, 50.0f }, { 77.0f, 50.0f } })
        grid.push_back ({ x, y, sizePercent, 1.0f, x >= 50.0f ? -10.0f : 10.0f, y > 45.0f ? -30.0f : 15.0f });

    return grid;
}

Placement at (float x, float y, float size, float aspect = 1.0f)
{
    return { x, y, size, aspect, 0.0f, 0.0f };
}
} // namespace

juce::Rectangle<int> ScreenMapping::toPixels (juce::Rectangle<int> design) const
{
    return toPixels (design.toFloat());
}

juce::Rectangle<int> ScreenMapping::toPixels (juce::Rectangle<float> design) const
{
    // Position and length are rounded separately, and only the position gets the offset. The right
    // edge can therefore miss toPixelsX of the design edge by a pixel: at scale 0.5, x 1 and width
    // 1 give 1 and 1, so the edge is at 2, while toPixelsX (2) is 1 with no offset.
    return { toPixelsX (design.getX()),
             toPixelsY (design.getY()),
             toPixelsLength (design.getWidth()),
             toPixelsLength (design.getHeight()) };
}

int ScreenMapping::toPixelsX (float designX) const
{
    return roundHalfAway (designX * scale) + offsetX;
}
int ScreenMapping::toPixelsY (float designY) const
{
    return roundHalfAway (designY * scale) + offsetY;
}
int ScreenMapping::toPixelsLength (float designLength) const
{
    return roundHalfAway (designLength * scale);
}

UnitPlacements unitPlacements (UnitLayoutKind kind, int numKnobs, bool hasSwitch1)
{
    UnitPlacements p;

    switch (kind)
    {
        case UnitLayoutKind::pedalGrid:
        case UnitLayoutKind::swole:
        {
            // Controls shrink only when four or more knobs share the unit with a switch. Three
            // knobs and a switch keep 37 per cent knobs; four knobs and a switch get 35.5, with a
            // smaller footswitch and lamp.
            const auto roomy = numKnobs < 4 || !hasSwitch1;
            p.knobs = fourKnobGrid (roomy ? 37.0f : 35.5f);
            // The limit keeps a negative count from becoming a huge size and the grid from growing
            // beyond its four places.
            p.knobs.resize ((size_t) juce::jlimit (0, 4, numKnobs));

            if (numKnobs > 4)
                p.knobs.push_back (at (50, 34, 28));

            if (kind == UnitLayoutKind::pedalGrid)
            {
                // Set whatever hasSwitch1 says; that flag only affects the sizes above. switch2
                // stays empty for this kind.
                p.switch1 = at (19, 84, 28, switchAspect);
            }
            else
            {
                p.switch1 = at (25.8f, 67.3f, 28, switchAspect);
                p.switch2 = at (74.6f, 67.3f, 28, switchAspect);
            }

            p.footswitch = at (50, 84, roomy ? 30.0f : 27.0f);
            p.lamp = at (78, 84, roomy ? 21.0f : 19.0f);
            break;
        }
        // From here on the layouts are fixed and numKnobs is not consulted.
        case UnitLayoutKind::merciless:
            p.knobs = { at (18.1f, 12.6f, 27), at (49.5f, 12.6f, 27), at (81.4f, 12.6f, 27) };
            p.footswitch = at (50, 84, 27);
            p.lamp = at (21, 84, 19);
            break;
        case UnitLayoutKind::odx:
            p.knobs = { at (19.7f, 12.6f, 27), at (79.9f, 12.6f, 27), at (19.7f, 44.5f, 27), at (79.8f, 44.5f, 27) };
            p.switch1 = at (49.6f, 12.6f, 28, switchAspect);
            p.footswitch = at (50, 84, 27);
            p.lamp = at (21, 84, 19);
            break;
        case UnitLayoutKind::echo:
            p.knobs = fourKnobGrid (37.0f);
            p.switch1 = at (49.35f, 23.86f, 28, switchAspect);
            p.switch2 = at (49.35f, 37.03f, 28, switchAspect);
            p.footswitch = at (50, 84, 30);
            p.lamp = at (78, 84, 21);
            break;
        case UnitLayoutKind::chamber:
            p.knobs = fourKnobGrid (37.0f);
            p.switch1 = at (50.78f, 35.28f, 28, switchAspect);
            p.footswitch = at (50, 84, 30);
            p.lamp = at (78, 84, 21);
            break;
        // The knob list stays empty, as equaliserFaderBounds places the faders.
        case UnitLayoutKind::equaliser:
            p.footswitch = at (50, 86, 21);
            p.lamp = at (78, 86, 15);
            break;
    }

    return p;
}

// Rounds to whole design units first and to pixels after that. For a 490 by 779 unit at the
// origin, a knob at 23 and 18.5 per cent, size 37, dx 10, dy 15 has width 181.3 and centre (123,
// 159). Half the width rounds to 91, so at scale 1 without offset the result is x 32, y 68, 181 by
// 181.
juce::Rectangle<int> placeInUnit (juce::Rectangle<int> unit, const Placement& placement, const ScreenMapping& mapping)
{
    const auto X = (float) unit.getX();
    const auto Y = (float) unit.getY();
    const auto W = (float) unit.getWidth();
    const auto H = (float) unit.getHeight();

    const auto w = W * placement.sizePercent / 100.0f;
    // Height comes from the width, not from H, so a control of aspect 1 stays square whatever the
    // unit's proportions.
    const auto h = w * placement.aspect;
    const auto cx = roundHalfAway (X + W * placement.xPercent / 100.0f + placement.dx);
    const auto cy = roundHalfAway (Y + H * placement.yPercent / 100.0f + placement.dy);

    return { mapping.toPixelsX ((float) (cx - roundHalfAway (w / 2.0f))),
             mapping.toPixelsY ((float) (cy - roundHalfAway (h / 2.0f))),
             mapping.toPixelsLength ((float) roundHalfAway (w)),
             mapping.toPixelsLength ((float) roundHalfAway (h)) };
}

juce::Rectangle<int> equaliserFaderBounds (juce::Rectangle<int> unit, int faderIndex, const ScreenMapping& mapping)
{
    const auto X = (float) unit.getX();
    const auto Y = (float) unit.getY();
    const auto W = (float) unit.getWidth();
    const auto H = (float) unit.getHeight();

    const auto faderWidth = roundHalfAway (0.06f * W);
    const auto faderHeight = roundHalfAway (0.4f * H);
    // Centres start at 10.4 per cent of the width and step by 8.8: in a unit 1000 wide at x 0,
    // fader 0 is centred at 104, fader 1 at 192 and fader 9 at 896.
    const auto centreX = roundHalfAway (X + W * (10.4f + 8.8f * (float) faderIndex) / 100.0f);
    const auto left = centreX - faderWidth / 2;
    const auto top = roundHalfAway (Y + 0.21f * H);

    return { mapping.toPixelsX ((float) left),
             mapping.toPixelsY ((float) top),
             mapping.toPixelsLength ((float) faderWidth),
             mapping.toPixelsLength ((float) faderHeight) };
}
} // namespace board
